// What the autoplay tests share: the game as the program ships it, in the game tests' world harness
// (tests/game/game_test_world.h), and the game's parts found by the names the scene gives them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/register_all_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_diy_handler.h"
#include "tests/game/game_test_world.h"

namespace app::testing {

inline constexpr float kDt = game::testing::kDt;
inline constexpr int kLevelCount = 13;

inline std::filesystem::path ContentScenes() {
  return std::filesystem::path(SNIP_CONTENT_DIR) / "scenes";
}

// A world with the shipped scene list, scene 0 loaded (no frame run yet).
class ShippedGame : public game::testing::GameWorld {
 public:
  ShippedGame() : GameWorld(Shipped{&RegisterAllTypes}) {}
};

// The steps of a level, in the order they are played.
inline std::vector<game::ThriftTypes> StepsOf(const game::GameManager& manager, size_t level) {
  std::vector<game::ThriftTypes> kinds;
  for (const auto& step : manager.levels.at(level)->dIYDatas) kinds.push_back(step->thriftTypes);
  return kinds;
}

// The levels of the game that play a step of `kind`, in the order they are played.
inline std::vector<int> LevelsWith(const game::GameManager& manager, game::ThriftTypes kind) {
  std::vector<int> out;
  for (size_t level = 0; level < manager.levels.size(); ++level) {
    std::vector<game::ThriftTypes> kinds = StepsOf(manager, level);
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) out.push_back(static_cast<int>(level));
  }
  return out;
}

}  // namespace app::testing
