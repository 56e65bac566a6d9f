/*
 * Offers a copy of its hint at start, aimed at `target`, leaving `hint` itself unchanged.
 */
#include "game/shop/shop_hint.h"

#include <utility>

namespace game {

void ShopHint::Reflect(engine::Visitor& v) {
  v("hint", hint);
  v("target", target);
}

void ShopHint::OnStart() {
  Hint offered = hint;
  offered.target = target;
  HintLayer::Offer(GetWorld(), std::move(offered));
}

}  // namespace game
