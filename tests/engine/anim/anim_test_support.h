// Small builders the animation tests share: clips and controllers written in code the way a scene file would
// declare them, and a world ticked at 60 frames per second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"

namespace engine::anim_test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline ClipTrack Track(std::string path, AnimatedProperty property, std::vector<ClipKey> keys) {
  return ClipTrack{std::move(path), property, std::move(keys)};
}

inline std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                           std::vector<ClipTrack> tracks) {
  auto clip = std::make_shared<AnimationClip>();
  clip->SetName(std::move(name));
  clip->length = length;
  clip->loop = loop;
  clip->tracks = std::move(tracks);
  return clip;
}

// A clip that holds the node's local position at `at`.
inline std::shared_ptr<AnimationClip> HoldPosition(std::string name, glm::vec3 at) {
  return Clip(std::move(name), 1.0f, true, {Track("", AnimatedProperty::Position, {{0.0f, at}})});
}

inline AnimatorParameter Parameter(std::string name, ParameterKind kind, float defaultFloat = 0.0f) {
  return AnimatorParameter{std::move(name), kind, defaultFloat, false};
}

inline AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip) {
  AnimatorState state;
  state.name = std::move(name);
  state.clip = std::move(clip);
  return state;
}

inline TransitionCondition Condition(std::string parameter, ConditionMode mode, float threshold = 0.0f) {
  return TransitionCondition{std::move(parameter), mode, threshold, true};
}

inline AnimatorTransition Transition(std::string from, std::string to,
                                     std::vector<TransitionCondition> conditions, float exitTime = 0.0f) {
  return AnimatorTransition{std::move(from), std::move(to), std::move(conditions), exitTime};
}

inline void Frames(World& world, int count) {
  for (int i = 0; i < count; ++i) world.Frame(kFrame);
}

}  // namespace engine::anim_test
