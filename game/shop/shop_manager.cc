#include "game/shop/shop_manager.h"

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/shop/shop_item_controller.h"

namespace game {

void ShopManager::Reflect(engine::Visitor& v) {
  v("coinObj", coinObj);
  v("playerLayer", playerLayer);
  v("totalTokens", totalTokens);
  v("purchaseDur", purchaseDur);
  v("worldUI", worldUI);
  v("coinCheckRad", coinCheckRad);
  v("coinTxt", coinTxt);
  v("purchasedItemImgs", purchasedItemImgs);
  if (v.Dumping()) v("purchasedItems", purchasedItems);
}

void ShopManager::OnCreate() {
  RegisterInstance(this);
  purchasedItems.clear();
  ShowTokens();
}

void ShopManager::ShowTokens() {
  if (coinTxt) coinTxt->text = std::to_string(totalTokens);
}

engine::Node* ShopManager::InitCoin(ShopItemController& shopItem) {
  items.emplace_back(&shopItem);
  if (!coinObj) return nullptr;
  engine::Node* marker = GetWorld().Instantiate(*coinObj, worldUI.Get());
  marker->SetPosition(shopItem.WorldCheckPos());
  if (marker->ChildCount() > 1) {
    if (auto* price = marker->Child(1)->GetComponent<engine::Label>()) {
      price->text = std::to_string(shopItem.tokenVal);
    }
  }
  return marker;
}

void ShopManager::PurchaseItem(ShopItemController& shopItem) {
  totalTokens -= shopItem.tokenVal;
  ShowTokens();
  purchasedItems.emplace_back(&shopItem);
  size_t slot = purchasedItems.size() - 1;
  if (slot >= purchasedItemImgs.size() || !purchasedItemImgs[slot]) {
    engine::Log::Warning("ShopManager: no purchased-item slot left for " +
                         GetWorld().PathOf(shopItem.GetNode()) + " (give the shop a slot for every item)");
    return;
  }
  engine::Image& image = *purchasedItemImgs[slot];
  image.GetNode()->SetActive(true);
  image.sprite = purchasedItems[slot]->itemSpr;
}

void ShopManager::Back() {
  GetWorld().LoadScene(0);
}

}  // namespace game
