/*
 * Holds the coin count and settings that the items read through the singleton instance. An item
 * calls InitCoin once when it starts, to be listed and given its marker, and PurchaseItem when its
 * meter fills. The manager does not check the price again on payment; it relies on the item having
 * compared it in the same tick.
 */
#include "game/shop/shop_manager.h"

#include <string>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/audio/sound_cues.h"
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

void ShopManager::CheckLoaded(engine::LoadCheck& check) const {
  const engine::Node* marker = coinObj.Get();
  bool markerParts = marker && marker->ChildCount() >= 2 && marker->Child(0)->GetComponent<engine::Image>() &&
                     marker->Child(1)->GetComponent<engine::Label>();
  check.Require(
      markerParts, "coinObj",
      "the coin marker's template: its first child an Image (the meter), its second a Label (the price)");
  // Items divide their timer by this duration to get the meter's fill, so zero must be rejected at
  // load.
  check.Require(purchaseDur > 0.0f, "purchaseDur", "a time above 0 seconds");
  check.Require(coinCheckRad >= 0.0f, "coinCheckRad", "a radius of 0 or more");
  check.Recommend(coinTxt.Get() != nullptr, "coinTxt",
                  "the coin counter's Label (without one the coins are not shown)");
  check.Recommend(!purchasedItemImgs.empty(), "purchasedItemImgs",
                  "an Image for each item that can be bought (without them purchases are not shown)");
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
  // Listed before the template is checked, so an item is in Items() even when it gets no marker.
  items.emplace_back(&shopItem);
  if (!coinObj) return nullptr;
  // The new marker is parented under worldUI, then moved to the item's spot in world space.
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
  // The coins drop before anything else, so items ticking later in this frame compare their prices
  // with the reduced total.
  totalTokens -= shopItem.tokenVal;
  ShowTokens();
  SoundCues::Play(GetWorld(), Cue::PurchaseChime);
  purchasedItems.emplace_back(&shopItem);
  // The slot follows purchase order, not scene order: the third item bought uses index 2,
  // whichever item it is.
  size_t slot = purchasedItems.size() - 1;
  // By now the item is paid for and recorded. A missing or null slot costs only the icon, and the
  // purchase stands.
  if (slot >= purchasedItemImgs.size() || !purchasedItemImgs[slot]) {
    engine::Log::Warning("ShopManager: no purchased-item slot left for " +
                         GetWorld().PathOf(shopItem.GetNode()) + " (give the shop a slot for every item)");
    return;
  }
  engine::Image& image = *purchasedItemImgs[slot];
  // The slot's node is switched on here, so slots can stay inactive in the scene until they are
  // filled.
  image.GetNode()->SetActive(true);
  image.sprite = purchasedItems[slot]->itemSpr;
}

void ShopManager::Back() {
  GetWorld().LoadScene(0);
}

}  // namespace game
