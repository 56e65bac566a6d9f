// Colours as four floats from 0 to 1.
#pragma once

#include <cmath>

namespace engine {

// Does per-channel colour arithmetic, alpha included, without clamping, so results can leave the 0
// to 1 range. A default colour is opaque white.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Exact float comparison: colours that differ only by rounding are unequal.
  friend constexpr bool operator==(const Color&, const Color&) = default;
  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
  // Multiplying by White changes nothing; multiplying by Clear zeroes alpha too.
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
};

// mix(a, b, t) per channel, t not clamped.
constexpr Color Mix(Color from, Color to, float t) {
  // From 0.2 to 0.6, t = 0.25 gives 0.3 and t = 1.5 overshoots to 0.8.
  return from + (to - from) * t;
}

}  // namespace engine
