// One curve line drawn in the scene: its anchor nodes, first to last. The quilting station sews such lines,
// and the tufting designs draw their outlines and fill their regions with them. A plain record: it is written
// out in the scene as part of the component that holds it.
//
// A line of n anchors has n - 1 segments; segment k is the cubic Bézier curve from anchor k, through anchor
// k's outgoing handle (its child 1) and anchor k + 1's incoming handle (its child 0), to anchor k + 1, with
// the parameter t running from 0 to 1 (GetPoint in game/fx/curve_geometry.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

struct QuiltPoints {
  void Reflect(engine::Visitor& v) { v("quiltPts", quiltPts); }

  // The anchors in order; each has its incoming and outgoing handle as children 0 and 1.
  std::vector<engine::Ref<engine::Node>> quiltPts;
};

// How far along `lines`, one after another, a tool is that stands at parameter `t` of segment `segment` of
// line `line`: 0 to 1, every segment an equal share (the tools take the same time over each).
inline float ShareAlong(const std::vector<QuiltPoints>& lines, int32_t line, int32_t segment, float t) {
  float done = 0.0f, total = 0.0f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float segments = static_cast<float>(std::max<size_t>(lines[i].quiltPts.size(), 1) - 1);
    total += segments;
    const auto at = static_cast<int32_t>(i);
    if (at < line) done += segments;
    if (at == line) done += static_cast<float>(segment) + std::clamp(t, 0.0f, 1.0f);
  }
  return total > 0.0f ? std::clamp(done / total, 0.0f, 1.0f) : 1.0f;
}

}  // namespace game
