// Shows at a glance which coins the player can afford: the coin marker of the item on this node takes
// `affordableColor` while the coins cover its price and `unaffordableColor` while they do not, so a coin that
// will not fill looks it before she walks there. It ticks after the items, so a purchase shows in its frame.
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace game {

class PriceTagShade final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PriceTagShade";
  static constexpr int kOrder = 30;

  void Reflect(engine::Visitor& v) override;

  engine::Color affordableColor{1.0f, 0.945f, 0.722f, 1.0f};
  engine::Color unaffordableColor{0.85f, 0.83f, 0.89f, 1.0f};

 private:
  void OnTick(float dt) override;
};

}  // namespace game
