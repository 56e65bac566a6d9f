// The game's random generator: a seed must replay the same draws everywhere, and each range must keep to its
// ends.
#include "engine/core/random.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The reference PCG32 (XSH-RR, 64-bit state) seeded with 42 on stream 54 starts with these outputs; they are
// the published output of the reference generator's demo program.
constexpr std::array<uint32_t, 6> kSeed42 = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                             0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};

// Seeds whose first output is 0 and 0xffffffff, found by solving the reference seeding step for the state
// that outputs them; they make the float ranges' ends reachable in a test.
constexpr uint64_t kSeedFirstDrawZero = 0xff4f036f72a8b152ULL;
constexpr uint64_t kSeedFirstDrawMax = 0x7dda791f30b4e6b2ULL;

TEST(RandomSequence, MatchesTheReferenceGeneratorForSeed42) {
  Random random(42);
  for (uint32_t expected : kSeed42) EXPECT_EQ(random.NextU32(), expected);
}

TEST(RandomSequence, SameSeedReplaysAndReseedingRestarts) {
  Random a(1234567);
  Random b(1234567);
  std::vector<uint32_t> first;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.NextU32());
    ASSERT_EQ(first.back(), b.NextU32()) << "draw " << i;
  }
  a.Seed(1234567);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), first[i]) << "draw " << i;

  // Neighbouring seeds must not give neighbouring sequences.
  Random c(1234568);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += c.NextU32() == first[i] ? 1 : 0;
  EXPECT_LT(same, 3);
}

TEST(RandomSequence, GlobalIsOneInstanceThatCanBeSeeded) {
  EXPECT_EQ(&Random::Global(), &Random::Global());
  Random::Global().Seed(42);
  EXPECT_EQ(Random::Global().NextU32(), kSeed42[0]);
  EXPECT_EQ(Random::Global().NextU32(), kSeed42[1]);
}

TEST(RandomSequence, RandomSeedDiffersBetweenCalls) {
  // Two equal 64-bit seeds in a row would mean the entropy source is not used at all.
  EXPECT_NE(Random::RandomSeed(), Random::RandomSeed());
}

// The integer mapping is part of what must replay across platforms, so it is pinned as well: floor(x * span /
// 2^32) of the reference outputs above (none of them falls in the rejected sliver for these spans).
TEST(RandomIntRange, MapsTheReferenceOutputsPortably) {
  Random random(42);
  for (int expected : {6, 4, 7, 5, 7, 7}) EXPECT_EQ(random.Range(0, 10), expected);
  random.Seed(42);
  for (int expected : {26, -4, 45, 2, 49, 59}) EXPECT_EQ(random.Range(-100, 100), expected);
}

TEST(RandomIntRange, EmptyOrReversedRangeReturnsTheLowerArgumentWithoutDrawing) {
  struct Case {
    int a, b;
  };
  for (Case c : {Case{5, 5}, Case{5, 2}, Case{-3, -3}, Case{0, -10}, Case{INT_MAX, INT_MIN}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
    Random random(7);
    Random twin(7);
    EXPECT_EQ(random.Range(c.a, c.b), c.a);
    EXPECT_EQ(random.NextU32(), twin.NextU32()) << "an empty range must not use up a draw";
  }
}

TEST(RandomIntRange, StaysInsideAndReachesEveryValue) {
  struct Case {
    int a, b;
  };
  for (Case c : {Case{0, 1}, Case{0, 7}, Case{-5, -2}, Case{-3, 4}, Case{INT_MIN, INT_MIN + 3},
                 Case{INT_MAX - 4, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
    Random random(99);
    std::vector<int> hits(static_cast<size_t>(static_cast<int64_t>(c.b) - c.a), 0);
    for (int i = 0; i < 5000; ++i) {
      const int value = random.Range(c.a, c.b);
      ASSERT_GE(value, c.a);
      ASSERT_LT(value, c.b);
      ++hits[static_cast<size_t>(static_cast<int64_t>(value) - c.a)];
    }
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_GT(hits[i], 0) << "value " << c.a + static_cast<int>(i);
  }
}

TEST(RandomIntRange, FullIntRangeStaysInside) {
  Random random(5);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomIntRange, IsUnbiasedForASpanThatDoesNotDivide2To32) {
  // For a span of 3 * 2^30, multiply-and-shift without rejection maps two inputs onto every value that is a
  // multiple of 3 and one onto the others, so half the draws would be multiples of 3 instead of a third.
  constexpr int64_t kSpan = 3LL << 30;
  const int a = INT_MIN;
  const int b = static_cast<int>(INT_MIN + kSpan);
  Random random(2024);
  constexpr int kDraws = 30000;
  int multiplesOfThree = 0;
  for (int i = 0; i < kDraws; ++i) {
    const int64_t offset = static_cast<int64_t>(random.Range(a, b)) - a;
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, kSpan);
    multiplesOfThree += offset % 3 == 0 ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<double>(multiplesOfThree) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomFloatRange, BothEndsAreReachable) {
  Random zero(kSeedFirstDrawZero);
  Random max(kSeedFirstDrawMax);
  ASSERT_EQ(Random(kSeedFirstDrawZero).NextU32(), 0u);
  ASSERT_EQ(Random(kSeedFirstDrawMax).NextU32(), 0xffffffffu);
  EXPECT_EQ(zero.Range(-1.5f, 3.25f), -1.5f);
  EXPECT_EQ(max.Range(-1.5f, 3.25f), 3.25f);

  zero.Seed(kSeedFirstDrawZero);
  max.Seed(kSeedFirstDrawMax);
  EXPECT_EQ(zero.Value(), 0.0f);
  EXPECT_EQ(max.Value(), 1.0f);
}

TEST(RandomFloatRange, DegenerateRangeReturnsItsOnlyValue) {
  Random random(3);
  for (float v : {2.5f, -0.75f, 0.0f, 1e30f}) {
    for (int i = 0; i < 50; ++i) ASSERT_EQ(random.Range(v, v), v);
  }
}

TEST(RandomFloatRange, StaysWithinBoundsInEitherOrder) {
  struct Case {
    float a, b;
  };
  for (Case c : {Case{-1.0f, 3.0f}, Case{3.0f, -1.0f}, Case{0.1f, 0.7f}, Case{-1e-6f, 1e-6f},
                 Case{100000.0f, 100000.1f}, Case{0.0f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    Random random(11);
    float smallest = hi;
    float largest = lo;
    for (int i = 0; i < 5000; ++i) {
      const float value = random.Range(c.a, c.b);
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
      smallest = std::min(smallest, value);
      largest = std::max(largest, value);
    }
    // The draws spread over the range rather than sticking to one end.
    EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
    EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
  }
}

TEST(RandomFloatRange, ValueIsUniformOnAverage) {
  Random random(8);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
}

}  // namespace
}  // namespace engine
