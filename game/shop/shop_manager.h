// The shop's till: the player's coins, what every item shares (the coin marker, how long to stand, how near
// counts, which layers the character is on) and the slots that show what was bought, in purchase order.
//
// `useWallet` off (the default): nothing of it is stored; each load of the shop starts from the scene's coin
// count with nothing bought. On (the game's own shop): the coins are the player's wallet in the saved values
// (game/flow/wallet.h; `totalTokens` in the scene is then what a new player starts with), each purchase is
// saved in the same write that pays it, and an item bought on an earlier visit is bought still: its marker
// hidden, its slot filled in the order it was bought.
//
// Either way, a bought item's `display` (the dress on its stand) goes, and with a `wearer` the model wears the
// last dress bought: its look (ShopItemController.look) on the Garment meshes under `wearer`, shown.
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
#include "game/flow/game_service.h"

namespace game {

class ShopItemController;

class ShopManager final : public engine::Component, public GameService<ShopManager> {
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
  bool useWallet = false;
  // The garment she wears a bought dress on (optional): hidden until she wears one.
  engine::Ref<engine::Node> wearer;

  // Makes and places the marker of `shopItem` at its spot, showing its price.
  engine::Node* InitCoin(ShopItemController& shopItem);
  // Pays for `shopItem` and shows its icon in the next slot; with the wallet, saves both in one write. False,
  // changing nothing, when the wallet cannot pay for it.
  bool PurchaseItem(ShopItemController& shopItem);
  // With the wallet: whether `shopItem` was bought on an earlier visit; if so it takes its slot now.
  bool RestorePurchase(ShopItemController& shopItem);
  // Reloads the game scene.
  void Back();

  const std::vector<engine::Ref<ShopItemController>>& PurchasedItems() const { return purchasedItems; }
  // Every item that has put out its marker, in the order they did (for the autoplay bot).
  const std::vector<engine::Ref<ShopItemController>>& Items() const { return items; }

 private:
  void OnCreate() override;
  void ShowTokens();
  // Slot i shows the icon of the i-th item bought.
  void ShowPurchases();
  // The display of each bought item goes; she wears the last one bought.
  void Dress();

  std::vector<engine::Ref<ShopItemController>> purchasedItems;
  std::vector<engine::Ref<ShopItemController>> items;
  // With the wallet: each restored item's place in purchase order, beside purchasedItems.
  std::vector<int32_t> purchaseOrder;
};

}  // namespace game
