/*
 * Recolours the item's coin marker each tick by comparing price and coins, and leaves an item
 * alone when its marker is missing or has no Image.
 */
#include "game/shop/price_tag_shade.h"

#include "engine/ui/image.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"

namespace game {

void PriceTagShade::Reflect(engine::Visitor& v) {
  v("affordableColor", affordableColor);
  v("unaffordableColor", unaffordableColor);
}

void PriceTagShade::OnTick(float /*dt*/) {
  const auto* item = GetComponent<ShopItemController>();
  const ShopManager* shop = ShopManager::Of(GetWorld());
  engine::Node* marker = item ? item->CoinObj() : nullptr;
  auto* face = marker ? marker->GetComponent<engine::Image>() : nullptr;
  if (!face || !shop) return;
  // A price equal to the coins counts as affordable, as in the item's own test.
  face->color = item->tokenVal <= shop->totalTokens ? affordableColor : unaffordableColor;
}

}  // namespace game
