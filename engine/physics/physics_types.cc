/*
 * Adds the concrete colliders and the rigid body to the global type registry; Collider itself
 * stays out, being abstract and so impossible to create.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry& types = TypeRegistry::Global();
  types.AddComponent<BoxCollider>();
  types.AddComponent<SphereCollider>();
  types.AddComponent<CapsuleCollider>();
  types.AddComponent<RigidBody>();
}

}  // namespace engine
