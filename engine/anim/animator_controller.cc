/*
 * Holds the data side of the state machine: reading it, checking it and answering the questions an
 * animator asks while playing. The Reflect methods visit the nested parts, and once a whole
 * controller has been read, Problem checks that its names and parameter kinds agree; its text, if
 * any, fails the load. FindState and FindParameter turn names into indices, while Weight and
 * Length are plain calculations that keep no state between calls.
 */
#include "engine/anim/animator_controller.h"

#include "engine/math/rotation.h"

namespace engine {
namespace {

// Built piece by piece: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string chains here.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// The parameter kind a condition of this mode tests.
ParameterKind KindTested(ConditionMode mode) {
  switch (mode) {
    case ConditionMode::Trigger:
      return ParameterKind::Trigger;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return ParameterKind::Float;
    case ConditionMode::Equals:
      return ParameterKind::Bool;
  }
  return ParameterKind::Float;
}

}  // namespace

std::string_view ParameterKindName(ParameterKind kind) {
  // The names come from the same table that SNIP_ENUM_NAMES declares for the enum, so messages use
  // the words files use; a value outside the table gives "?".
  for (const EnumEntry& entry : EnumNames<ParameterKind>::entries) {
    if (entry.value == static_cast<int32_t>(kind)) return entry.name;
  }
  return "?";
}

void AnimatorParameter::Reflect(Visitor& v) {
  v("name", name);
  v("kind", kind);
  // The kind is read first, so "default" takes the form that kind needs.
  if (kind == ParameterKind::Float) {
    v("default", defaultFloat);
  } else {
    v("default", defaultBool);
  }
}

void BlendMotion::Reflect(Visitor& v) {
  v("parameter", parameter);
  v("clipA", clipA);
  v("clipB", clipB);
  v("thresholdA", thresholdA);
  v("thresholdB", thresholdB);
}

float BlendMotion::Weight(float p) const {
  float span = thresholdB - thresholdA;
  // Equal thresholds would divide by zero, so they act as a switch: a value exactly at the
  // threshold already plays clipB.
  if (span == 0.0f) return p < thresholdA ? 0.0f : 1.0f;
  // Thresholds 2 and 6 with p = 3 give 1 / 4 = 0.25. Reversed thresholds work too: from 1 to 0
  // with p = 0.25 the two minus signs cancel, giving 0.75.
  return Saturate((p - thresholdA) / span);
}

void AnimatorState::Reflect(Visitor& v) {
  v("name", name);
  v("clip", clip);
  v("blend", blend);
  v("speed", speed);
}

float AnimatorState::Length(float blendWeight) const {
  // A clip wins over a blend, as in IsBlend. With two blend clips of 1 and 3 seconds, weight 0.25
  // gives 1.5 seconds; with one, its length counts whatever the weight. The final 0 means nothing
  // to play, which Advance treats as played through.
  if (clip) return clip->length;
  if (blend.clipA && blend.clipB)
    return blend.clipA->length + (blend.clipB->length - blend.clipA->length) * blendWeight;
  if (blend.clipA) return blend.clipA->length;
  if (blend.clipB) return blend.clipB->length;
  return 0.0f;
}

void TransitionCondition::Reflect(Visitor& v) {
  v("parameter", parameter);
  v("mode", mode);
  // The mode has to be visited before this, since it decides which operand the condition has.
  if (mode == ConditionMode::Greater || mode == ConditionMode::Less) v("threshold", threshold);
  if (mode == ConditionMode::Equals) v("value", value);
}

void AnimatorTransition::Reflect(Visitor& v) {
  v("from", from);
  v("to", to);
  v("conditions", conditions);
  v("exitTime", exitTime);
}

void AnimatorController::Reflect(Visitor& v) {
  v("parameters", parameters);
  v("states", states);
  v("transitions", transitions);
  // Checked only after the three lists are in, because transitions and blends refer to names in
  // the others. A controller assembled in code does not pass through here.
  if (v.Reading()) {
    if (std::string problem = Problem(); !problem.empty()) v.Fail(problem);
  }
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    // When two states share a name, the first one is found and the later one cannot be reached by
    // name.
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Returns the first mismatch found, worded as what was required rather than as what went wrong.
std::string AnimatorController::Problem() const {
  if (states.empty()) return "at least one state (the first is the default state)";
  auto parameterProblem = [&](const std::string& name, ParameterKind kind, const std::string& where) {
    int index = FindParameter(name);
    if (index < 0) return where + " to name a parameter of this controller, not " + Quoted(name);
    if (parameters[static_cast<size_t>(index)].kind != kind) {
      return where + " to name a " + std::string(ParameterKindName(kind)) + " parameter; " + Quoted(name) +
             " is a " + std::string(ParameterKindName(parameters[static_cast<size_t>(index)].kind));
    }
    return std::string();
  };
  for (const AnimatorState& state : states) {
    // A state with its own clip never uses its blend, so the blend's parameter name is left
    // unchecked there.
    if (state.IsBlend()) {
      std::string problem = parameterProblem(state.blend.parameter, ParameterKind::Float,
                                             "the blend of state " + Quoted(state.name));
      if (!problem.empty()) return problem;
    }
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& transition = transitions[i];
    std::string where = "transition " + std::to_string(i) + " (" + Quoted(transition.from) + " -> " +
                        Quoted(transition.to) + ")";
    if (!transition.FromAnyState() && FindState(transition.from) < 0) {
      return where + " to come from a state of this controller or \"any\"";
    }
    if (FindState(transition.to) < 0) return where + " to go to a state of this controller";
    for (const TransitionCondition& condition : transition.conditions) {
      // The kind has to suit the mode as well: a "greater" condition on a bool parameter is
      // refused even though the name exists.
      std::string problem = parameterProblem(condition.parameter, KindTested(condition.mode), where);
      if (!problem.empty()) return problem;
    }
  }
  return {};
}

}  // namespace engine
