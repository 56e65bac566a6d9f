// The shop hub as shipped: the game scene's SHOP button opens it and its BACK button returns to the game
// scene at the level's first step; the buttons are easy to touch and the SHOP button keeps clear of the
// game's HUD and strip; and the autoplay bot walks the shopper with the stick to the nearest coin it can
// afford, again and again, buying until the coins fall short.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/shop/character_movement.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "tests/app/autoplay/game_scene_world.h"

namespace app {
namespace {

using testing::ShippedGame;

int ShopIndex(const engine::World& world) {
  const auto& scenes = world.SceneList();
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].name == "shop") return static_cast<int>(i);
  }
  ADD_FAILURE() << "no shop in the scene list";
  return 0;
}

bool Overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(ShopScene, ShopOpensTheShopAndBackReturnsToTheGameAtItsFirstStep) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.Frames(3);
  game.Node("Canvas/Strip").SetActive(true);
  game.Frames(1);
  glm::vec4 shop = game.Get<engine::UiRect>("Canvas/ShopButton").ScreenRect();
  EXPECT_GE(std::min(shop.z, shop.w), 144.0f);  // 48 dp at 1080 pixels across
  EXPECT_GE(shop.y + shop.w, 1920.0f - 120.0f) << "in the top corner";
  for (const char* other : {"Canvas/Strip", "Canvas/LevelBadge", "Canvas/Progress"}) {
    EXPECT_FALSE(Overlap(shop, game.Get<engine::UiRect>(other).ScreenRect())) << other;
  }

  game.Tap("Canvas/ShopButton");
  EXPECT_EQ(game.world.SceneName(), "shop");
  game.Frames(2);
  glm::vec4 back = game.Get<engine::UiRect>("Canvas/BackButton").ScreenRect();
  EXPECT_GE(std::min(back.z, back.w), 144.0f);
  game.Tap("Canvas/BackButton");
  EXPECT_EQ(game.world.SceneIndex(), 0);
  game.Frames(2);
  ASSERT_TRUE(game::GameManager::instance);
  EXPECT_EQ(game::GameManager::instance->curThriftType, game::ThriftTypes::Cutting);
}

TEST(ShopScene, TheBotWalksToTheNearestAffordableCoinsAndBuysUntilTheCoinsFallShort) {
  ShippedGame game;
  ASSERT_TRUE(game.world.LoadSceneNow(ShopIndex(game.world))) << game.world.LoadError();
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  game.Frames(1);
  game::ShopManager& shop = *game::ShopManager::instance;
  const int start = shop.totalTokens;

  // Which item the bot goes for first: the nearest it can afford, seen from where she starts.
  glm::vec3 from = game::CharacterMovement::instance->GetNode()->Position();
  const game::ShopItemController* nearest = nullptr;
  for (const auto& item : shop.Items()) {
    if (item->tokenVal > start) continue;
    glm::vec3 d = item->WorldCheckPos() - from;
    if (!nearest ||
        glm::length(glm::vec2(d.x, d.z)) < glm::length(glm::vec2((nearest->WorldCheckPos() - from).x,
                                                                 (nearest->WorldCheckPos() - from).z))) {
      nearest = item.Get();
    }
  }
  ASSERT_NE(nearest, nullptr);

  for (int frame = 0; frame < 60 * 40; ++frame) {
    game.Frame();
    ASSERT_GE(shop.totalTokens, 0);
  }
  const auto& bought = shop.PurchasedItems();
  ASSERT_GE(bought.size(), 2u);
  EXPECT_EQ(bought.front().Get(), nearest);
  int paid = 0;
  for (const auto& item : bought) paid += item->tokenVal;
  EXPECT_EQ(shop.totalTokens, start - paid);
  // Nothing left that the coins would cover, so the bot rests.
  for (const auto& item : shop.Items()) {
    if (!item->Purchased()) {
      EXPECT_GT(item->tokenVal, shop.totalTokens) << game.world.PathOf(item->GetNode());
    }
  }
  EXPECT_FALSE(bot.Holding());
}

}  // namespace
}  // namespace app
