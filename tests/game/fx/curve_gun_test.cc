/*
 * Drives MoveCurveGun by hand, one call per simulated frame, on a gun node with a machine node
 * under it. A call puts the gun on the given point and turns it by at most speed times dt. Only a
 * held call advances the caller's t and returns a punch, which also lifts the machine.
 */
#include "game/fx/curve_gun.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace game {
namespace {

class CurveGun : public ::testing::Test {
 protected:
  // The world must stay declared first, as the node initialisers below call it.
  engine::World world;
  engine::Node* gun = world.CreateNode("Gun");
  engine::Node* machine = world.CreateNode("Machine", gun);
};

TEST_F(CurveGun, StandsOnTheLineAndTurnsAtMostItsSpeed) {
  struct Case {
    const char* what;
    float startYaw, targetYaw, rotSpeed, dt;
    float expectedYaw;
  };
  // The limit is rotSpeed times dt: 360 * 0.1 = 36 degrees, short of 90 but beyond 20; in the last
  // row 100 * 0.25 = 25, so 50 comes down to 25.
  const Case cases[] = {
      {"a sharp bend: it lags by what it may not turn", 0.0f, 90.0f, 360.0f, 0.1f, 36.0f},
      {"a turn within the frame's step: exactly the line's direction", 0.0f, 20.0f, 360.0f, 0.1f, 20.0f},
      {"turning back the other way", 50.0f, 0.0f, 100.0f, 0.25f, 25.0f},
  };
  for (const Case& c : cases) {
    gun->SetRotation(engine::Euler(0.0f, c.startYaw, 0.0f));
    float t = 0.3f;
    const CurveGunPace pace{1.0f, c.rotSpeed, 4.0f, 0.05f};
    const glm::vec3 at(1.0f, 2.0f, 3.0f);
    const glm::quat facing = engine::Euler(0.0f, c.targetYaw, 0.0f);
    EXPECT_EQ(MoveCurveGun(*gun, machine, at, facing, pace, false, c.dt, t), std::nullopt) << c.what;
    EXPECT_EQ(gun->Position(), at) << c.what;
    EXPECT_NEAR(engine::Angle(gun->Rotation(), engine::Euler(0.0f, c.expectedYaw, 0.0f)), 0.0f, 1e-3f)
        << c.what;
    EXPECT_EQ(t, 0.3f) << c.what << ": not held, the gun does not move on";
  }
  // Exact equality here, unlike the tolerance above: a rotation merely interpolated up to the
  // target could differ in its last bits.
  gun->SetRotation(engine::Euler(0.0f, 10.0f, 0.0f));
  float t = 0.0f;
  MoveCurveGun(*gun, machine, {}, engine::Euler(0.0f, 20.0f, 0.0f), {1.0f, 360.0f, 4.0f, 0.05f}, false, 0.1f,
               t);
  EXPECT_EQ(gun->Rotation(), engine::Euler(0.0f, 20.0f, 0.0f))
      << "within the step the target is taken as it is";
}

TEST_F(CurveGun, HeldItMovesOnAndPunchesOnASine) {
  struct Case {
    float t, moveSpeed, dt, punches;
  };
  // The second row reaches t 0.15, giving |sin(0.6 pi)|, about 0.95. The third reaches 1.4, so its
  // sine is taken at 1: |sin(3 pi)| = 0.
  const Case cases[] = {
      {0.0f, 0.5f, 0.25f, 4.0f},  // t 0.125: half a stroke up, |sin(pi / 2)| = 1
      {0.1f, 1.0f, 0.05f, 4.0f},
      {0.9f, 1.0f, 0.5f, 3.0f},  // past the segment's end the punch is the end's
  };
  for (const Case& c : cases) {
    float t = c.t;
    const CurveGunPace pace{c.moveSpeed, 360.0f, c.punches, 0.2f};
    std::optional<float> punch = MoveCurveGun(*gun, machine, {}, {}, pace, true, c.dt, t);
    ASSERT_TRUE(punch.has_value());
    const float moved = c.t + c.moveSpeed * c.dt;
    EXPECT_FLOAT_EQ(t, moved);
    // Only the sine's input stops at 1; t itself is expected to run past it.
    const float expected = std::abs(std::sin(glm::pi<float>() * c.punches * std::min(moved, 1.0f)));
    EXPECT_NEAR(*punch, expected, 1e-6f) << "at t " << moved;
    EXPECT_NEAR(machine->LocalPosition().y, expected * 0.2f, 1e-6f);
    EXPECT_EQ(machine->LocalPosition().x, 0.0f);
  }
  float t = 0.0f;
  EXPECT_TRUE(MoveCurveGun(*gun, nullptr, {}, {}, {}, true, 0.1f, t).has_value())
      << "a gun without a machine";
}

}  // namespace
}  // namespace game
