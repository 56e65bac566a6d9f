// One region of a tuft design: the curve lines the gun follows to fill it, in tufting order. A region is
// tufted in one colour, picked before it starts.
#pragma once

#include <vector>

#include "engine/core/reflect.h"
#include "game/fx/quilt_points.h"

namespace game {

struct TuftRegion {
  std::vector<QuiltPoints> tuftLines;

  void Reflect(engine::Visitor& v) { v("tuftLines", tuftLines); }
};

}  // namespace game
