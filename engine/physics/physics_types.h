// Registers the physics module's scene-file types: the box, sphere and capsule colliders and the rigid body.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
