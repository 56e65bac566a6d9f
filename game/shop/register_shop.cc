/*
 * Adds the shop's component types to the global type registry, then binds two UI action names to
 * member functions of the components that carry them out. The door is registered here too,
 * although its button sits in the game scene.
 */
#include "game/shop/register_shop.h"

#include "engine/core/type_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/shop/character_movement.h"
#include "game/shop/face_camera.h"
#include "game/shop/follow_camera.h"
#include "game/shop/marker_fade.h"
#include "game/shop/price_tag_shade.h"
#include "game/shop/shop_door.h"
#include "game/shop/shop_hint.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"

namespace game {

void RegisterShop() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddComponent<CharacterMovement>();
  types.AddComponent<ShopManager>();
  types.AddComponent<ShopItemController>();
  types.AddComponent<FollowCamera>();
  types.AddComponent<FaceCamera>();
  types.AddComponent<MarkerFade>();
  types.AddComponent<ShopHint>();
  types.AddComponent<PriceTagShade>();
  types.AddComponent<ShopDoor>();
  // BACK in the shop, SHOP in the game scene.
  engine::UiActions::Register<ShopManager>("Back", &ShopManager::Back);
  // The action is tied to the class as well as to the name, so renaming either string breaks
  // buttons that refer to it.
  engine::UiActions::Register<ShopDoor>("Enter", &ShopDoor::Enter);
}

}  // namespace game
