/*
 * Runs node animations as coroutines that set a node's transform frame by frame. A progress tween
 * hands RunProgress a step that receives the progress and the frame time, awaits it, and then sets
 * what must hold at the end. The steps capture locals by reference, so the await must stay in the
 * same function as those locals. Squeeze, Bounce and Shake count waves instead, the last two
 * through ClockCycles on the game clock.
 */
#include "game/fx/node_tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/fx/curve_geometry.h"
#include "game/fx/progress_tween.h"

namespace game::ExtensionMethod {
namespace {

using engine::EndOfFrame;
using engine::Saturate;

constexpr float kPi = std::numbers::pi_v<float>;
// The button tweens move at most this far per second of frame time.
constexpr float kButtonStepPerSecond = 5.0f;

// A double, so that ClockCycles subtracts its start time before narrowing to float; narrowing
// first would blur small differences once the clock is large.
double GameClock(const Node& node) {
  return node.GetWorld()->Time();
}

}  // namespace

Task MoveObject(Ref<Node> obj, glm::vec3 final, glm::quat finalRot, float speed, Ends isActive,
                ValueCurve moveCurve, Afterwards destroy) {
  glm::vec3 initial = obj->Position();
  glm::quat initRot = obj->Rotation();
  co_await RunProgress(obj->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    // Saturating the curve's value keeps an overshooting curve from carrying the node past either
    // end. The rotation ignores the curve and takes the raw progress.
    obj->SetPosition(Mix(initial, final, Saturate(moveCurve.Evaluate(lerp))));
    obj->SetRotation(engine::Slerp(initRot, finalRot, lerp));
    return true;
  });
  // Needed even after a full run: a curve that ends at 0.9 would leave the node a tenth short.
  obj->SetPosition(final);
  obj->SetRotation(finalRot);
  obj->SetActive(isActive == Ends::Shown);
  if (destroy == Afterwards::Destroy) obj->GetWorld()->Destroy(obj.Get());
}

Task MoveObjectXYZ(Ref<Node> obj, glm::vec3 final, glm::quat finalRot, float speed, Ends isActive,
                   ValueCurve moveCurveX, ValueCurve moveCurveY, ValueCurve moveCurveZ, glm::vec3 height,
                   Ref<Node> endObj) {
  glm::vec3 initial = obj->Position();
  glm::quat initRot = obj->Rotation();
  const ValueCurve* curves[3] = {&moveCurveX, &moveCurveY, &moveCurveZ};
  co_await RunProgress(obj->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    // Overwrites the parameter each frame, so the node follows a moving endObj and the closing
    // SetPosition lands on the last place read.
    if (endObj) final = endObj->Position();
    glm::vec3 position;
    for (int axis = 0; axis < 3; ++axis) {
      float c = curves[axis]->Evaluate(lerp);
      // The arc is added to the target before mixing, so the mix scales it too: from 0 to 10 with
      // height 2, c = 0.5 gives Mix(0, 12, 0.5) = 6, one above the midpoint. At c = 0 and c = 1 it
      // vanishes.
      position[axis] = Mix(initial[axis], final[axis] + std::sin(kPi * c) * height[axis], Saturate(c));
    }
    obj->SetPosition(position);
    obj->SetRotation(engine::Slerp(initRot, finalRot, lerp));
    return true;
  });
  obj->SetPosition(final);
  obj->SetRotation(finalRot);
  obj->SetActive(isActive == Ends::Shown);
}

Task MoveObjectOnCurveWithoutRotation(Ref<Node> obj, Ref<Node> pt1, Ref<Node> pt2, float speed) {
  co_await RunProgress(obj->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    obj->SetPosition(GetPoint(*pt1, *pt2, lerp));
    return true;
  });
  obj->SetPosition(pt2->Position());
}

Task MoveObjectOnCurveWithRotation(Ref<Node> obj, Ref<Node> pt1, Ref<Node> pt2, glm::vec3 upAxis,
                                   float speed) {
  co_await RunProgress(obj->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    obj->SetPosition(GetPoint(*pt1, *pt2, lerp));
    obj->SetRotation(GetOrientation(*pt1, *pt2, lerp, upAxis));
    return true;
  });
  obj->SetPosition(pt2->Position());
}

Task Roll(Ref<Node> obj, glm::quat initRot, glm::vec3 axis, float speed, ValueCurve curve, Ends isActive,
          Space isLocal) {
  obj->SetActive(true);
  co_await RunProgress(obj->GetWorld(), speed, Progress::Clamped, [&](float lerp, float) {
    // A curve value of 1 is a full turn. Multiplying on the right turns about initRot's own axes,
    // and nothing resets the rotation afterwards, so the curve's end value decides the resting
    // pose.
    glm::quat rotation = initRot * engine::Euler(axis * curve.Evaluate(lerp) * 360.0f);
    if (isLocal == Space::Local) {
      obj->SetLocalRotation(rotation);
    } else {
      obj->SetRotation(rotation);
    }
    return true;
  });
  obj->SetActive(isActive == Ends::Shown);
}

