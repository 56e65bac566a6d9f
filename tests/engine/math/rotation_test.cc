// Rotations: the one Euler convention (z, then x, then y), its inverse for writing files, look rotations for
// tools that follow a path, and the turn-towards rule the character and the quilting gun share. Most checks
// look at where a rotation sends the three axes, because that is what a player sees.
#include "engine/math/rotation.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-6f) {
  const glm::vec3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// q and -q are the same rotation; compare component-wise against whichever sign is closer.
::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected, float tolerance = 1e-6f) {
  float same = 0.0f;
  float flipped = 0.0f;
  for (int i = 0; i < 4; ++i) {
    same = std::max(same, std::abs(actual[i] - expected[i]));
    flipped = std::max(flipped, std::abs(actual[i] + expected[i]));
  }
  if (std::min(same, flipped) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << glm::to_string(actual) << " is not the rotation " << glm::to_string(expected);
}

::testing::AssertionResult ExactlyEqual(glm::quat actual, glm::quat expected) {
  if (actual.w == expected.w && actual.x == expected.x && actual.y == expected.y && actual.z == expected.z) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << glm::to_string(actual) << " is not exactly " << glm::to_string(expected);
}

float Length(glm::quat q) {
  return std::sqrt(glm::dot(q, q));
}

// The difference of two angles on the circle, in [0, 180].
float CircularDistance(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// --- Euler -------------------------------------------------------------------------------------------------

struct AxisCase {
  glm::vec3 euler;
  glm::vec3 right, up, forward;  // where +x, +y and +z end up
};

class EulerAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(EulerAxes, SendsEachAxisWhereTheConventionSays) {
  const AxisCase& c = GetParam();
  const glm::quat q = Euler(c.euler);
  EXPECT_TRUE(Near(q * kRight, c.right));
  EXPECT_TRUE(Near(q * kUp, c.up));
  EXPECT_TRUE(Near(q * kForward, c.forward));
  EXPECT_TRUE(ExactlyEqual(Euler(c.euler.x, c.euler.y, c.euler.z), q));
}

// Worked from q = qy * qx * qz: z turns first, then x, then y, each about the world axis.
INSTANTIATE_TEST_SUITE_P(
    QuarterTurns, EulerAxes,
    ::testing::Values(
        // Yaw right: forward swings to +x.
        AxisCase{{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        // Pitch: forward dips to -y.
        AxisCase{{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        // Roll: right rises to +y.
        AxisCase{{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // The stitch turn: pitch first (+z to -y, +y to +z), then yaw (+z to +x, +x to -z).
        AxisCase{{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        AxisCase{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        AxisCase{{90, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        AxisCase{{0, -90, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}));

TEST(Euler, AppliesZThenXThenYForArbitraryAngles) {
  // Reference built from glm's own axis-angle rotations, applied to a vector one at a time.
  const glm::vec3 v(0.3f, -1.2f, 2.5f);
  const glm::vec3 expected =
      glm::angleAxis(glm::radians(40.0f), kUp) *
      (glm::angleAxis(glm::radians(30.0f), kRight) * (glm::angleAxis(glm::radians(50.0f), kForward) * v));
  EXPECT_TRUE(Near(Euler(30, 40, 50) * v, expected, 1e-5f));
}

TEST(Euler, WholeTurnsAreExact) {
  EXPECT_TRUE(ExactlyEqual(Euler(0, 0, 0), kIdentity));
  EXPECT_TRUE(ExactlyEqual(Euler(0, 180, 0), glm::quat(0, 0, 1, 0)));
  EXPECT_TRUE(ExactlyEqual(Euler(180, 0, 0), glm::quat(0, 1, 0, 0)));
  const glm::quat quarter = Euler(0, 0, 90);
  EXPECT_EQ(quarter.w, quarter.z);
  EXPECT_EQ(quarter.x, 0.0f);
  EXPECT_EQ(quarter.y, 0.0f);
  EXPECT_NEAR(Length(Euler(17, 253, -71)), 1.0f, 1e-6f);
}

// --- ToEuler -----------------------------------------------------------------------------------------------

struct ToEulerCase {
  glm::vec3 in;
  glm::vec3 expected;
};

class ToEulerTable : public ::testing::TestWithParam<ToEulerCase> {};

TEST_P(ToEulerTable, ReadsBackTheAnglesADesignerWouldWrite) {
  const ToEulerCase& c = GetParam();
  const glm::vec3 out = ToEuler(Euler(c.in));
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(out[i], 0.0f) << "axis " << i;
    EXPECT_LT(out[i], 360.0f) << "axis " << i;
    EXPECT_LE(CircularDistance(out[i], c.expected[i]), 1e-3f)
        << "axis " << i << ": " << glm::to_string(out) << " expected " << glm::to_string(c.expected);
  }
  EXPECT_TRUE(SameRotation(Euler(out), Euler(c.in), 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToEulerTable,
    ::testing::Values(ToEulerCase{{0, 0, 0}, {0, 0, 0}}, ToEulerCase{{10, 20, 30}, {10, 20, 30}},
                      ToEulerCase{{45, 270, 180}, {45, 270, 180}},
                      ToEulerCase{{300, 10, 350}, {300, 10, 350}},
                      // Negative and past-a-full-turn input comes back in [0, 360).
                      ToEulerCase{{-30, -90, 370}, {330, 270, 10}},
                      // Pitch past the vertical is the same rotation seen from the other side.
                      ToEulerCase{{120, 0, 0}, {60, 180, 180}}, ToEulerCase{{180, 0, 0}, {0, 180, 180}},
                      // Straight down: roll and yaw share an axis, so roll folds into yaw (y - z).
                      ToEulerCase{{90, 30, 0}, {90, 30, 0}}, ToEulerCase{{90, 30, 40}, {90, 350, 0}},
                      // Straight up: they fold the other way (y + z).
                      ToEulerCase{{-90, 0, 0}, {270, 0, 0}}, ToEulerCase{{270, 45, 20}, {270, 65, 0}},
                      // Just short of the pole the three angles are still told apart.
                      ToEulerCase{{89.5f, 10, 20}, {89.5f, 10, 20}}));

TEST(ToEuler, RoundTripsEveryRotationOnAGrid) {
  // 15-degree steps hit both poles (x = 90 and 270) and every quadrant boundary.
  for (int x = 0; x < 360; x += 15) {
    for (int y = 0; y < 360; y += 30) {
      for (int z = 0; z < 360; z += 30) {
        const glm::quat q = Euler(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        const glm::vec3 e = ToEuler(q);
        ASSERT_TRUE(SameRotation(Euler(e), q, 2e-6f))
            << x << " " << y << " " << z << " -> " << glm::to_string(e);
        ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << glm::to_string(e);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f) << glm::to_string(e);
      }
    }
  }
}

TEST(ToEuler, RoundTripsNearThePoles) {
  for (float x : {89.9f, 89.999f, 90.0005f, 90.01f, 269.99f, 270.0f, 270.001f}) {
    const glm::quat q = Euler(x, 123.0f, 77.0f);
    EXPECT_TRUE(SameRotation(Euler(ToEuler(q)), q, 2e-5f)) << x;
  }
}

TEST(ToEuler, RotationsBuiltUpInFloatAtThePoleReadBackCleanly) {
  // Two 45-degree pitches composed in float land on the pole with float noise; the noise must not turn into a
  // large roll cancelled by a large yaw.
  const glm::vec3 e = ToEuler(Euler(0, 30, 0) * Euler(45, 0, 0) * Euler(45, 0, 0));
  EXPECT_TRUE(Near(e, glm::vec3(90, 30, 0), 1e-3f)) << glm::to_string(e);
}

TEST(ToEuler, DriftedOrZeroQuaternionsStillGiveAngles) {
  EXPECT_TRUE(Near(ToEuler(Euler(10, 20, 30) * 1.5f), glm::vec3(10, 20, 30), 1e-3f));
  EXPECT_TRUE(Near(ToEuler(glm::quat(0, 0, 0, 0)), glm::vec3(0.0f)));
}

// --- AngleAxis, NormalizeRotation --------------------------------------------------------------------------

TEST(AngleAxis, TurnsAboutTheGivenAxisOfAnyLength) {
  EXPECT_TRUE(ExactlyEqual(AngleAxis(90.0f, glm::vec3(0, 5, 0)), Euler(0, 90, 0)));
  EXPECT_TRUE(Near(AngleAxis(120.0f, glm::vec3(1, 1, 1)) * kRight, kUp));
  EXPECT_TRUE(ExactlyEqual(AngleAxis(45.0f, glm::vec3(0.0f)), kIdentity));
}

TEST(NormalizeRotation, ScalesToUnitAndFallsBackToIdentity) {
  EXPECT_TRUE(SameRotation(NormalizeRotation(Euler(0, 30, 0) * 3.0f), Euler(0, 30, 0)));
  EXPECT_TRUE(ExactlyEqual(NormalizeRotation(glm::quat(0, 0, 0, 0)), kIdentity));
  EXPECT_TRUE(ExactlyEqual(NormalizeRotation(glm::quat(NAN, 0, 0, 0)), kIdentity));
}

// --- LookRotation ------------------------------------------------------------------------------------------

TEST(LookRotation, FacingRightKeepsUpAndMatchesAYaw) {
  const glm::quat q = LookRotation(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
  EXPECT_TRUE(Near(q * kForward, kRight));
  EXPECT_TRUE(Near(q * kUp, kUp));
  EXPECT_TRUE(Near(q * kRight, glm::vec3(0, 0, -1)));
  EXPECT_TRUE(SameRotation(q, Euler(0, 90, 0)));
}

TEST(LookRotation, UpIsTheHintsPartSquareToForward) {
  // A slanted hint is straightened; a hint below puts the node's up downwards (the gun looks along a path
  // with a downward reference).
  const glm::quat slanted = LookRotation(glm::vec3(0, 0, 2), glm::vec3(0, 1, 1));
  EXPECT_TRUE(Near(slanted * kUp, kUp));
  EXPECT_TRUE(Near(slanted * kForward, kForward));
  const glm::quat upsideDown = LookRotation(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0));
  EXPECT_TRUE(Near(upsideDown * kForward, kRight));
  EXPECT_TRUE(Near(upsideDown * kUp, glm::vec3(0, -1, 0)));
  const glm::quat diagonal = LookRotation(glm::vec3(3, -4, 0), glm::vec3(0, 1, 0));
  EXPECT_TRUE(Near(diagonal * kForward, glm::vec3(0.6f, -0.8f, 0)));
  EXPECT_NEAR(Length(diagonal), 1.0f, 1e-6f);
}

TEST(LookRotation, ZeroForwardIsTheIdentity) {
  EXPECT_TRUE(ExactlyEqual(LookRotation(glm::vec3(0.0f)), kIdentity));
  EXPECT_TRUE(ExactlyEqual(LookRotation(glm::vec3(0.0f), glm::vec3(1, 0, 0)), kIdentity));
}

TEST(LookRotation, ForwardAlongUpTakesTheShortestTurnFromForward) {
  // Straight up or down: right stays +x.
  const glm::quat up = LookRotation(glm::vec3(0, 3, 0), glm::vec3(0, 1, 0));
  EXPECT_TRUE(Near(up * kForward, kUp));
  EXPECT_TRUE(Near(up * kRight, kRight));
  const glm::quat down = LookRotation(glm::vec3(0, -1, 0), glm::vec3(0, 1, 0));
  EXPECT_TRUE(Near(down * kForward, glm::vec3(0, -1, 0)));
  EXPECT_TRUE(Near(down * kRight, kRight));
  // Straight back along the hint: a half turn about +y.
  const glm::quat back = LookRotation(glm::vec3(0, 0, -1), glm::vec3(0, 0, 1));
  EXPECT_TRUE(Near(back * kForward, glm::vec3(0, 0, -1)));
  EXPECT_TRUE(Near(back * kUp, kUp));
  // No hint at all behaves the same way.
  EXPECT_TRUE(SameRotation(LookRotation(glm::vec3(1, 0, 0), glm::vec3(0.0f)), Euler(0, 90, 0)));
}

// --- Angle -------------------------------------------------------------------------------------------------

TEST(Angle, MeasuresTheTurnBetweenRotations) {
  const glm::quat q = Euler(20, 30, 40);
  EXPECT_NEAR(Angle(q, q), 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(q, -q), 0.0f, 1e-4f);          // the same rotation with the opposite sign
  EXPECT_NEAR(Angle(q, q * 1.001f), 0.0f, 1e-4f);  // length drift is not a turn
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 90, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(Euler(0, 90, 0), kIdentity), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 180, 0)), 180.0f, 1e-4f);
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 270, 0)), 90.0f, 1e-4f);  // the short way round
  EXPECT_NEAR(Angle(q, q * Euler(0, 0, 35)), 35.0f, 1e-4f);
  // A per-frame turn is still measured accurately.
  EXPECT_NEAR(Angle(kIdentity, Euler(0, 1, 0)), 1.0f, 1e-4f);
}

// --- Slerp -------------------------------------------------------------------------------------------------

TEST(Slerp, ClampsTAndEndsExactlyOnTheInputs) {
  const glm::quat a = Euler(0, 10, 0);
  const glm::quat b = Euler(0, 80, 0);
  EXPECT_TRUE(ExactlyEqual(Slerp(a, b, -0.5f), a));
  EXPECT_TRUE(ExactlyEqual(Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(ExactlyEqual(Slerp(a, b, 1.0f), b));
  EXPECT_TRUE(ExactlyEqual(Slerp(a, b, 3.0f), b));
}

TEST(Slerp, InterpolatesAlongTheShorterArc) {
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, Euler(0, 90, 0), 0.25f), Euler(0, 22.5f, 0)));
  // 270 degrees one way is 90 the other: the halfway point is -45, not 135.
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, Euler(0, 270, 0), 0.5f), Euler(0, -45, 0)));
  // The target with its sign flipped is the same rotation and must take the same path.
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, -Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
}

TEST(Slerp, UnclampedKeepsTurningPastTheEnds) {
  const glm::quat b = Euler(0, 45, 0);
  EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentity, b, 2.0f), Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentity, b, -1.0f), Euler(0, -45, 0)));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentity, -b, 2.0f), Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentity, b, 0.5f), Slerp(kIdentity, b, 0.5f)));
}

