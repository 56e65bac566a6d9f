// The game scene's SHOP button: the action "Enter" loads the scene named `shopScene` from the scene list.
// A scene list without it logs an error and the game goes on where it was.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class ShopDoor final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ShopDoor";

  void Reflect(engine::Visitor& v) override { v("shopScene", shopScene); }

  std::string shopScene = "shop";

  void Enter();
};

}  // namespace game
