// What the autoplay tests share: the game as the program ships it, in the game tests' world harness
// (tests/game/game_test_world.h), and the game's parts found by the names the scene gives them.
#pragma once

#include <filesystem>

#include "app/register_all_types.h"
#include "tests/game/game_test_world.h"

namespace app::testing {

inline constexpr float kDt = game::testing::kDt;
inline constexpr int kLevelCount = 13;
// The first levels cut and peel; the ones after them hang jewellery, the next ones make quilts and the last
// two tuft.
inline constexpr int kCuttingLevels = 3;
inline constexpr int kJewelleryLevelsEnd = 5;

inline std::filesystem::path ContentScenes() {
  return std::filesystem::path(SNIP_CONTENT_DIR) / "scenes";
}

// A world with the shipped scene list, scene 0 loaded (no frame run yet).
class ShippedGame : public game::testing::GameWorld {
 public:
  ShippedGame() : GameWorld(Shipped{&RegisterAllTypes}) {}
};

}  // namespace app::testing
