// The float text the browser build writes (no float to_chars there) must carry the same value as the
// standard library's shortest text, or the browser's dumps would differ from the desktop's.
#include "engine/core/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

std::string StandardShortest(float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  EXPECT_EQ(error, std::errc());
  return std::string(text, end);
}

// The same text, so the same double once read back (what a dump prints).
void ExpectSameAsStandard(float value) {
  EXPECT_EQ(ShortestFloatTextFallback(value), StandardShortest(value));
}

TEST(FloatTextTest, EdgeValuesMatchTheStandardLibrary) {
  const float kCases[] = {0.1f,
                          0.2f,
                          0.3f,
                          1.0f / 3.0f,
                          1.0f / 60.0f,
                          -2.5f,
                          100.0f,
                          1e30f,
                          123456789.0f,
                          16777216.0f,
                          16777218.0f,
                          8.589973e9f,  // just above a power of two: the nearest 7-digit decimal misses
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::epsilon(),
                          std::nextafter(1.0f, 2.0f),
                          std::nextafter(1.0f, 0.0f),
                          0.70710677f,
                          -0.38268343f};
  for (float value : kCases) ExpectSameAsStandard(value);
  EXPECT_EQ(ShortestFloatTextFallback(0.0f), "0");
  EXPECT_EQ(ShortestFloatTextFallback(-0.0f), "-0");
}

TEST(FloatTextTest, EveryPowerOfTwoAndItsNeighboursMatch) {
  // Where the rounding interval is lopsided, the nearest decimal and the shortest one part ways.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    float power = std::ldexp(1.0f, exponent);
    ExpectSameAsStandard(power);
    ExpectSameAsStandard(std::nextafter(power, 0.0f));
    ExpectSameAsStandard(std::nextafter(power, std::numeric_limits<float>::infinity()));
  }
}

TEST(FloatTextTest, SeededRandomBitPatternsMatch) {
  std::mt19937 random(20261224);
  int checked = 0;
  while (checked < 200000) {
    float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    ExpectSameAsStandard(value);
    ++checked;
  }
}

TEST(FloatTextTest, GameSizedNumbersMatch) {
  // Positions, angles and times as scenes hold them: short decimals and the floats near them.
  for (int i = -20000; i <= 20000; ++i) {
    float value = static_cast<float>(i) / 1000.0f;
    ExpectSameAsStandard(value);
    ExpectSameAsStandard(std::nextafter(value, 1e9f));
  }
}

}  // namespace
}  // namespace engine::testing
