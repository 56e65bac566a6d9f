// Coins earned per level on the flow fixture (tests/fixtures/game/flow_scene.json), with the fixture's game
// scene paying by a rule of 20 coins a level and 10 a step, Level1 paying its own 75, and a count-up on the
// success panel:
//   Level0: 2 steps (40 coins)   Level1: 1 step (75, its own)   Level2: 3 steps (50)
// The pay goes to the wallet in the same write as the next level's index; the panel counts up to the new
// total.
#include "game/flow/level_earnings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/label.h"
#include "game/audio/game_sound_bank.h"
#include "game/flow/game_manager.h"
#include "game/ui/coin_count_up.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;
using testing::Saved;
using testing::SavedFile;
using testing::SceneJson;

constexpr const char* kFixture = "flow_scene.json";
constexpr int kStartingCoins = 250;

void PayForLevels(SceneJson& scene) {
  SceneJson* game = testing::FindNodeJson(scene, "Game");
  (*game)["components"].push_back(
      {{"type", "LevelEarnings"},
       {"fields", {{"startingCoins", kStartingCoins}, {"coinsPerLevel", 20}, {"coinsPerStep", 10}}}});
  testing::ComponentFields(scene, "Level1", "LevelDIYHandler")["coins"] = 75;
  SceneJson* success = testing::FindNodeJson(scene, "Success");
  auto text = [](const char* name) {
    return SceneJson{{"name", name}, {"components", {{{"type", "UiRect"}}, {{"type", "Label"}}}}};
  };
  (*success)["children"].push_back({{"name", "Coins"},
                                    {"components",
                                     {{{"type", "UiRect"}},
                                      {{"type", "CoinCountUp"},
                                       {"fields",
                                        {{"totalTxt", "Canvas/Success/Coins/Total"},
                                         {"gainTxt", "Canvas/Success/Coins/Gain"},
                                         {"coinIcon", "Canvas/Success/Coins/Icon"},
                                         {"sparks", {"Canvas/Success/Coins/Icon/Spark"}}}}}}},
                                    {"children",
                                     {text("Total"),
                                      text("Gain"),
                                      {{"name", "Icon"},
                                       {"components", {{{"type", "UiRect"}}, {{"type", "Image"}}}},
                                       {"children",
                                        {{{"name", "Spark"},
                                          {"active", false},
                                          {"components", {{{"type", "UiRect"}}, {{"type", "Image"}}}}}}}}}}});
}

int StepsOf(int level) {
  return level == 0 ? 2 : level == 1 ? 1 : 3;
}

// Plays the stored level's steps to the end, as its stations would.
void CompleteLevel(GameWorld& game) {
  game.Frame();
  for (int i = StepsOf(GameManager::Of(game::testing::CurrentWorld())->CurLvlInd()); i > 0; --i)
    GameManager::Of(game::testing::CurrentWorld())->UpdateLevel();
}

struct EarnCase {
  std::string name;
  int level;
  std::optional<int> savedCoins;
  int paid;
  int after;
  int nextLevel;
};

class LevelEarningsPay : public ::testing::TestWithParam<EarnCase> {};

