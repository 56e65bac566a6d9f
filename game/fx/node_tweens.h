// Node tweens: frame tasks that move, turn or scale a node over a short time and leave it in a defined end
// state.
//
// Each call copies its arguments, so later changes to the caller's variables do not reach a running tween.
// Most follow one shape: start (capture the start values, maybe activate the node), then a first tick at once
// in the frame in which the task starts, and after that one tick at the end of every frame. A tick adds dt ×
// speed to the progress, so a tween lasts about 1 / speed seconds; once the progress has reached 1 the end
// actions run on the next resumption. Start a tween on a component, or co_await it from another task to wait
// for its end:
//
//   StartTask(ExtensionMethod::MoveObject(knife, target, rotation, 2, Ends::Shown, popCurve));
//   co_await ExtensionMethod::MoveObject(knife, target, rotation, 2, Ends::Shown, popCurve);
//
// The node must exist for the whole tween unless a member says otherwise.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/math/value_curve.h"
#include "engine/tasks/task.h"
#include "game/fx/tween_ends.h"

namespace game::ExtensionMethod {

using engine::Node;
using engine::Ref;
using engine::Task;
using engine::ValueCurve;

// World position along the curve (its value confined to [0, 1]) and world rotation by the raw progress; ends
// on exactly `final` and `finalRot`, sets the active flag as isActive says, then destroys the node when asked to.
Task MoveObject(Ref<Node> obj, glm::vec3 final, glm::quat finalRot, float speed, Ends isActive,
                ValueCurve moveCurve, Afterwards destroy = Afterwards::Keep);
// A move with one curve per axis and an arc of `height` per axis; follows endObj's position while it exists.
Task MoveObjectXYZ(Ref<Node> obj, glm::vec3 final, glm::quat finalRot, float speed, Ends isActive,
                   ValueCurve moveCurveX, ValueCurve moveCurveY, ValueCurve moveCurveZ, glm::vec3 height,
                   Ref<Node> endObj);
// Along the Bézier segment from pt1 to pt2 (the raw progress may overshoot on the last tick); ends on pt2.
Task MoveObjectOnCurveWithoutRotation(Ref<Node> obj, Ref<Node> pt1, Ref<Node> pt2, float speed);
Task MoveObjectOnCurveWithRotation(Ref<Node> obj, Ref<Node> pt1, Ref<Node> pt2, glm::vec3 upAxis,
                                   float speed);
// Turns 360° about the Euler weights `axis` per unit of the curve's value, from initRot.
Task Roll(Ref<Node> obj, glm::quat initRot, glm::vec3 axis, float speed, ValueCurve curve, Ends isActive,
          Space isLocal);
// `times` half-waves of squash along dir on the uniform base originScale.x; lasts times / speed seconds.
Task Squeeze(Ref<Node> trans, glm::vec3 originScale, glm::vec3 dir, float amp, float speed, int times);
// Waits, scales by the curve from the node's own scale, waits again, then sets the active flag (and, when
// hiding unless dontReset says keep, restores the scale).
Task PopObj(Ref<Node> obj, ValueCurve popCurve, float speed, float startWaitTime, float endWaitTIme,
            Ends isActive, HiddenScale dontReset);
// Swells by inc of orgScale and back; ends early if the node is destroyed.
Task BlewUpScale(Ref<Node> obj, glm::vec3 orgScale, float inc, float speed);
// maxCycles sine cycles in maxCycles / speed seconds of game time, the amplitude falling as 1 / cycle.
Task Bounce(Ref<Node> obj, int maxCycles, float speed, float height);
Task Shake(Ref<Node> obj, int maxCycles, float speed, float maxAngle, glm::vec3 rotAxis);
// Pushes the node back along its local z (or dir) by up to amplitude, at most 5 units per second.
Task ButtonPressed(Ref<Node> obj, float amplitude, float speed);
Task ButtonPressedWithDirection(Ref<Node> obj, glm::vec3 orgLocalPos, glm::vec3 dir, float amplitude,
                                float speed);

}  // namespace game::ExtensionMethod
