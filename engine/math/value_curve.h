// The designer ease curve: a value over time drawn through keyframes, as in the animation tools designers
// know.
//
// Between two neighbouring keys the value follows a cubic Hermite segment from the left key's value and
// out-tangent to the right key's value and in-tangent (tangents are slopes, value per unit of time, so they
// are scaled by the width of the segment). Before the first key the curve holds the first value, after the
// last key the last value. An infinite tangent on either side of a segment makes it a step: the segment holds
// its left value and the curve jumps at the right key. Two keys at the same time make a jump too; from that
// time on the later key wins.
//
// Tweens evaluate their curve every frame, so Evaluate is a direct formula for the common two-key curve and a
// binary search for longer ones; nothing is allocated.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class ValueCurve {
 public:
  struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key
    float outTangent = 0.0f;  // slope leaving this key

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
  };

  // An empty curve; it evaluates to 0 everywhere.
  ValueCurve() = default;
  // Keys in any order; they are sorted by time (keys with equal times keep their given order).
  explicit ValueCurve(std::vector<Keyframe> keys);

  // The curve's value at time t (see the top of this file); 0 for an empty curve, the value for a single key.
  float Evaluate(float t) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }

  // The named curves designers pick from, all running over time 0 to 1:
  //   "linear"     0 to 1 in a straight line
  //   "easeIn"     0 to 1, starting at rest and arriving at full speed (t squared)
  //   "easeOut"    0 to 1, leaving at full speed and arriving at rest
  //   "easeInOut"  0 to 1, at rest at both ends (smoothstep)
  //   "pop"        0 up to 1.15 at t = 0.7, then settles back to 1: a friendly overshoot for things
  //                that appear
  //   "constant"   1 throughout
  // Unknown names give no curve.
  static std::optional<ValueCurve> Preset(std::string_view name);
  static std::span<const std::string_view> PresetNames();

  friend bool operator==(const ValueCurve&, const ValueCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