TEST_P(LevelEarningsPay, TheLevelsPayAndTheNextIndexAreOneWrite) {
  const EarnCase& c = GetParam();
  SavedFile saved;
  engine::KeyValueStore prefs(saved.File());
  prefs.SetInt("LevelNum", c.level);
  if (c.savedCoins) prefs.SetInt("Coins", *c.savedCoins);
  std::vector<Saved> written;
  prefs.SetAfterWrite([&] { written.push_back(saved.OnDisk()); });
  GameWorld game(kFixture, PayForLevels, std::nullopt, &prefs);
  CompleteLevel(game);
  // Stored at once, before the pose: a kill from here on finds the level done and paid, before it neither.
  const Saved after = {{"Coins", c.after}, {"LevelNum", c.nextLevel}};
  EXPECT_EQ(written, std::vector<Saved>{after});
  const LevelEarnings::Payment& payment = LevelEarnings::Of(game::testing::CurrentWorld())->LastPayment();
  EXPECT_EQ(payment.before, c.after - c.paid);
  EXPECT_EQ(payment.paid, c.paid);
  EXPECT_EQ(payment.after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelEarningsPay,
                         ::testing::Values(
                             // A new player has the starting coins before the first pay.
                             EarnCase{"NewPlayerByTheRule", 0, std::nullopt, 40, 290, 1},
                             EarnCase{"ALevelsOwnPay", 1, 100, 75, 175, 2},
                             // The last level wraps to the first, and pays as any other.
                             EarnCase{"LastLevelWraps", 2, 0, 50, 50, 0},
                             // A saved total below nothing is none; one near the largest stops there.
                             EarnCase{"NegativeSavedCoins", 0, -30, 40, 40, 1},
                             EarnCase{"NearTheLargestTotal", 0, 2147483640, 7, 2147483647, 1}),
                         [](const ::testing::TestParamInfo<EarnCase>& param) { return param.param.name; });

TEST(LevelEarningsReload, AReloadDoesNotPayAgainAndReplayingAfterTheWrapDoes) {
  SavedFile saved;
  engine::KeyValueStore prefs(saved.File());
  prefs.SetInt("LevelNum", 2);
  {
    GameWorld game(kFixture, PayForLevels, std::nullopt, &prefs);
    CompleteLevel(game);
    game.Frames(30);
  }
  EXPECT_EQ(saved.OnDisk(), (Saved{{"Coins", 300}, {"LevelNum", 0}}));
  // The program is killed during the pose and started again: the next level, nothing paid twice.
  engine::KeyValueStore restarted(saved.File());
  GameWorld game(kFixture, PayForLevels, std::nullopt, &restarted);
  game.Frames(200);
  EXPECT_EQ(GameManager::Of(game::testing::CurrentWorld())->CurLvlInd(), 0);
  EXPECT_EQ(saved.OnDisk(), (Saved{{"Coins", 300}, {"LevelNum", 0}}));
  EXPECT_FALSE(LevelEarnings::Of(game::testing::CurrentWorld())->Paid());
  // Level0 again, then round to Level2 again: each completion pays.
  for (int skip = 0; skip < 2; ++skip) {
    GameManager::Of(game::testing::CurrentWorld())->SkipToNextLevel();  // the tester's skip pays nothing
    game.Frame();
  }
  EXPECT_EQ(saved.OnDisk(), (Saved{{"Coins", 300}, {"LevelNum", 2}}));
  CompleteLevel(game);
  EXPECT_EQ(saved.OnDisk(), (Saved{{"Coins", 350}, {"LevelNum", 0}}));
}

TEST(LevelEarningsCountUp, ThePanelCountsFromTheOldTotalToTheNewAndLands) {
  GameWorld game(kFixture, PayForLevels);
  auto& countUp = game.Get<CoinCountUp>("Canvas/Success/Coins");
  CompleteLevel(game);
  // The panel opens two seconds after the last step; the count waits half a second, then climbs for one.
  game.Frames(121);
  ASSERT_TRUE(game.Node("Canvas/Success/Coins").ActiveInHierarchy());
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Success/Coins/Gain").text, "+40");
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Success/Coins/Total").text, "250");
  game.Frames(30);
  EXPECT_EQ(countUp.Shown(), 250) << "still holding";
  std::vector<int> seen;
  for (int i = 0; i < 62; ++i) {  // a second, and the step a float's sum of sixtieths may fall short by
    game.Frame();
    seen.push_back(countUp.Shown());
  }
  EXPECT_GT(seen[15], 250);
  EXPECT_LT(seen[15], 290);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the total only climbs";
  EXPECT_EQ(seen.back(), 290);
  EXPECT_TRUE(countUp.Landed());
  // Coin ticks as it climbs, rising in pitch, and the chime as it lands.
  std::vector<float> ticks;
  int chimes = 0;
  for (const engine::PlayedCue& cue : engine::AudioOf(game.world).History()) {
    if (cue.sound == GameSoundBank::kCoinTick) ticks.push_back(cue.pitch);
    chimes += cue.sound == GameSoundBank::kPurchase ? 1 : 0;
  }
  EXPECT_GE(ticks.size(), 5u);
  EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
  EXPECT_EQ(chimes, 1);
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Success/Coins/Total").text, "290");
  EXPECT_TRUE(game.Node("Canvas/Success/Coins/Icon/Spark").ActiveSelf()) << "the burst flies";
  game.Frames(40);
  EXPECT_FALSE(game.Node("Canvas/Success/Coins/Icon/Spark").ActiveSelf()) << "and is over";
}

TEST(LevelEarningsNone, WithoutEarningsOnlyTheLevelIsStoredAndTheCoinsRowHides) {
  GameWorld game(kFixture, [](SceneJson& scene) {
    PayForLevels(scene);
    SceneJson& components = (*testing::FindNodeJson(scene, "Game"))["components"];
    components.erase(components.end() - 1);
  });
  CompleteLevel(game);
  EXPECT_EQ(game.world.Prefs().All(), (Saved{{"LevelNum", 1}}));
  game.Frames(125);
  EXPECT_TRUE(game.Node("Canvas/Success").ActiveSelf());
  EXPECT_FALSE(game.Node("Canvas/Success/Coins").ActiveSelf());
}

}  // namespace
}  // namespace game
