// A shop scene the load refuses: one whose walker no camera on the screen shows from the first frame.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/game/game_test_world.h"
#include "tests/support/log_expect.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

using testing::SceneJson;

// The load's error for the shop fixture after `edit`, or "" when it loads.
std::string LoadErrorOf(const std::function<void(SceneJson&)>& edit) {
  testing::RegisterTypes();
  SceneJson scene = testing::ReadFixture("shop_scene.json");
  edit(scene);
  engine::testing::ScratchDir scratch;
  engine::World world;
  world.SetSceneList({{"shop", scratch.Write("shop.json", scene.dump(2))}});
  return world.LoadSceneNow(0) ? std::string() : world.LoadError();
}

TEST(ShopSceneChecks, TheShopNeedsAnActiveEnabledMainCameraOnTheScreen) {
  EXPECT_EQ(LoadErrorOf([](SceneJson&) {}), "");
  const std::string expected =
      "a scene with an active, enabled Camera marked main (isMain) that draws to the screen";
  engine::testing::ExpectLog(engine::LogLevel::Error, expected);
  struct Case {
    const char* what;
    std::function<void(SceneJson&)> edit;
  };
  const Case cases[] = {
      {"not main", [](SceneJson& s) { testing::ComponentFields(s, "Camera", "Camera")["isMain"] = false; }},
      {"disabled",
       [](SceneJson& s) { (*testing::FindNodeJson(s, "Camera"))["components"][0]["enabled"] = false; }},
      {"inactive", [](SceneJson& s) { (*testing::FindNodeJson(s, "Camera"))["active"] = false; }},
  };
  for (const Case& c : cases) {
    const std::string error = LoadErrorOf(c.edit);
    EXPECT_NE(error.find(expected), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace game
