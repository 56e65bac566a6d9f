// Registers the animation module's scene-file types: the AnimationClip and AnimatorController assets and the
// Animator and ParticleEffect components (their records are plain and need no registration).
#pragma once

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
