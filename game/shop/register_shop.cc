#include "game/shop/register_shop.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/nav/nav_floor.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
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

// Where she stands nearest a purchase spot, and whether standing there puts her on it: her collider, moved with
// her from where the file puts her, within the manager's coinCheckRad of the spot.
struct Reach {
  bool onTheFloor = false;  // the floor has a point she can stand on near the spot, and a way to it
  bool touches = false;     // standing there her collider is within coinCheckRad of the spot
  glm::vec3 stand{0.0f};
};

Reach ReachOf(const engine::NavFloor& floor, float radius, glm::vec3 start, const engine::Shape& body,
              glm::vec3 spot, float checkRadius) {
  Reach reach;
  if (!std::isfinite(spot.x) || !std::isfinite(spot.y) || !std::isfinite(spot.z)) return reach;
  // The agent puts her on the floor, clear of its walls by her radius; she walks from there.
  const glm::vec2 from = floor.KeepClear(floor.Nearest({start.x, start.z}), radius);
  glm::vec2 to = floor.KeepClear(floor.Nearest({spot.x, spot.z}), radius);
  std::optional<size_t> polygon = floor.Locate(to);
  if (!polygon) {
    to = floor.Nearest({spot.x, spot.z});  // a floor narrower than she is: she stands at its nearest point
    polygon = floor.Locate(to);
  }
  if (!polygon) return reach;
  const std::vector<glm::vec3> way = floor.FindPath(from, to);
  reach.onTheFloor = !way.empty() && glm::distance(glm::vec2(way.back().x, way.back().z), to) < 1e-3f;
  reach.stand = glm::vec3(to.x, floor.HeightAt(*polygon, to), to.y);
  reach.touches = engine::SphereOverlaps(body.Moved(reach.stand - start), spot, checkRadius);
  return reach;
}

std::string Vector(glm::vec3 v) {
  std::string text = "(";
  text.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ");
  text.append(std::to_string(v.z)).append(")");
  return text;
}

// The items look for her on the manager's playerLayer, and each item's purchase spot must lie where she can
// stand on it: on the walkable floor, reachable from where she starts. An item turned to the wall, a spot left
// at the stand's middle (checkPos left out) or under a wall would leave its coins for ever out of her reach.
void CheckPurchaseSpots(const engine::SceneCheck& scene) {
  std::vector<const ShopManager*> shops = scene.All<ShopManager>();
  std::vector<const CharacterMovement*> walkers = scene.All<CharacterMovement>();
  if (shops.empty() || walkers.empty()) return;
  const ShopManager& shop = *shops.front();
  const engine::Node& her = *walkers.front()->GetNode();
  std::string herPath = scene.PathOf(her);
  herPath.insert(herPath.begin(), '"');
  herPath.push_back('"');
  scene.At(shop).Require(shop.playerLayer.Contains(her.Layer()), "playerLayer",
                         "the layers the items look for her on, holding her layer (" +
                             std::to_string(her.Layer()) + ", the layer of " + herPath + ")");
  const engine::Collider* body = nullptr;
  for (const engine::Collider* collider : her.GetComponents<engine::Collider>()) {
    if (collider->Enabled() && !body) body = collider;
  }
  scene.At(*walkers.front())
      .Require(body != nullptr, "", "an enabled collider on her node, which the items look for");
  const auto* agent = her.GetComponent<engine::NavAgent>();
  std::vector<const engine::NavArea*> areas;
  for (const engine::NavArea* area : scene.All<engine::NavArea>()) {
    if (area->Enabled() && engine::SceneCheck::ActiveInFile(*area->GetNode())) areas.push_back(area);
  }
  const engine::NavFloor floor = engine::NavFloor::Of(areas);
  if (!agent || floor.Empty()) return;  // she cannot walk at all: the agent warns
  for (const ShopItemController* item : scene.All<ShopItemController>()) {
    if (!engine::SceneCheck::ActiveInFile(*item->GetNode())) continue;
    const glm::vec3 spot = item->GetNode()->TransformPoint(item->checkPos);
    const Reach reach =
        ReachOf(floor, agent->radius, her.Position(), body->WorldShape(), spot, shop.coinCheckRad);
    if (reach.onTheFloor && reach.touches) continue;
    scene.At(*item).Require(
        false, "checkPos",
        "a purchase spot (in the item's own space) where she can stand: on the walkable floor within her "
        "reach, but it lies at " +
            Vector(spot) +
            (reach.onTheFloor ? ", and standing nearest it, at " + Vector(reach.stand) + ", " + herPath +
                                    " is not within the shop's coinCheckRad (" +
                                    std::to_string(shop.coinCheckRad) + ") of it"
                              : ", and no way over the floor from where " + herPath + " starts leads to it"));
  }
}

}  // namespace

void RegisterShop() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddSceneCheck("shop: its manager, walker and main camera", CheckShopStands);
  types.AddSceneCheck("shop: every purchase spot within her reach", CheckPurchaseSpots);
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
