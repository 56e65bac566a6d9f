// The animator: plays an AnimatorController's states on its node and the node's children.
//
// Each frame's animation phase (AnimationSystem) advances every active, enabled animator by the frame's delta
// time:
//   1. the current state's clock moves on by dt * speed (normalised time by that over the state's length);
//   2. the transitions are tried in the controller's order; the first that passes is taken (at most one per
//      frame), its trigger conditions consume their triggers, and the new state starts at time 0;
//   3. the current state's pose is written into the local transforms of the clips' target nodes.
// A trigger stays set until a transition consumes it or ResetTrigger clears it, so a trigger fired in a
// frame's task phase moves the animator in that same frame's animation phase, exactly once.
//
// Parameters start at the controller's defaults and the animator in the controller's first state, when the
// animator is created (or, if it is first used earlier, then). Giving it another controller starts afresh.
// Setting or reading a parameter the controller lacks (or one of another kind) does nothing and logs one
// warning per name. The run-time state (state, clocks, parameter values) shows in state dumps, not in scene
// files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_pose.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class Animator final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Animator";

  ~Animator() override;
  void Reflect(Visitor& v) override;

  std::shared_ptr<AnimatorController> controller;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 for an unknown name
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for an unknown name

  // The playing state's name; empty without a controller.
  std::string_view CurrentStateName() const;
  // Seconds of state clock since the current state was entered (scaled by its speed).
  float StateTime() const;
  // Passes through the current state: 1 when it has played through once.
  float NormalizedTime() const;

  // One animation step (the animation phase calls this; tests may too).
  void Advance(float dt);

 private:
  struct ParameterValue {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    float number = 0.0f;
    bool flag = false;  // bools and triggers

    void Reflect(Visitor& v);
  };

  void OnCreate() override;

  // Takes up the controller's parameters and first state when the controller differs from the one bound.
  void Bind() const;
  ParameterValue* Parameter(std::string_view name, ParameterKind kind) const;
  void WarnOnce(std::string_view name, ParameterKind kind) const;
  bool ConditionHolds(const TransitionCondition& condition) const;
  const AnimatorTransition* TransitionDue() const;
  void Enter(int state);
  float BlendWeight(const AnimatorState& state) const;
  void ApplyPose(const AnimatorState& state);

  // Run-time state, bound lazily so that a getter used before the first frame already sees the defaults.
  mutable std::shared_ptr<AnimatorController> bound_;
  mutable std::vector<ParameterValue> parameters_;
  mutable int state_ = -1;
  mutable float stateTime_ = 0.0f;
  mutable float normalizedTime_ = 0.0f;
  mutable std::vector<std::string> warned_;
  AnimationPose pose_;
  AnimationPose blendPose_;
  std::vector<std::string> missingWarned_;
};

}  // namespace engine
