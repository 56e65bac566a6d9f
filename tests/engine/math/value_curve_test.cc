// The designer ease curve: Hermite segments between keys, held ends, steps and jumps, and the named presets
// the tweens use. Expected values between keys are worked out by hand from the Hermite basis.
#include "engine/math/value_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Keyframe = ValueCurve::Keyframe;
// As a tangent this marks a step. It needs a case of its own, because the Hermite sum would turn
// an infinite slope into infinity, or into NaN where its weight is zero.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One segment from (0, 1) leaving with slope 3 to (2, 4) arriving with slope 1.
class TwoKeyCurve : public ::testing::Test {
 protected:
  // Each key is time, value, in-tangent, out-tangent. The first key's in-tangent and the last
  // key's out-tangent face the held ends, so they shape nothing here.
  ValueCurve curve{{{0.0f, 1.0f, 0.0f, 3.0f}, {2.0f, 4.0f, 1.0f, 0.0f}}};
};

TEST_F(TwoKeyCurve, PassesThroughItsKeys) {
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 4.0f);
}

// The slopes differ and the width is not 1, so mistakes show: at t = 0.5, swapping the two slopes
// would give 1.46875, and leaving out the width would give 1.84375.
TEST_F(TwoKeyCurve, FollowsTheHermiteSegmentBetweenKeys) {
  // s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875; tangents scale by the width 2:
  // 0.84375 * 1 + 0.140625 * 2 * 3 + 0.15625 * 4 - 0.046875 * 2 * 1 = 2.21875.
  EXPECT_NEAR(curve.Evaluate(0.5f), 2.21875f, 1e-6f);
  // s = 0.75: 0.15625 * 1 + 0.046875 * 6 + 0.84375 * 4 - 0.140625 * 2 = 3.53125.
  EXPECT_NEAR(curve.Evaluate(1.5f), 3.53125f, 1e-6f);
}

TEST_F(TwoKeyCurve, HoldsTheEndValuesOutsideTheKeys) {
  EXPECT_FLOAT_EQ(curve.Evaluate(-5.0f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(-0.001f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.001f), 4.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(100.0f), 4.0f);
  // NaN compares false with every key time, so the result depends on how the range checks are
  // written; it must be the first key's value.
  EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(ValueCurve, EmptyAndSingleKeyCurves) {
  const ValueCurve empty;
  EXPECT_EQ(empty.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  EXPECT_TRUE(empty.Keys().empty());
  // The slopes of 2 must have no effect: with no second key there is no segment, and the ends are
  // held, not extrapolated.
  const ValueCurve single({{0.5f, 0.75f, 2.0f, 2.0f}});
  for (float t : {-1.0f, 0.5f, 0.6f, 10.0f}) EXPECT_EQ(single.Evaluate(t), 0.75f) << t;
}

TEST(ValueCurve, SortsKeysGivenOutOfOrder) {
  const ValueCurve shuffled({{1.0f, 2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 5.0f, 0.0f, 0.0f}});
  const ValueCurve sorted({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 5.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}});
  EXPECT_EQ(shuffled, sorted);
  EXPECT_EQ(shuffled.Keys().front().time, 0.0f);
  EXPECT_EQ(shuffled.Keys().back().time, 1.0f);
  EXPECT_FLOAT_EQ(shuffled.Evaluate(0.5f), 5.0f);
  // Both curves share their first and last keys, so equality has to notice the missing middle key.
  EXPECT_FALSE(shuffled == ValueCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}}));
}

TEST(ValueCurve, ManyKeysEvaluateTheirOwnSegment) {
  // A staircase of flat-tangent keys: key i at time i / 2 with value 10 i. With flat tangents each segment's
  // middle is the average of its keys and its quarter point is 15.625% of the rise, so a wrong segment shows.
  std::vector<Keyframe> keys;
  keys.reserve(16);
  for (int i = 0; i < 16; ++i)
    keys.push_back({0.5f * static_cast<float>(i), 10.0f * static_cast<float>(i), 0, 0});
  const ValueCurve stairs(keys);
  // Sixteen keys make fifteen segments; the last key, at 7.5, is checked after the loop. For i = 3
  // the segment starts at 1.5 with value 30, giving 35 at 1.75 and 31.5625 at 1.625; a
  // neighbouring segment would miss by far more than the tolerance.
  for (int i = 0; i < 15; ++i) {
    const float start = 0.5f * static_cast<float>(i);
    const float base = 10.0f * static_cast<float>(i);
    EXPECT_FLOAT_EQ(stairs.Evaluate(start), base) << i;
    EXPECT_NEAR(stairs.Evaluate(start + 0.25f), base + 5.0f, 1e-4f) << i;
    EXPECT_NEAR(stairs.Evaluate(start + 0.125f), base + 1.5625f, 1e-4f) << i;
  }
  EXPECT_FLOAT_EQ(stairs.Evaluate(7.5f), 150.0f);
}

