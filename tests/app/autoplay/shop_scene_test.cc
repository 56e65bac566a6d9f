// The shop hub as shipped: the game scene's SHOP button opens it and its BACK button returns to the game
// scene at the level's first step; the buttons are easy to touch and the SHOP button keeps clear of the
// game's HUD and strip; and the autoplay bot walks the shopper with the stick to the nearest coin it can
// afford, again and again, buying until the coins fall short.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/flow/wallet.h"
#include "game/shop/character_movement.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "game/stations/cutting/cutting.h"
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
  ASSERT_TRUE(game::GameManager::Of(game::testing::CurrentWorld()));
  EXPECT_EQ(game::GameManager::Of(game::testing::CurrentWorld())->curThriftType, game::ThriftTypes::Cutting);
}

TEST(ShopScene, TheBotWalksToTheNearestAffordableCoinsAndBuysUntilTheCoinsFallShort) {
  ShippedGame game;
  ASSERT_TRUE(game.world.LoadSceneNow(ShopIndex(game.world))) << game.world.LoadError();
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  game.Frames(1);
  game::ShopManager& shop = *game::ShopManager::Of(game::testing::CurrentWorld());
  const int start = shop.totalTokens;

  // Which item the bot goes for first: the nearest it can afford, seen from where she starts.
  glm::vec3 from = game::CharacterMovement::Of(game::testing::CurrentWorld())->GetNode()->Position();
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

// SHOP is offered only where going there loses nothing: before the level's first action and on the success
// panel, where the level is done and paid; the shop then shows the coins the level paid, and BACK plays the
// next level.
TEST(ShopScene, ShopIsOfferedOnlyBeforeTheFirstActionAndOnTheSuccessPanel) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.Frames(3);
  engine::Node& shop = game.Node("Canvas/ShopButton");
  EXPECT_TRUE(shop.ActiveInHierarchy());
  game.Tap("Canvas/MuteButton");  // the mute button changes nothing of the level
  game.Tap("Canvas/MuteButton");
  EXPECT_TRUE(shop.ActiveInHierarchy());
  game.Tap("Canvas/Strip/Content/1");  // a dress picked: the first action
  EXPECT_FALSE(shop.ActiveInHierarchy());

  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  int frames = 0;
  while (!game.Node("Canvas/Success").ActiveInHierarchy()) {
    ASSERT_LT(frames++, 60 * 60) << "the level did not end; last move: " << bot.LastMove();
    EXPECT_FALSE(shop.ActiveInHierarchy()) << "frame " << frames;
    game.Frame();
  }
  game.world.SetInputSource(nullptr);
  game.Frames(40);
  EXPECT_TRUE(shop.ActiveInHierarchy());
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);

  game.Tap("Canvas/ShopButton");
  ASSERT_EQ(game.world.SceneName(), "shop");
  game.Frames(2);
  EXPECT_EQ(game::ShopManager::Of(game::testing::CurrentWorld())->totalTokens, 300)
      << "the 250 a new player has and the level's 50";
  game.Tap("Canvas/BackButton");
  game.Frames(2);
  ASSERT_TRUE(game::GameManager::Of(game::testing::CurrentWorld()));
  EXPECT_EQ(game::GameManager::Of(game::testing::CurrentWorld())->CurLvlInd(), 1);
  EXPECT_TRUE(game.Node("Canvas/ShopButton").ActiveInHierarchy());
}

// The program's bot plays the whole loop: three levels earn coins, it goes shopping from the third success
// panel, buys what the coins cover, wears it, comes back, and the next cutting level offers what it bought,
// marked as owned; it picks one and cuts it.
TEST(ShopScene, TheBotEarnsBuysWearsAndFindsItsDressOnOfferInTheNextCuttingLevel) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  AutoplayBot bot(AutoplayBot::kDefaultSeed, game::ShopTrips::EveryFewLevels);
  game.world.SetInputSource(&bot);
  auto runUntil = [&](const char* what, const std::function<bool()>& done) {
    for (int frames = 0; !done(); ++frames) {
      ASSERT_LT(frames, 60 * 180) << what << "; last move: " << bot.LastMove();
      game.Frame();
    }
  };
  runUntil("the shop", [&] { return game.world.SceneName() == "shop"; });
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 3);
  const int earned = game.world.Prefs().GetInt("Coins");
  EXPECT_EQ(earned, 250 + 50 + 50 + 50) << "a new player's 250 and the pay of levels 1 to 3";
  runUntil("a dress bought",
           [&] { return !game::ShopManager::Of(game::testing::CurrentWorld())->PurchasedItems().empty(); });
  EXPECT_TRUE(game.Node("Shopper/Holder/Body/Garment").ActiveInHierarchy()) << "she wears it";
  runUntil("back in the game", [&] { return game.world.SceneIndex() == 0; });
  EXPECT_LT(game.world.Prefs().GetInt("Coins"), earned);
  const std::vector<int32_t> bought = game::Wallet(game.world.Prefs(), 0).Bought();
  ASSERT_FALSE(bought.empty());

  // The next level that cuts: its strip ends with the dresses bought, each marked.
  runUntil("the dress choice", [&] {
    return game::Cutting::Of(game::testing::CurrentWorld()) &&
           game.Node("Canvas/Strip").ActiveInHierarchy() &&
           game.Node("Canvas/Strip/Content").ChildCount() > 0;
  });
  game.Frame();
  engine::Node& content = game.Node("Canvas/Strip/Content");
  const std::vector<game::CuttingPreviewData>& choices =
      game::Cutting::Of(game::testing::CurrentWorld())->cuttingPreviewDatas;
  ASSERT_EQ(content.ChildCount(), choices.size());
  ASSERT_GE(choices.size(), bought.size());
  const size_t own = choices.size() - bought.size();
  for (size_t i = 0; i < bought.size(); ++i) {
    EXPECT_EQ(choices[own + i].id, bought[i]);
    EXPECT_NE(content.Child(own + i)->Find("OwnedMark"), nullptr);
  }
  runUntil("the cut", [&] {
    return game::Cutting::Of(game::testing::CurrentWorld())->ChosenDressID() >= 0 &&
           game::GameManager::Of(game::testing::CurrentWorld())->gameState == game::GameState::Playing;
  });
  EXPECT_NE(std::find(bought.begin(), bought.end(),
                      game::Cutting::Of(game::testing::CurrentWorld())->ChosenDressID()),
            bought.end())
      << "the bot cuts a dress it bought";
}

// A level without a cut dresses her in the dress bought last rather than in its own look.
TEST(ShopScene, ALevelWithoutACutDressesHerInTheDressBoughtLast) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.world.Prefs().SetInts({{"Bought503", 1}, {"Bought505", 2}, {"LevelNum", 1}});
  game.world.LoadScene(0);
  game.Frames(2);
  ASSERT_EQ(game::GameManager::Of(game::testing::CurrentWorld())->CurLvlInd(), 1);
  // The level opens on a sticker to peel: she wears the whole garment, not the torn one.
  ASSERT_TRUE(game.Node("Girl/Body/Garment").ActiveInHierarchy());
  const std::string worn = game.Get<engine::SkinnedMeshRenderer>("Girl/Body/Garment/Dress").mesh->Name();
  EXPECT_NE(worn.find("(look 505)"), std::string::npos) << worn;
}

}  // namespace
}  // namespace app
