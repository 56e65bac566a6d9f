// Helpers the rendering tests share: colour comparisons that allow for 8-bit storage, and a fixture that
// leaves the process-wide render state (active target, installed backend) as it found it.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/color.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace render_test {

// Half a step of 8-bit storage, and a little more for float rounding.
inline constexpr float kByteTolerance = 0.5f / 255.0f + 1e-6f;

inline ::testing::AssertionResult ColorNear(const Color& expected, const Color& actual,
                                            float tolerance = kByteTolerance) {
  float worst = std::max({std::abs(expected.r - actual.r), std::abs(expected.g - actual.g),
                          std::abs(expected.b - actual.b), std::abs(expected.a - actual.a)});
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// The colour an 8-bit channel stores for c.
inline Color Stored(Color c) {
  auto channel = [](float x) { return std::round(std::clamp(x, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Registers the engine's and this module's types.
void RegisterTypes();

class RenderStateTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTypes(); }
  void TearDown() override {
    RenderTarget::SetActive(nullptr);
    RenderBackend::Install(nullptr);
  }
};

}  // namespace render_test
}  // namespace engine
