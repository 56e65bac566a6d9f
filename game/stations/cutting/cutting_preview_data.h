// One dress the player can pick while cutting: its icon on the choice strip and the angle that turns the
// dress selector to show it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/reflect.h"
#include "engine/render/sprite.h"

namespace game {

struct CuttingPreviewData {
  int32_t id = 0;
  std::shared_ptr<engine::Sprite> dressIcon;
  // Degrees about the world vertical axis.
  float rotVal = 0.0f;

  void Reflect(engine::Visitor& v) {
    v("id", id);
    v("dressIcon", dressIcon);
    v("rotVal", rotVal);
  }
};

}  // namespace game
