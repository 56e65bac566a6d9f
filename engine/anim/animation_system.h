// The animation phase of the frame: every active, enabled animator and particle effect moves on by the
// frame's delta time, in creation order, animators first (a pose settles before effects read node positions).
//
// The system is the world's service; animators and particle effects make it when they are created:
//   world.Service<AnimationSystem>();
#pragma once

#include "engine/core/world.h"

namespace engine {

class AnimationSystem final : public WorldService, public FrameSystem {
 public:
  void RunPhase(World& world, FramePhase phase) override;
};

}  // namespace engine
