/*
 * Runs a purchase meter against the shop manager's coins. At start the item gets its marker from
 * the manager and asks whether it was bought before; each tick, while unbought and affordable, it
 * looks for the player and moves the timer up or down. The manager takes the payment and may
 * refuse it; `purchased` is set only on success and ends the checks.
 */
#include "game/shop/shop_item_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/audio/sound_cues.h"
#include "game/shop/shop_manager.h"

namespace game {

void ShopItemController::Reflect(engine::Visitor& v) {
  v("tokenVal", tokenVal);
  v("checkPos", checkPos);
  v("itemSpr", itemSpr);
  v("itemId", itemId);
  v("look", look);
  v("display", display);
  if (v.Dumping()) {
    v("worldCheckPos", worldCheckPos);
    v("purchaseTimer", purchaseTimer);
    v("purchased", purchased);
    v("coinObj", coinObj);
  }
}

void ShopItemController::CheckLoaded(engine::LoadCheck& check) const {
  // The coins only ever fall: a price below 0 would pay the player.
  check.Require(tokenVal >= 0, "tokenVal", "a price of 0 coins or more");
  check.Require(look.size() <= 1, "look", "at most one look");
}

void ShopItemController::OnStart() {
  shopManager = ShopManager::Of(GetWorld());
  // Has to come before InitCoin, which places the marker at this point.
  worldCheckPos = GetNode()->TransformPoint(checkPos);
  if (!shopManager) return;
  coinObj = shopManager->InitCoin(*this);
  engine::Node* marker = coinObj.Get();
  // Child 0 is the meter, as the manager's load check requires of the template.
  if (marker && marker->ChildCount() > 0) coinImg = marker->Child(0)->GetComponent<engine::Image>();
  if (shopManager->RestorePurchase(*this)) {
    purchased = true;
    if (coinImg) coinImg->fillAmount = 1.0f;
    if (marker) marker->SetActive(false);
  }
}

void ShopItemController::OnTick(float /*dt*/) {
  if (!purchased && shopManager && shopManager->totalTokens >= tokenVal) CheckPlayer();
}

void ShopItemController::CheckPlayer() {
  ShopManager& shop = *shopManager;
  engine::World& world = GetWorld();
  float dt = world.DeltaTime();
  std::vector<engine::Collider*> found =
      engine::PhysicsWorld::OverlapSphere(world, worldCheckPos, shop.coinCheckRad, shop.playerLayer);
  if (!found.empty()) {
    float before = purchaseTimer;
    // The clamp stops a long frame from overfilling: with purchaseDur 2, 1.9 + 0.2 becomes 2.0, a
    // fill of exactly 1.
    purchaseTimer = std::clamp(purchaseTimer + dt, 0.0f, shop.purchaseDur);
    TickFill(before / shop.purchaseDur, purchaseTimer / shop.purchaseDur);
    if (purchaseTimer >= shop.purchaseDur) {
      if (shop.PurchaseItem(*this)) {
        purchased = true;
        if (coinObj) coinObj->SetActive(false);
      } else {
        purchaseTimer = 0.0f;  // refused (and said so): she has to stand the whole time again
      }
    }
  } else {
    purchaseTimer = std::clamp(purchaseTimer - dt, 0.0f, shop.purchaseDur);
  }
  if (coinImg) coinImg->fillAmount = purchaseTimer / shop.purchaseDur;
}

void ShopItemController::TickFill(float before, float after) {
  // A tick at each eighth of the meter, rising in pitch as it fills; the last is the purchase's chime.
  constexpr float kTicks = 8.0f;
  int32_t crossed = static_cast<int32_t>(std::floor(after * kTicks));
  // Going from 0.24 to 0.26 moves the floor from 1 to 2 and plays one tick at pitch 1.12. A frame
  // that crosses several eighths still plays one, and a full meter gives 8, which is left out.
  if (crossed > static_cast<int32_t>(std::floor(before * kTicks)) && crossed < static_cast<int32_t>(kTicks)) {
    SoundCues::Play(GetWorld(), Cue::CoinFillTick, 1.0f, 1.0f + 0.06f * static_cast<float>(crossed));
  }
}

}  // namespace game
