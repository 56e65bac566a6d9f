/*
 * Sets a gun's pose for one frame and, while held, drives its machine's punch.
 */
#include "game/fx/curve_gun.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/math/rotation.h"

namespace game {

std::optional<float> MoveCurveGun(engine::Node& gun, engine::Node* machine, glm::vec3 position,
                                  glm::quat facing, const CurveGunPace& pace, bool held, float dt, float& t) {
  gun.SetPosition(position);
  gun.SetRotation(engine::RotateTowards(gun.Rotation(), facing, pace.rotSpeed * dt));
  if (!held) return std::nullopt;
  t += pace.moveSpeed * dt;
  // With 4 punches, t = 0.125 gives |sin(pi / 2)| = 1, the first stroke's top. Only this copy of t
  // is clamped; the caller's can pass 1.
  const float punch = std::abs(std::sin(glm::pi<float>() * pace.punches * std::clamp(t, 0.0f, 1.0f)));
  if (machine) machine->SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f) * punch * pace.punchHeight);
  return punch;
}

}  // namespace game