Task Squeeze(Ref<Node> trans, glm::vec3 originScale, glm::vec3 dir, float amp, float speed, int times) {
  // Squeeze counts half-waves up to `times` instead of one tween up to 1.
  trans->SetActive(true);
  float lerpVal = 0.0f;
  const float limit = static_cast<float>(times);
  do {
    // Clamping to the limit makes the last pass land on a whole half-wave, where the sine is about
    // 0 and the stretch is gone. With `times` 0 the scale is still written once.
    lerpVal = std::clamp(lerpVal + speed * trans->GetWorld()->DeltaTime(), 0.0f, limit);
    float s = std::sin(kPi * lerpVal);
    trans->SetLocalScale(glm::vec3(originScale.x) + dir * s * amp);
    co_await EndOfFrame();
  } while (lerpVal < limit);
}

Task PopObj(Ref<Node> obj, ValueCurve popCurve, float speed, float startWaitTime, float endWaitTIme,
            Ends isActive, HiddenScale dontReset) {
  glm::vec3 finalScale = obj->LocalScale();
  co_await engine::Seconds(startWaitTime);
  obj->SetActive(true);
  co_await RunProgress(obj->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    obj->SetLocalScale(finalScale * popCurve.Evaluate(lerp));
    return true;
  });
  co_await engine::Seconds(endWaitTIme);
  obj->SetActive(isActive == Ends::Shown);
  // A shown node keeps the curve's last scale. A hidden one gets its full size back, since the
  // next PopObj takes the scale it finds as its target.
  if (isActive == Ends::Hidden && dontReset == HiddenScale::Restore) obj->SetLocalScale(finalScale);
}

Task BlewUpScale(Ref<Node> obj, glm::vec3 orgScale, float inc, float speed) {
  if (!obj) co_return;
  glm::vec3 incScale = orgScale * inc;
  co_await RunProgress(obj->GetWorld(), speed, Progress::Clamped, [&](float lerp, float) {
    // The node may be destroyed between frames, so each step tests it again, as does the final
    // reset.
    if (!obj) return false;
    obj->SetLocalScale(orgScale + incScale * Saturate(std::sin(kPi * lerp)));
    return true;
  });
  if (obj) obj->SetLocalScale(orgScale);
}

namespace {

// Bounce and Shake: cycles measured on the game clock from 0.02 s before the first reading, so the first tick
// is already in cycle 1. `apply(w, n)` sets the node for sine value w in cycle n.
template <class Apply>
Task ClockCycles(Ref<Node> obj, int maxCycles, float speed, Apply apply) {
  const double startTime = GameClock(*obj) - 0.02;
  co_await EndOfFrame();
  const float cycles = static_cast<float>(maxCycles);
  const float duration = cycles / speed;
  while (true) {
    // Three cycles at speed 2 last 1.5 s; 0.6 s in, e = 0.4, n = ceil(1.2) = 2 and w = sin(2.4
    // pi), about 0.95.
    float e = static_cast<float>(GameClock(*obj) - startTime) / duration;
    float n = std::ceil(e * cycles);
    // Written as "not within" so that a degenerate duration (no cycles, no speed) ends instead of writing
    // NaNs.
    if (!(n <= cycles)) co_return;
    float w = std::sin(Saturate(e) * kPi * 2.0f * cycles);
    apply(w, n);
    co_await EndOfFrame();
  }
}

}  // namespace

Task Bounce(Ref<Node> obj, int maxCycles, float speed, float height) {
  obj->SetActive(true);
  glm::vec3 orgScale = obj->LocalScale();
  co_await ClockCycles(obj, maxCycles, speed, [obj, orgScale, height](float w, float n) {
    // Dividing by the cycle number damps the swing: height 0.3 gives 30 % of the scale in cycle 1,
    // 15 % in cycle 2, 10 % in cycle 3.
    obj->SetLocalScale(orgScale + orgScale * (height / n * w));
  });
}

Task Shake(Ref<Node> obj, int maxCycles, float speed, float maxAngle, glm::vec3 rotAxis) {
  glm::quat orgRot = obj->Rotation();
  co_await ClockCycles(obj, maxCycles, speed, [obj, orgRot, maxAngle, rotAxis](float w, float n) {
    obj->SetRotation(orgRot * engine::Euler(rotAxis * (maxAngle / n * w)));
  });
}

Task ButtonPressed(Ref<Node> obj, float amplitude, float speed) {
  glm::vec3 init = obj->LocalPosition();
  co_await RunProgress(obj->GetWorld(), speed, Progress::Clamped, [&](float lerp, float dt) {
    glm::vec3 target = init + glm::vec3(0.0f, 0.0f, amplitude * std::sin(-kPi * lerp));
    // Stepping from the current position limits the travel: a frame of 0.02 s moves at most 0.1
    // units, so a deep or fast press trails its target, and the reset below closes any gap left.
    obj->SetLocalPosition(engine::StepTowards(obj->LocalPosition(), target, kButtonStepPerSecond * dt));
    return true;
  });
  obj->SetLocalPosition(init);
}

Task ButtonPressedWithDirection(Ref<Node> obj, glm::vec3 orgLocalPos, glm::vec3 dir, float amplitude,
                                float speed) {
  glm::vec3 init = obj->LocalPosition();
  co_await RunProgress(obj->GetWorld(), speed, Progress::Clamped, [&](float lerp, float dt) {
    glm::vec3 target = init + dir * std::sin(-kPi * lerp) * amplitude;
    obj->SetLocalPosition(engine::StepTowards(orgLocalPos, target, kButtonStepPerSecond * dt));
    return true;
  });
  obj->SetLocalPosition(init);
}

}  // namespace game::ExtensionMethod
