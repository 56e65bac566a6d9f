// Animator controllers: the state machine an animator plays, declared among a scene's assets.
//
//   {"type": "AnimatorController", "name": "GirlAnim", "fields": {
//     "parameters":  [{"name": "PoseIt", "kind": "trigger"},
//                     {"name": "RunVal", "kind": "float", "default": 0}],
//     "states":      [{"name": "Idle", "clip": "GirlIdle"},
//                     {"name": "Locomotion", "blend": {"parameter": "RunVal", "clipA": "Idle",
//                                                      "clipB": "Run", "thresholdA": 0, "thresholdB": 1}},
//                     {"name": "Pose", "clip": "GirlPose", "speed": 1}],
//     "transitions": [{"from": "any", "to": "Pose",
//                      "conditions": [{"parameter": "PoseIt", "mode": "trigger"}]},
//                     {"from": "Pose", "to": "Idle", "exitTime": 1}]}}
//
// Parameters are floats, bools or triggers; "default" is a number for floats and true/false for the others.
// The first state is the default state. A state plays one clip, or a 1-D blend of two clips weighted by a
// float parameter p: weight = saturate((p - thresholdA) / (thresholdB - thresholdA)), 0 playing clipA alone
// and 1 clipB alone. A state's speed scales its clock; whether it loops comes from its clips.
//
// Transitions are tried in file order and the first whose test passes is taken. "from" names a state or is
// "any" (which never re-enters the state already playing). Every condition must hold:
//   trigger — the trigger is set (taking the transition consumes it);
//   greater / less — the float parameter is above / below "threshold";
//   equals — the bool parameter equals "value".
// "exitTime" (normalised time, 0 = none) holds the transition back until the state has played that far: 1 is
// once through. A file whose transitions or blends name an unknown state or parameter is refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/reflect.h"

namespace engine {

enum class ParameterKind { Float, Bool, Trigger };
enum class ConditionMode { Trigger, Greater, Less, Equals };

// "float", "bool" or "trigger", as files write them.
std::string_view ParameterKindName(ParameterKind kind);

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Float;
  float defaultFloat = 0.0f;  // floats
  bool defaultBool = false;   // bools and triggers (a trigger that starts set)

  void Reflect(Visitor& v);
};

// Two clips mixed by a float parameter.
struct BlendMotion {
  std::string parameter;
  std::shared_ptr<AnimationClip> clipA;
  std::shared_ptr<AnimationClip> clipB;
  float thresholdA = 0.0f;
  float thresholdB = 1.0f;

  void Reflect(Visitor& v);
  // saturate((p - thresholdA) / (thresholdB - thresholdA)); equal thresholds switch from A to B at
  // thresholdA.
  float Weight(float p) const;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // null: the blend plays (or nothing, when it has no clips either)
  BlendMotion blend;
  float speed = 1.0f;

  void Reflect(Visitor& v);
  bool IsBlend() const { return !clip && (blend.clipA || blend.clipB); }
  // Seconds for one pass through the state at speed 1; for a blend, the two lengths mixed by `blendWeight`.
  float Length(float blendWeight) const;
};

struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::Trigger;
  float threshold = 0.0f;  // greater / less
  bool value = true;       // equals

  void Reflect(Visitor& v);
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "any"
  std::string to;
  std::vector<TransitionCondition> conditions;
  float exitTime = 0.0f;  // normalised time the state must have reached; 0 for none

  void Reflect(Visitor& v);
  bool FromAnyState() const { return from == "any"; }
};

class AnimatorController final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "AnimatorController";
  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // Indices, or -1 when there is no such name.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // Why the controller's names do not fit together (a transition to an unknown state, a condition on an
  // unknown parameter...), or empty when they do.
  std::string Problem() const;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::ParameterKind, {"float", 0}, {"bool", 1}, {"trigger", 2});
SNIP_ENUM_NAMES(engine::ConditionMode, {"trigger", 0}, {"greater", 1}, {"less", 2}, {"equals", 3});