TEST(Slerp, StaysFiniteAndUnitForEqualAndNearlyEqualInputs) {
  // Identity with itself has a dot of exactly 1, where slerp's own weights divide by sin(0).
  const glm::quat a = Euler(12, 34, 56);
  const glm::quat nearlyA = a * Euler(0, 0.0001f, 0);
  const std::pair<glm::quat, glm::quat> pairs[] = {{a, a}, {a, -a}, {a, nearlyA}, {kIdentity, kIdentity}};
  for (const auto& [from, to] : pairs) {
    for (float t : {0.25f, 0.5f, 0.75f, 1.5f}) {
      for (const glm::quat& r : {Slerp(from, to, t), SlerpUnclamped(from, to, t)}) {
        ASSERT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
        EXPECT_NEAR(Length(r), 1.0f, 1e-6f);
        EXPECT_TRUE(SameRotation(r, from, 1e-5f));
      }
    }
  }
}

TEST(Slerp, ReturnsUnitQuaternionsForUnnormalisedInputs) {
  const glm::quat r = Slerp(Euler(0, 10, 0) * 2.0f, Euler(0, 50, 0) * 0.5f, 0.5f);
  EXPECT_NEAR(Length(r), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(r, Euler(0, 30, 0)));
  EXPECT_NEAR(Length(Slerp(Euler(0, 10, 0) * 2.0f, kIdentity, 0.0f)), 1.0f, 1e-6f);
}

