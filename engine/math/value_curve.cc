// Keyframed ease curves: Hermite evaluation and the named presets.
#include "engine/math/value_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

using Keyframe = ValueCurve::Keyframe;

// The segment from `left` to `right` at time t, where left.time <= t < right.time.
float Segment(const Keyframe& left, const Keyframe& right, float t) {
  if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
  const float width = right.time - left.time;
  const float s = (t - left.time) / width;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * left.value + h10 * width * left.outTangent + h01 * right.value + h11 * width * right.inTangent;
}

constexpr std::array<std::string_view, 6> kPresetNames = {"linear",    "easeIn", "easeOut",
                                                          "easeInOut", "pop",    "constant"};

}  // namespace

ValueCurve::ValueCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float ValueCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // Written so a NaN time lands on the first value instead of reaching the search.
  if (!(t > first.time)) return first.value;
  if (t >= last.time) return last.value;
  if (keys_.size() == 2) return Segment(first, last, t);
  // The first key later than t closes the segment; the one before it opens it. Both exist: first.time < t <
  // last.time.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                      [](float time, const Keyframe& key) { return time < key.time; });
  return Segment(*(right - 1), *right, t);
}

std::optional<ValueCurve> ValueCurve::Preset(std::string_view name) {
  if (name == "linear") return ValueCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
  // Hermite with slopes 0 and 2 is exactly t^2; 2 and 0 is 1 - (1 - t)^2.
  if (name == "easeIn") return ValueCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
  if (name == "easeOut") return ValueCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  if (name == "easeInOut") return ValueCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  if (name == "pop") {
    // A quick rise (slope 3, still monotonic up to the peak) to 1.15, flat at the peak, then a soft settle
    // to 1.
    return ValueCurve({{0.0f, 0.0f, 3.0f, 3.0f}, {0.7f, 1.15f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  }
  if (name == "constant") return ValueCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  return std::nullopt;
}

std::span<const std::string_view> ValueCurve::PresetNames() {
  return kPresetNames;
}

}  // namespace engine