TEST(ValueCurve, InfiniteTangentHoldsTheLeftValueUntilTheNextKey) {
  const ValueCurve outStep({{0.0f, 0.0f, 0.0f, kInf}, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.0f, 0.0f}});
  EXPECT_EQ(outStep.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(outStep.Evaluate(0.999f), 0.0f);
  // A key's own time belongs to the segment on its right, so the step has already happened here.
  EXPECT_EQ(outStep.Evaluate(1.0f), 1.0f);
  EXPECT_NEAR(outStep.Evaluate(1.5f), 2.0f, 1e-6f);  // the next segment is an ordinary one
  // An infinite in-tangent on the right key steps too, in either direction.
  const ValueCurve inStep({{0.0f, 2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, -kInf, 0.0f}});
  EXPECT_EQ(inStep.Evaluate(0.7f), 2.0f);
  EXPECT_EQ(inStep.Evaluate(1.0f), 1.0f);
}

TEST(ValueCurve, TwoKeysAtTheSameTimeJump) {
  // The order of the two keys at time 1 matters, and sorting must keep it: swapped, the curve
  // would climb towards 1 before the jump and then drop to 0.
  const ValueCurve jump({{0.0f, 0.0f, 0.0f, 0.0f},
                         {1.0f, 0.0f, 0.0f, 0.0f},
                         {1.0f, 1.0f, 0.0f, 0.0f},
                         {2.0f, 1.0f, 0.0f, 0.0f}});
  EXPECT_EQ(jump.Evaluate(0.999f), 0.0f);
  EXPECT_EQ(jump.Evaluate(1.0f), 1.0f);
  EXPECT_EQ(jump.Evaluate(1.5f), 1.0f);
}

// --- Presets -----------------------------------------------------------------------------------------------

struct PresetCase {
  const char* name;
  float start, quarter, half, end;
};

class Presets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Presets, StartMiddleAndEnd) {
  const PresetCase& c = GetParam();
  const std::optional<ValueCurve> curve = ValueCurve::Preset(c.name);
  // Stops the test on an unknown name, before the empty optional is dereferenced below.
  ASSERT_TRUE(curve.has_value());
  EXPECT_FLOAT_EQ(curve->Evaluate(0.0f), c.start);
  EXPECT_NEAR(curve->Evaluate(0.25f), c.quarter, 1e-5f);
  EXPECT_NEAR(curve->Evaluate(0.5f), c.half, 1e-5f);
  EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), c.end);
  EXPECT_FLOAT_EQ(curve->Evaluate(2.0f), c.end);
}

// The quarter point tells apart curves that agree at the middle: linear and easeInOut both give
// 0.5 there, but 0.25 and 0.15625 at a quarter.
INSTANTIATE_TEST_SUITE_P(Named, Presets,
                         ::testing::Values(PresetCase{"linear", 0, 0.25f, 0.5f, 1},
                                           PresetCase{"easeIn", 0, 0.0625f, 0.25f, 1},     // t^2
                                           PresetCase{"easeOut", 0, 0.4375f, 0.75f, 1},    // 1 - (1 - t)^2
                                           PresetCase{"easeInOut", 0, 0.15625f, 0.5f, 1},  // smoothstep
                                           PresetCase{"constant", 1, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<PresetCase>& p) {
                           // The preset name becomes part of the test's name, so it must be unique
                           // and hold only letters, digits and underscores.
                           return std::string(p.param.name);
                         });

TEST(Presets, PopOvershootsThenSettlesOnOne) {
  const ValueCurve pop = *ValueCurve::Preset("pop");
  EXPECT_EQ(pop.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(pop.Evaluate(1.0f), 1.0f);
  float peak = 0.0f;
  float peakTime = 0.0f;
  float previous = 0.0f;
  for (int i = 1; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float v = pop.Evaluate(t);
    if (t <= 0.7f) {
      EXPECT_GE(v, previous) << "rises without a dip, t = " << t;
    }
    // The strict comparison keeps the earliest sample if several share the highest value.
    if (v > peak) peak = v, peakTime = t;
    previous = v;
  }
  EXPECT_NEAR(peak, 1.15f, 1e-4f);
  // Samples are 0.01 apart, so the tolerance lets the peak fall one sample to either side.
  EXPECT_NEAR(peakTime, 0.7f, 0.011f);
  // Late in the curve the value is still above 1, so it comes down to its end from above.
  EXPECT_GT(pop.Evaluate(0.9f), 1.0f);
}

TEST(Presets, EveryListedNameExistsAndUnknownNamesDoNot) {
  const auto names = ValueCurve::PresetNames();
  // Only a required subset is checked, so a new preset can be listed without changing this test.
  for (const char* required : {"linear", "easeInOut", "pop", "easeIn", "easeOut", "constant"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
  }
  for (std::string_view name : names) EXPECT_TRUE(ValueCurve::Preset(name).has_value()) << name;
  // Lookup is exact and case-sensitive, and a name that fails gives an empty optional, not a
  // default curve.
  EXPECT_FALSE(ValueCurve::Preset("bounce").has_value());
  EXPECT_FALSE(ValueCurve::Preset("").has_value());
  EXPECT_FALSE(ValueCurve::Preset("Linear").has_value());
}

}  // namespace
}  // namespace engine
