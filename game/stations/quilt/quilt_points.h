// One curve line drawn in the scene: its anchor nodes, first to last. The quilting station sews such lines,
// and the tufting designs draw their outlines and fill their regions with them. A plain record: it is written
// out in the scene as part of the component that holds it.
//
// A line of n anchors has n - 1 segments; segment k is the cubic Bézier curve from anchor k, through anchor
// k's outgoing handle (its child 1) and anchor k + 1's incoming handle (its child 0), to anchor k + 1, with
// the parameter t running from 0 to 1 (GetPoint in game/fx/curve_geometry.h).
#pragma once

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

}  // namespace game
