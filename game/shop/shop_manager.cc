/*
 * Keeps the shop's coins and its list of bought items, and shows them on the counter, the slots
 * and the wearer. Starting items call InitCoin and then RestorePurchase; a full meter calls
 * PurchaseItem. A restored or new purchase ends in ShowPurchases and Dress, which work from the
 * whole list. `purchasedItems` and `purchaseOrder` run in parallel, so an insertion into one needs
 * the same place in the other.
 */
#include "game/shop/shop_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/audio/sound_cues.h"
#include "game/flow/wallet.h"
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
  v("useWallet", useWallet);
  v("wearer", wearer);
  if (v.Dumping()) v("purchasedItems", purchasedItems);
}

void ShopManager::CheckLoaded(engine::LoadCheck& check) const {
  const engine::Node* marker = coinObj.Get();
  // The count is tested first, so the short circuit never asks for a child the marker does not
  // have.
  bool markerParts = marker && marker->ChildCount() >= 2 && marker->Child(0)->GetComponent<engine::Image>() &&
                     marker->Child(1)->GetComponent<engine::Label>();
  check.Require(
      markerParts, "coinObj",
      "the coin marker's template: its first child an Image (the meter), its second a Label (the price)");
  // The items divide their timers by this.
  check.Require(purchaseDur > 0.0f, "purchaseDur", "a time above 0 seconds");
  check.Require(coinCheckRad >= 0.0f, "coinCheckRad", "a radius of 0 or more");
  // With the wallet the scene's coins are a new player's: the wallet never holds less than 0.
  check.Require(!useWallet || totalTokens >= 0, "totalTokens", "a new player's coins, 0 or more");
  check.Recommend(coinTxt.Get() != nullptr, "coinTxt",
                  "the coin counter's Label (without one the coins are not shown)");
  check.Recommend(!purchasedItemImgs.empty(), "purchasedItemImgs",
                  "an Image for each item that can be bought (without them purchases are not shown)");
}

void ShopManager::OnCreate() {
  RegisterService(this);
  purchasedItems.clear();
  purchaseOrder.clear();
  // The scene's value goes in as the starting coins and is replaced by the wallet's count before
  // the counter first shows it.
  if (useWallet) totalTokens = Wallet(GetWorld().Prefs(), totalTokens).Coins();
  ShowTokens();
}

void ShopManager::ShowTokens() {
  if (coinTxt) coinTxt->text = std::to_string(totalTokens);
}

engine::Node* ShopManager::InitCoin(ShopItemController& shopItem) {
  for (const engine::Ref<ShopItemController>& other : items) {
    // Compared before this item joins the list, so it cannot match itself. A shared id only warns;
    // the item is still registered.
    if (useWallet && other && other->itemId == shopItem.itemId) {
      engine::Log::Warning("ShopManager: " + GetWorld().PathOf(shopItem.GetNode()) + " has the itemId " +
                           std::to_string(shopItem.itemId) + " of " + GetWorld().PathOf(other->GetNode()) +
                           " (the wallet keeps one purchase per itemId: give each item its own)");
    }
  }
  items.emplace_back(&shopItem);
  // Without a template the item stays registered but gets no marker.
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

bool ShopManager::RestorePurchase(ShopItemController& shopItem) {
  if (!useWallet) return false;
  const std::vector<int32_t> bought = Wallet(GetWorld().Prefs(), totalTokens).Bought();
  const auto found = std::find(bought.begin(), bought.end(), shopItem.itemId);
  if (found == bought.end()) return false;
  // Kept in purchase order, whatever order the items start in.
  const auto order = static_cast<int32_t>(found - bought.begin());
  // The list must stay sorted for this search. If the wallet holds ids 7, 3, 5 and item 5 starts
  // first, the list is {2}; item 7 then has order 0 and goes in front, giving {0, 2}, so it takes
  // the first slot.
  const auto at = std::upper_bound(purchaseOrder.begin(), purchaseOrder.end(), order);
  // Taken before the insert, which can invalidate `at`; the index then places the item in the
  // other list.
  const auto index = at - purchaseOrder.begin();
  purchaseOrder.insert(at, order);
  purchasedItems.insert(purchasedItems.begin() + index, engine::Ref<ShopItemController>(&shopItem));
  ShowPurchases();
  Dress();
  return true;
}

bool ShopManager::PurchaseItem(ShopItemController& shopItem) {
  if (useWallet) {
    Wallet wallet(GetWorld().Prefs(), totalTokens);
    if (!wallet.Buy(shopItem.itemId, shopItem.tokenVal)) {
      engine::Log::Warning("ShopManager: the wallet cannot pay for " + GetWorld().PathOf(shopItem.GetNode()) +
                           " (" + std::to_string(shopItem.tokenVal) + " coins of " +
                           std::to_string(wallet.Coins()) + ", or its itemId is bought already)");
      // Returns before the coins, the counter or the lists change; the item then empties its
      // meter.
      return false;
    }
    totalTokens = wallet.Coins();
  } else {
    totalTokens -= shopItem.tokenVal;
  }
  ShowTokens();
  SoundCues::Play(GetWorld(), Cue::PurchaseChime);
  purchasedItems.emplace_back(&shopItem);
  // The largest key keeps the list sorted and puts a purchase made now behind the restored ones,
  // even if another item is restored later.
  purchaseOrder.push_back(std::numeric_limits<int32_t>::max());
  // The purchase is already paid and listed by now, so a missing slot costs only its picture.
  if (purchasedItems.size() > purchasedItemImgs.size() || !purchasedItemImgs[purchasedItems.size() - 1]) {
    engine::Log::Warning("ShopManager: no purchased-item slot left for " +
                         GetWorld().PathOf(shopItem.GetNode()) + " (give the shop a slot for every item)");
  }
  ShowPurchases();
  Dress();
  return true;
}

void ShopManager::ShowPurchases() {
  // Slot n shows purchase n, up to the end of the shorter list; an empty reference on either side
  // leaves its slot as it was.
  for (size_t slot = 0; slot < purchasedItems.size() && slot < purchasedItemImgs.size(); ++slot) {
    engine::Image* image = purchasedItemImgs[slot].Get();
    if (!image || !purchasedItems[slot]) continue;
    image->GetNode()->SetActive(true);
    image->sprite = purchasedItems[slot]->itemSpr;
  }
}

void ShopManager::Dress() {
  const ShopItemController* worn = nullptr;
  for (const engine::Ref<ShopItemController>& item : purchasedItems) {
    if (!item) continue;
    if (item->display) item->display->SetActive(false);
    // Later purchases overwrite earlier ones, so the last one with a look is worn; an item without
    // a look leaves the previous dress on.
    if (!item->look.empty()) worn = item.Get();
  }
  engine::Node* garment = wearer.Get();
  if (!garment || !worn) return;
  worn->look.front().ApplyUnder(*garment, GarmentLook::CutShapes::Leave);
  garment->SetActive(true);
}

void ShopManager::Back() {
  // Goes by index, so Back leads to whichever scene stands first in the scene list.
  GetWorld().LoadScene(0);
}

}  // namespace game
