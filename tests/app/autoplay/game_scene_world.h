// What the autoplay tests share: the game as the program ships it (content/scenes/scenes.json, whose build
// index 0 is the game scene) loaded into a world with an in-memory store, frames at the game's fixed step,
// and the game's parts found by the names the scene gives them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/register_all_types.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "tests/support/world_lookup.h"

namespace app::testing {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kLevelCount = 3;

inline std::filesystem::path ContentScenes() {
  return std::filesystem::path(SNIP_CONTENT_DIR) / "scenes";
}

// A world with the shipped scene list, scene 0 loaded (no frame run yet).
class ShippedGame {
 public:
  ShippedGame() {
    RegisterAllTypes();
    engine::SceneListResult list = engine::LoadSceneList(ContentScenes() / "scenes.json");
    EXPECT_TRUE(list.ok()) << list.error;
    world.SetSceneList(list.scenes);
    loaded = world.LoadSceneNow(0);
    EXPECT_TRUE(loaded) << world.LoadError();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kDt);
  }
  engine::Node& Node(const std::string& path) { return engine::testing::NodeAt(world, path); }
  template <class T>
  T& Get(const std::string& path) {
    return engine::testing::ComponentAt<T>(world, path);
  }
  game::GameManager& Game() { return *game::GameManager::instance; }

  engine::World world;
  bool loaded = false;
};

}  // namespace app::testing
