// The shop's first-time hint: when the shop opens, it offers its hint (the hint layer's bubble and hand,
// game/ui/hint_layer.h) pointing at `target`, the stick's area, so a new player sees how to walk and how to
// buy; the hint goes at the first press and is not offered again once seen.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/ui/hint_layer.h"

namespace game {

class ShopHint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ShopHint";

  void Reflect(engine::Visitor& v) override;

  Hint hint;
  engine::Ref<engine::Node> target;

 private:
  void OnStart() override;
};

}  // namespace game
