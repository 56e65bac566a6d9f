/*
 * Fills the global TypeRegistry with the animation assets and components, so it has to run before
 * loading a scene file that names one of them.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_effect.h"
#include "engine/core/type_registry.h"

namespace engine {

void RegisterAnimTypes() {
  TypeRegistry& types = TypeRegistry::Global();
  types.AddAsset<AnimationClip>();
  types.AddAsset<AnimatorController>();
  types.AddComponent<Animator>();
  types.AddComponent<ParticleEffect>();
}

}  // namespace engine
