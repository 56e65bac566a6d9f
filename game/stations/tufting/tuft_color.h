// One colour the tufting station offers on the choice strip: the strip finds it by `id`, tints the colour
// button's icon with `col`, and the tufts of a region are made in it.
#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/reflect.h"

namespace game {

struct TuftColor {
  int32_t id = 0;
  engine::Color col = engine::Color::White();

  void Reflect(engine::Visitor& v) {
    v("id", id);
    v("col", col);
  }
};

}  // namespace game
