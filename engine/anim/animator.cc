/*
 * Runs an animator's state machine and poses its node's subtree. Getters, setters and Advance go
 * through Bind first, which starts the run-time state afresh when the controller pointer has
 * changed. Advance then moves the clocks, asks TransitionDue for a way out of the current state,
 * clears the triggers that transition used, enters its target and hands the state to ApplyPose.
 * ConditionHolds, TransitionDue and BlendWeight do not bind by themselves: they rely on their
 * caller having done so, and TransitionDue also needs a valid state_.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// "Animator on "Girl/Body"" for messages; the node's own name when it is not in a world.
std::string Owner(const Component& component) {
  const Node* node = component.GetNode();
  if (!node) return "Animator";
  std::string where = node->GetWorld() ? node->GetWorld()->PathOf(node) : node->Name();
  return "Animator on \"" + where + "\"";
}

}  // namespace

void Animator::ParameterValue::Reflect(Visitor& v) {
  v("name", name);
  v("kind", kind);
  // The kind picks which field "value" stands for: bools and triggers share flag, floats use
  // number.
  if (kind == ParameterKind::Float) {
    v("value", number);
  } else {
    v("value", flag);
  }
}

Animator::~Animator() {
  ComponentList<Animator>::Leave(*this);
}

void Animator::OnCreate() {
  Bind();
  GetWorld().Service<AnimationSystem>();
  ComponentList<Animator>::Join(*this);
}

void Animator::Reflect(Visitor& v) {
  v("controller", controller);
  if (v.Dumping()) {
    // Binding first makes a dump taken right after a controller change show the new defaults, not
    // the old controller's values.
    Bind();
    std::string state(CurrentStateName());
    v("state", state);
    v("stateTime", stateTime_);
    v("normalizedTime", normalizedTime_);
    v("parameters", parameters_);
  }
}

// --- parameters --------------------------------------------------------------------------------------------

void Animator::Bind() const {
  // This compares pointers, so editing the bound controller in place does not reset anything; only
  // assigning a different one does. Assigning null leaves no parameters and state -1.
  if (bound_ == controller) return;
  bound_ = controller;
  parameters_.clear();
  state_ = -1;
  stateTime_ = 0.0f;
  normalizedTime_ = 0.0f;
  if (!bound_) return;
  for (const AnimatorParameter& parameter : bound_->parameters) {
    parameters_.push_back({parameter.name, parameter.kind, parameter.defaultFloat, parameter.defaultBool});
  }
  if (!bound_->states.empty()) state_ = 0;
}

// The pointer returned points into parameters_, so it holds only until the next rebind clears that
// vector. Name and kind must both match: asking for a float by a trigger's name gives null and a
// warning.
Animator::ParameterValue* Animator::Parameter(std::string_view name, ParameterKind kind) const {
  Bind();
  for (ParameterValue& parameter : parameters_) {
    if (parameter.name == name && parameter.kind == kind) return &parameter;
  }
  WarnOnce(name, kind);
  return nullptr;
}

void Animator::WarnOnce(std::string_view name, ParameterKind kind) const {
  // Keyed by name alone, so a second lookup of the same name with another wrong kind stays quiet.
  // The list also survives a change of controller.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  std::string controllerName = bound_ ? "controller \"" + bound_->Name() + "\"" : "no controller";
  Log::Warning(Owner(*this) + ": no " + std::string(ParameterKindName(kind)) + " parameter \"" +
               std::string(name) + "\" (" + controllerName + ")");
}

void Animator::SetTrigger(std::string_view name) {
  if (ParameterValue* parameter = Parameter(name, ParameterKind::Trigger)) parameter->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (ParameterValue* parameter = Parameter(name, ParameterKind::Trigger)) parameter->flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const ParameterValue* parameter = Parameter(name, ParameterKind::Trigger);
  return parameter && parameter->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (ParameterValue* parameter = Parameter(name, ParameterKind::Float)) parameter->number = value;
}

float Animator::GetFloat(std::string_view name) const {
  const ParameterValue* parameter = Parameter(name, ParameterKind::Float);
  return parameter ? parameter->number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (ParameterValue* parameter = Parameter(name, ParameterKind::Bool)) parameter->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
  const ParameterValue* parameter = Parameter(name, ParameterKind::Bool);
  return parameter && parameter->flag;
}

// --- states ------------------------------------------------------------------------------------------------

std::string_view Animator::CurrentStateName() const {
  Bind();
  // The view points into the bound controller's own state name, so a caller that keeps it past a
  // rebind should copy it.
  return state_ >= 0 ? std::string_view(bound_->states[static_cast<size_t>(state_)].name)
                     : std::string_view{};
}

float Animator::StateTime() const {
  Bind();
  return stateTime_;
}

float Animator::NormalizedTime() const {
  Bind();
  return normalizedTime_;
}

bool Animator::ConditionHolds(const TransitionCondition& condition) const {
  // The controller's names were checked when it loaded; a controller built in code that names a missing
  // parameter simply never passes.
  for (const ParameterValue& parameter : parameters_) {
    // The first parameter with the name settles the answer; a kind that does not suit the mode
    // gives false. Greater and Less are strict: a value of 0.5 passes neither against a threshold
    // of 0.5.
    if (parameter.name != condition.parameter) continue;
    switch (condition.mode) {
      case ConditionMode::Trigger:
        return parameter.kind == ParameterKind::Trigger && parameter.flag;
      case ConditionMode::Greater:
        return parameter.kind == ParameterKind::Float && parameter.number > condition.threshold;
      case ConditionMode::Less:
        return parameter.kind == ParameterKind::Float && parameter.number < condition.threshold;
      case ConditionMode::Equals:
        return parameter.kind == ParameterKind::Bool && parameter.flag == condition.value;
    }
  }
  return false;
}

const AnimatorTransition* Animator::TransitionDue() const {
  const std::string& current = bound_->states[static_cast<size_t>(state_)].name;
  for (const AnimatorTransition& transition : bound_->transitions) {
    // An "any" transition is skipped when its target is already playing, while one that names its
    // source may lead back to that same state and restart it.
    if (transition.FromAnyState() ? transition.to == current : transition.from != current) continue;
    // normalizedTime_ already includes this step: with an exit time of 1 and a clip of 2 seconds,
    // 1.9 seconds (0.95) waits and 2.0 seconds (1.0) passes.
    if (transition.exitTime > 0.0f && normalizedTime_ < transition.exitTime) continue;
    // Skipping unknown targets here means Advance never passes -1 to Enter, which would break the
    // indexing that follows.
    if (bound_->FindState(transition.to) < 0) continue;
    // all_of is true for an empty list, so a transition without conditions depends on its exit
    // time alone, and with none it is taken on the next step.
    bool holds = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                             [&](const TransitionCondition& condition) { return ConditionHolds(condition); });
    if (holds) return &transition;
  }
  return nullptr;
}

// Both clocks restart at zero; time by which the old state overran its exit is not carried over.
void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  normalizedTime_ = 0.0f;
}

float Animator::BlendWeight(const AnimatorState& state) const {
  if (!state.IsBlend()) return 0.0f;
  for (const ParameterValue& parameter : parameters_) {
    if (parameter.name == state.blend.parameter && parameter.kind == ParameterKind::Float) {
      return state.blend.Weight(parameter.number);
    }
  }
  // Without a matching float parameter the weight is 0, which plays clipA alone when there is one.
  return 0.0f;
}

void Animator::Advance(float dt) {
  Bind();
  if (state_ < 0) return;

  const AnimatorState* state = &bound_->states[static_cast<size_t>(state_)];
  float step = dt * state->speed;
  stateTime_ += step;
  // For a blend the length follows the parameter's present value: clips of 1 and 2 seconds at
  // weight 0.5 give 1.5 seconds, so a step of 0.3 adds 0.2 to the normalised time.
  float length = state->Length(BlendWeight(*state));
  if (length <= 0.0f) {
    normalizedTime_ = 1.0f;  // nothing to play: the state has played through at once
  } else if (state->IsBlend()) {
    // A blend's length moves with its weight, so its progress is summed step by step.
    normalizedTime_ += step / length;
  } else {
    // Not wrapped at 1: 5 seconds into a clip of 2 seconds gives 2.5, halfway through the third
    // pass.
    normalizedTime_ = stateTime_ / length;
  }

  // The clock has moved before this test, and triggers are cleared only for the transition taken.
  // A trigger whose transition fails on another condition stays set for later frames.
  if (const AnimatorTransition* transition = TransitionDue()) {
    for (const TransitionCondition& condition : transition->conditions) {
      if (condition.mode != ConditionMode::Trigger) continue;
      for (ParameterValue& parameter : parameters_) {
        if (parameter.name == condition.parameter && parameter.kind == ParameterKind::Trigger)
          parameter.flag = false;
      }
    }
    Enter(bound_->FindState(transition->to));
    // The pointer must be fetched again, or ApplyPose would sample the state just left with the
    // new state's clocks.
    state = &bound_->states[static_cast<size_t>(state_)];
  }
  ApplyPose(*state);
}

void Animator::ApplyPose(const AnimatorState& state) {
  Node& root = *GetNode();
  pose_.Clear();
  if (state.clip) {
    state.clip->SamplePose(root, stateTime_, pose_);
  } else if (state.IsBlend()) {
    const BlendMotion& blend = state.blend;
    // Both clips are sampled at the same fraction of their own length, which keeps them in step:
    // at normalised time 0.5, clips of 1 and 2 seconds are read at 0.5 and 1.0 seconds.
    if (blend.clipA) blend.clipA->SamplePose(root, normalizedTime_ * blend.clipA->length, pose_);
    if (blend.clipB) {
      blendPose_.Clear();
      blend.clipB->SamplePose(root, normalizedTime_ * blend.clipB->length, blendPose_);
      // With no clipA there is nothing in pose_ to mix with, so clipB takes full weight whatever
      // the parameter says.
      pose_.BlendToward(blendPose_, blend.clipA ? BlendWeight(state) : 1.0f);
    }
  }
  for (std::string_view path : pose_.Missing()) {
    // One warning per path for this animator, even when several states animate the same missing
    // path.
    if (std::find(missingWarned_.begin(), missingWarned_.end(), path) != missingWarned_.end()) continue;
    missingWarned_.emplace_back(path);
    Log::Warning(Owner(*this) + ": state \"" + state.name + "\" animates \"" + std::string(path) +
                 "\", which is not a child path of this node");
  }
  pose_.Apply();
}

}  // namespace engine
