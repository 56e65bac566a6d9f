// One jewel design the player can pick on the choice strip: the jewel template and its icon.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/reflect.h"
#include "engine/render/sprite.h"

namespace game {

struct AccessoriesData {
  // How the strip's buttons name the design ("Accessory" + id).
  int32_t id = 0;
  // A template whose root carries a Rope.
  engine::Ref<engine::Node> jewel;
  std::shared_ptr<engine::Sprite> spr;

  void Reflect(engine::Visitor& v) {
    v("id", id);
    v("jewel", jewel);
    v("spr", spr);
  }
};

}  // namespace game
