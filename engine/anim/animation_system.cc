#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/core/component_list.h"

namespace engine {
namespace {

template <class T>
void AdvanceAll(const World& world, float dt) {
  const std::vector<T*>& members = ComponentList<T>::Of(world);
  // By index: nothing an advance does adds members, but a list that grew would move under an iterator.
  for (size_t i = 0; i < members.size(); ++i) {
    T* member = members[i];
    if (member->IsActiveAndEnabled()) member->Advance(dt);
  }
}

}  // namespace

void AnimationSystem::RunPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::Animation) return;
  float dt = world.DeltaTime();
  AdvanceAll<Animator>(world, dt);
  AdvanceAll<ParticleEffect>(world, dt);
}

}  // namespace engine