// --- RotateTowards -----------------------------------------------------------------------------------------

TEST(RotateTowards, ATurnSmallerThanTheStepSnapsExactly) {
  const glm::quat target = Euler(0, 10, 0);
  EXPECT_TRUE(ExactlyEqual(RotateTowards(kIdentity, target, 15.0f), target));
  EXPECT_TRUE(ExactlyEqual(RotateTowards(Euler(5, 5, 5), target, 1000.0f), target));
}

TEST(RotateTowards, ALargerTurnMovesByExactlyTheStep) {
  const glm::quat current = Euler(0, 20, 0);
  const glm::quat r = RotateTowards(current, Euler(0, 110, 0), 30.0f);
  EXPECT_TRUE(SameRotation(r, Euler(0, 50, 0)));
  EXPECT_NEAR(Angle(current, r), 30.0f, 1e-4f);
  // A small step, as at 60 frames a second, is still exact.
  const glm::quat slow = RotateTowards(current, Euler(40, 110, 0), 0.5f);
  EXPECT_NEAR(Angle(current, slow), 0.5f, 1e-3f);
  // A target given with its sign flipped turns the short way just the same.
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, -Euler(0, 90, 0), 30.0f), Euler(0, 30, 0)));
}

TEST(RotateTowards, TurningToFaceBackwardsStaysLevelAndArrivesOnTheTarget) {
  // The character told to walk the other way: it turns about up, 50 degrees a frame, and the last 30 degrees,
  // less than a step, land exactly on the target.
  const glm::quat target = Euler(0, 180, 0);
  glm::quat facing = kIdentity;
  for (int frame = 1; frame <= 3; ++frame) {
    facing = RotateTowards(facing, target, 50.0f);
    EXPECT_TRUE(SameRotation(facing, Euler(0, 50.0f * static_cast<float>(frame), 0), 1e-5f)) << frame;
    EXPECT_TRUE(Near(facing * kUp, kUp, 1e-5f)) << frame;
  }
  EXPECT_TRUE(ExactlyEqual(RotateTowards(facing, target, 50.0f), target));
}

