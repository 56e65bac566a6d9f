// The gun that follows a curve line, as the quilting station's sewing gun and the tufting station's tufting
// gun do. Each frame the gun stands on the line's point for its parameter and turns towards the line's
// direction by at most its turn speed, so on a sharp bend it lags behind; while the finger holds, the
// parameter moves on along the segment and the gun's punching machine rises and falls on a sine.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.h"

namespace game {

// How a gun goes along its line.
struct CurveGunPace {
  float moveSpeed = 1.0f;    // segments a second of holding, whatever their length
  float rotSpeed = 360.0f;   // degrees a second the gun may turn at most
  float punches = 4.0f;      // the machine's strokes a segment
  float punchHeight = 0.0f;  // how far it rises at the top of a stroke (units, along its local up)
};

// One frame of the gun: it stands on `position`, turned towards `facing` by at most pace.rotSpeed * dt
// degrees (engine::RotateTowards). While `held`, the segment's parameter `t` moves on by pace.moveSpeed * dt,
// and the punch is |sin(pi * punches * t)| with t clamped to [0, 1]: the machine, when there is one, rises
// to that share of punchHeight, and the punch is returned. Not held: nothing moves on and nothing is
// returned.
std::optional<float> MoveCurveGun(engine::Node& gun, engine::Node* machine, glm::vec3 position,
                                  glm::quat facing, const CurveGunPace& pace, bool held, float dt, float& t);

}  // namespace game
