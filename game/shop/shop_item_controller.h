// One item on display in the shop. Its purchase spot (`checkPos`, in the item's own space) is worked out in
// the world once, at its first frame, where the shop manager puts its coin marker. While the player can
// afford it, standing on the spot (the character's collider within the manager's `coinCheckRad`) fills the
// marker's meter with frame time and stepping off drains it; the frame the meter is full the item is bought
// and its marker hidden. While the coins fall short it does nothing at all, so its meter keeps its fill.
//
// An item the wallet says was bought on an earlier visit (ShopManager.useWallet) is bought from its first frame:
// its marker hidden, its slot filled.
//
// Items tick one after another in scene order, and a purchase pays before the next item looks at the coins:
// two items completing in one frame are both bought only if the coins cover both.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/art/garment_look.h"

namespace game {

class ShopManager;

class ShopItemController final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ShopItemController";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  int32_t tokenVal = 0;
  glm::vec3 checkPos{0.0f};
  std::shared_ptr<engine::Sprite> itemSpr;
  // The item's own number in the wallet's wardrobe (game/flow/wallet.h) and the game scene's (Wardrobe):
  // what a purchase is saved under when the shop keeps its purchases.
  int32_t itemId = 0;
  // The dress she wears once it is bought: at most one look; none for an item that is not worn.
  std::vector<GarmentLook> look;
  // The item on display (the dress on its stand): hidden once it is bought (optional).
  engine::Ref<engine::Node> display;

  void CheckPlayer();
  // The meter's ticks as it fills from `before` to `after` (fractions of it).
  void TickFill(float before, float after);

  glm::vec3 WorldCheckPos() const { return worldCheckPos; }
  bool Purchased() const { return purchased; }
  float PurchaseTimer() const { return purchaseTimer; }
  engine::Node* CoinObj() const { return coinObj.Get(); }
  engine::Image* CoinImg() const { return coinImg.Get(); }

 private:
  void OnStart() override;
  void OnTick(float dt) override;

  glm::vec3 worldCheckPos{0.0f};
  engine::Ref<engine::Image> coinImg;
  engine::Ref<ShopManager> shopManager;
  float purchaseTimer = 0.0f;
  bool purchased = false;
  engine::Ref<engine::Node> coinObj;
};

}  // namespace game