TEST(RotateTowards, NearlyIdenticalRotationsTakeTheTarget) {
  // 0.1 degrees apart: |dot| = cos(0.05 degrees) > 0.999999, so even a zero step lands on the target.
  const glm::quat target = Euler(0, 0.1f, 0);
  EXPECT_TRUE(ExactlyEqual(RotateTowards(kIdentity, target, 0.001f), target));
  EXPECT_TRUE(ExactlyEqual(RotateTowards(kIdentity, target, 0.0f), target));
  // Half a degree is past that tolerance and turns by the step.
  const glm::quat r = RotateTowards(kIdentity, Euler(0, 0.5f, 0), 0.1f);
  EXPECT_NEAR(Angle(kIdentity, r), 0.1f, 1e-3f);
}

TEST(RotateTowards, ANegativeStepDoesNotTurn) {
  const glm::quat current = Euler(0, 20, 0);
  EXPECT_TRUE(ExactlyEqual(RotateTowards(current, Euler(0, 90, 0), -10.0f), current));
}

// --- StepTowards -------------------------------------------------------------------------------------------

struct FloatStep {
  float from, to, step, expected;
};

class StepTowardsFloat : public ::testing::TestWithParam<FloatStep> {};

TEST_P(StepTowardsFloat, MovesByTheStepOrArrives) {
  const FloatStep& c = GetParam();
  EXPECT_FLOAT_EQ(StepTowards(c.from, c.to, c.step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepTowardsFloat,
                         ::testing::Values(FloatStep{0, 10, 3, 3}, FloatStep{10, 0, 3, 7},
                                           FloatStep{0, 10, 10, 10}, FloatStep{0, 10, 12, 10},
                                           FloatStep{0, 10, 0, 0},
                                           // A negative step backs away, however close the target is.
                                           FloatStep{0, 10, -2, -2}, FloatStep{9.5f, 10, -1, 8.5f},
                                           // Already there: stays, whatever the step.
                                           FloatStep{5, 5, -1, 5}, FloatStep{5, 5, 2, 5}));

TEST(StepTowards, VectorsMoveAlongTheLineByTheStep) {
  const glm::vec3 from(1, 2, 3);
  const glm::vec3 to(4, 6, 3);  // 5 away along (0.6, 0.8, 0)
  EXPECT_TRUE(Near(StepTowards(from, to, 1.0f), glm::vec3(1.6f, 2.8f, 3)));
  EXPECT_TRUE(Near(StepTowards(from, to, 5.0f), to, 0.0f));
  EXPECT_TRUE(Near(StepTowards(from, to, 6.0f), to, 0.0f));
  EXPECT_TRUE(Near(StepTowards(from, to, 0.0f), from, 0.0f));
  EXPECT_TRUE(Near(StepTowards(from, to, -1.0f), glm::vec3(0.4f, 1.2f, 3)));
  EXPECT_TRUE(Near(StepTowards(to, to, -1.0f), to, 0.0f));
  // Backing away from a target closer than the step still backs away.
  EXPECT_TRUE(
      Near(StepTowards(glm::vec3(0.0f), glm::vec3(0.3f, 0.4f, 0), -1.0f), glm::vec3(-0.6f, -0.8f, 0)));
}

TEST(Saturate, ClampsToTheUnitRange) {
  EXPECT_EQ(Saturate(-0.5f), 0.0f);
  EXPECT_EQ(Saturate(0.25f), 0.25f);
  EXPECT_EQ(Saturate(1.5f), 1.0f);
}

// --- TRS ---------------------------------------------------------------------------------------------------

TEST(TRS, ScalesThenRotatesThenTranslates) {
  const glm::vec3 position(1, -2, 3);
  const glm::quat rotation = Euler(10, 20, 30);
  const glm::vec3 scale(2, 3, 4);
  const glm::vec3 point(0.5f, 1, -1);
  const glm::vec4 mapped = TRS(position, rotation, scale) * glm::vec4(point, 1.0f);
  EXPECT_TRUE(Near(glm::vec3(mapped), position + rotation * (scale * point), 1e-5f));
  EXPECT_EQ(mapped.w, 1.0f);
  const glm::mat4 reference = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                              glm::scale(glm::mat4(1.0f), scale);
  for (int c = 0; c < 4; ++c)
    EXPECT_TRUE(Near(glm::vec3(TRS(position, rotation, scale)[c]), glm::vec3(reference[c]), 1e-5f));
}

struct TrsCase {
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec3 scale;
};

class DecomposeRoundTrip : public ::testing::TestWithParam<TrsCase> {};

TEST_P(DecomposeRoundTrip, RebuildsTheSameMatrix) {
  const TrsCase& c = GetParam();
  const glm::mat4 m = TRS(c.position, Euler(c.euler), c.scale);
  glm::vec3 position, scale;
  glm::quat rotation;
  DecomposeTRS(m, position, rotation, scale);
  EXPECT_TRUE(Near(position, c.position, 0.0f));
  EXPECT_NEAR(Length(rotation), 1.0f, 1e-6f);
  const glm::mat4 rebuilt = TRS(position, rotation, scale);
  for (int col = 0; col < 4; ++col) {
    EXPECT_TRUE(Near(glm::vec3(rebuilt[col]), glm::vec3(m[col]), 1e-5f)) << "column " << col;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecomposeRoundTrip,
                         ::testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           TrsCase{{1, -2, 3}, {10, 20, 30}, {2, 3, 4}},
                                           TrsCase{{5, 5, 5}, {90, 0, 0}, {0.5f, 0.5f, 0.5f}},
                                           // Mirrored on one axis, or on all three.
                                           TrsCase{{0, 1, 0}, {0, 45, 0}, {-2, 3, 4}},
                                           TrsCase{{0, 1, 0}, {30, 0, 60}, {1, -1, 1}},
                                           TrsCase{{0, 0, 0}, {0, 0, 0}, {-1, -1, -1}},
                                           // Flattened to a plane, a line, or a point.
                                           TrsCase{{2, 0, 0}, {15, 25, 35}, {2, 0, 4}},
                                           TrsCase{{2, 0, 0}, {15, 25, 35}, {0, 3, 0}},
                                           TrsCase{{2, 0, 0}, {15, 25, 35}, {0, 0, 0}}));

TEST(DecomposeTRS, RecoversRotationAndScaleWithoutMirror) {
  glm::vec3 position, scale;
  glm::quat rotation;
  DecomposeTRS(TRS(glm::vec3(7, 8, 9), Euler(10, 200, 300), glm::vec3(2, 3, 4)), position, rotation, scale);
  EXPECT_TRUE(SameRotation(rotation, Euler(10, 200, 300), 1e-5f));
  EXPECT_TRUE(Near(scale, glm::vec3(2, 3, 4), 1e-5f));
}

TEST(DecomposeTRS, ShearStillGivesARotationThatKeepsTheXAxis) {
  glm::mat4 sheared(1.0f);
  sheared[1] = glm::vec4(0.5f, 1.0f, 0.0f, 0.0f);  // y leans towards x
  glm::vec3 position, scale;
  glm::quat rotation;
  DecomposeTRS(sheared, position, rotation, scale);
  EXPECT_TRUE(SameRotation(rotation, kIdentity));
  EXPECT_NEAR(scale.y, std::sqrt(1.25f), 1e-6f);
}

}  // namespace
}  // namespace engine
