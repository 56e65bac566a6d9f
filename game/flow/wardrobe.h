// The game scene's wardrobe: every dress the shop sells, as the game scene shows and dresses it. A dress the
// player has bought (the wallet's "Bought<id>", wallet.h; the shop's ShopItemController.itemId) is offered,
// marked as owned, in the dress choice of every cutting level after the level's own dresses, and a level
// without a cut dresses the model in the dress bought last instead of its own look.
//
// The ids are the shop's item ids; they must differ from every dress choice's id of the levels, since the
// cutting station finds a chosen dress's look by its id.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "game/art/garment_look.h"
#include "game/flow/game_service.h"

namespace game {

struct WardrobeDress {
  int32_t id = 0;
  // The dress's button on the choice strip.
  std::shared_ptr<engine::Sprite> dressIcon;
  // A template of the dress as the dress selector shows it (a dress on a hanger).
  engine::Ref<engine::Node> preview;
  // How the model wears it; its id is the dress's.
  GarmentLook look;

  void Reflect(engine::Visitor& v) {
    v("id", id);
    v("dressIcon", dressIcon);
    v("preview", preview);
    v("look", look);
  }
};

class Wardrobe final : public engine::Component, public GameService<Wardrobe> {
 public:
  static constexpr std::string_view kTypeName = "Wardrobe";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  std::vector<WardrobeDress> dresses;
  // A template put on the choice button of a dress the player owns (optional).
  engine::Ref<engine::Node> ownedMark;

  // The dresses the player owns, in purchase order.
  std::vector<const WardrobeDress*> Owned() const;

 private:
  void OnCreate() override;
};

}  // namespace game
