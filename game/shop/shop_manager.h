// The shop's till: the player's coins, what every item shares (the coin marker, how long to stand, how near
// counts, which layers the character is on) and the slots that show what was bought, in purchase order.
// Nothing of it is stored: each load of the shop starts from the scene's coin count with nothing bought.
//
// BACK (the action "Back") leaves the shop for the game scene, build index 0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/flow/singleton.h"

namespace game {

class ShopItemController;

class ShopManager final : public engine::Component, public Singleton<ShopManager> {
 public:
  static constexpr std::string_view kTypeName = "ShopManager";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // The coin marker: a world-space canvas whose first child is the fill meter's image and whose second child
  // the price's label.
  engine::Ref<engine::Node> coinObj;
  engine::LayerMask playerLayer;
  int32_t totalTokens = 0;
  float purchaseDur = 1.0f;
  engine::Ref<engine::Node> worldUI;
  float coinCheckRad = 0.5f;
  engine::Ref<engine::Label> coinTxt;
  std::vector<engine::Ref<engine::Image>> purchasedItemImgs;

  // Makes and places the marker of `shopItem` at its spot, showing its price.
  engine::Node* InitCoin(ShopItemController& shopItem);
  // Pays for `shopItem` and shows its icon in the next slot.
  void PurchaseItem(ShopItemController& shopItem);
  // Reloads the game scene.
  void Back();

  const std::vector<engine::Ref<ShopItemController>>& PurchasedItems() const { return purchasedItems; }
  // Every item that has put out its marker, in the order they did (for the autoplay bot).
  const std::vector<engine::Ref<ShopItemController>>& Items() const { return items; }

 private:
  void OnCreate() override;
  void ShowTokens();

  std::vector<engine::Ref<ShopItemController>> purchasedItems;
  std::vector<engine::Ref<ShopItemController>> items;
};

}  // namespace game
