#include "game/shop/register_shop.h"

#include <string>
#include <vector>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_actions.h"
#include "game/flow/flow_checks.h"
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

namespace {

// The shop needs, from its first frame, its manager and its walker active, and one active main camera that
// draws to the screen: the stick steers her as that camera shows the floor.
void CheckShopStands(const engine::SceneCheck& scene) {
  std::vector<const ShopManager*> shops = scene.All<ShopManager>();
  if (shops.empty()) return;
  for (const engine::Component* service : scene.All<engine::Component>()) {
    if (!dynamic_cast<const ShopManager*>(service) && !dynamic_cast<const CharacterMovement*>(service))
      continue;
    if (const engine::Node* inactive = engine::SceneCheck::InactiveInFile(*service->GetNode())) {
      scene.AtNode(*inactive).Require(
          false, "active",
          "true: the shop's " + std::string(service->TypeName()) + " plays from the first frame");
    }
  }
  bool main = false;
  for (const engine::Camera* camera : scene.All<engine::Camera>()) {
    main =
        main || (HoldsMainCamera(camera->GetNode()) && engine::SceneCheck::ActiveInFile(*camera->GetNode()));
  }
  scene.At(*shops.front())
      .Require(main, "",
               "a scene with an active, enabled Camera marked main (isMain) that draws to the screen");
}

}  // namespace

void RegisterShop() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddSceneCheck("shop: its manager, walker and main camera", CheckShopStands);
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
  engine::UiActions::Register<ShopDoor>("Enter", &ShopDoor::Enter);
}

}  // namespace game
