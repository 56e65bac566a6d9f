// The shop scene at load: its walkable ground is made from its floor as drawn (the top of the floor's box
// where the floor node stands, brought in by the insets), and a layout that names no box, or insets that leave
// nothing, is refused with the scene; so is data the shop cannot play (no time to buy, a marker without its
// parts, a price below 0, a walker without an agent).
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/nav/nav_area.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::SceneJson;

TEST(WalkableFloor, IsTheTopOfTheFloorBoxBroughtInByTheInsets) {
  testing::GameWorld shop("shop_scene.json", [](SceneJson& scene) {
    (*testing::FindNodeJson(scene, "Floor"))["position"] = {1, 0.2, -1};
    (*testing::FindNodeJson(scene, "Walkable"))["layout"]["inset"] = {{"left", 0.5}, {"back", 1}};
    // The floor moved from under the items' coins: they go, or the load refuses the shop.
    (*testing::FindNodeJson(scene, "Items"))["children"] = SceneJson::array();
  });
  auto& area = shop.Get<engine::NavArea>("Walkable");
  ASSERT_EQ(area.Polygons().size(), 1u);
  const auto& points = area.Polygons()[0].points;
  ASSERT_EQ(points.size(), 4u);
  // The 4 x 0.1 x 4 box about (1, 0.2, -1): x from -1 (+0.5) to 3, z from -3 to 1 (-1), its top at 0.25.
  testing::ExpectNear(points[0], {-0.5f, 0.25f, -3.0f});
  testing::ExpectNear(points[2], {3.0f, 0.25f, 0.0f});
}

TEST(WalkableFloor, ALayoutWithoutABoxOrWithNothingLeftIsRefused) {
  struct Case {
    const char* name;
    std::function<void(SceneJson&)> edit;
    const char* says;
  };
  const Case cases[] = {
      {"a sphere for a floor",
       [](SceneJson& scene) {
         scene["assets"][0]["fields"]["recipe"] = {{"$type", "Sphere"}};
       },
       "/nodes/2/layout/mesh: a Mesh asset made by the Box recipe"},
      {"insets wider than the floor",
       [](SceneJson& scene) {
         (*testing::FindNodeJson(scene, "Walkable"))["layout"]["inset"] = {{"left", 2.5}, {"right", 2}};
       },
       "/nodes/2/layout/inset: insets that leave some of the floor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RegisterTypes();
    SceneJson scene = testing::ReadFixture("shop_scene.json");
    c.edit(scene);
    engine::SceneLoadResult result = engine::LoadSceneText(scene.dump(), "shop.json");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
  }
}

TEST(ShopScene, DataTheShopCannotPlayIsRefusedAtLoad) {
  struct Case {
    const char* name;
    std::function<void(SceneJson&)> edit;
    const char* says;
  };
  const Case cases[] = {
      {"no time to buy",
       [](SceneJson& scene) { testing::ComponentFields(scene, "Shop", "ShopManager")["purchaseDur"] = 0; },
       "/fields/purchaseDur: ShopManager on \"Shop\": expected a time above 0 seconds"},
      {"a marker without its price",
       [](SceneJson& scene) { (*testing::FindNodeJson(scene, "Coin"))["children"].erase(1); },
       "/fields/coinObj: ShopManager on \"Shop\": expected the coin marker's template"},
      {"a price below 0",
       [](SceneJson& scene) { testing::ComponentFields(scene, "B", "ShopItemController")["tokenVal"] = -5; },
       "ShopItemController on \"Items/B\": expected a price of 0 coins or more"},
      {"a walker without an agent",
       [](SceneJson& scene) { (*testing::FindNodeJson(scene, "Walker"))["components"].erase(0); },
       "CharacterMovement on \"Walker\": expected a NavAgent on the same node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RegisterTypes();
    SceneJson scene = testing::ReadFixture("shop_scene.json");
    c.edit(scene);
    engine::SceneLoadResult result = engine::LoadSceneText(scene.dump(), "shop.json");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace game
