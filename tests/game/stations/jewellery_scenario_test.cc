// A jewellery level from load to the next level: tests/fixtures/game/jewellery_scenario.txt plays
// jewellery_scene.json (both levels one Accessories step on four hooks) with a finger: it hangs the first
// jewel's first end, picks the second design, hangs that design's jewel and a fresh one on the other three
// hooks, and presses the success panel's button, after which level 1 plays. The same script runs in this
// process, checked as it goes, and through the real program in headless mode, checked through its dumps.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/playback/input_script.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/stations/scenario_run.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::Game;
using testing::GameWorld;
using Json = testing::DumpJson;
using engine::testing::ReadText;
using testing::FieldsOf;
using testing::NodeAt;

constexpr int kFrames = 460;
constexpr int kFirstHung = 75;    // hook 0's snap is over
constexpr int kPicked = 90;       // the second design is in play
constexpr int kPanelShown = 419;  // before the success tap
constexpr int kNextLevel = 459;   // level 1, freshly loaded, at play

int JewelsUnderRack(GameWorld& game, const std::string& name) {
  int count = 0;
  for (engine::Node* child : game.Node("Rack").Children()) count += child->Name() == name ? 1 : 0;
  return count;
}

TEST(JewelleryScenario, HangsFourHooksWithADesignPickedHalfWayInProcess) {
  GameWorld game("jewellery_scene.json");
  std::unique_ptr<engine::InputScript> script = testing::FeedFixtureScript(game, "jewellery_scenario.txt");
  ASSERT_TRUE(script);

  for (int frame = 0; frame < kFrames; ++frame) {
    game.Frame();
    AccessoriesController& station = *AccessoriesController::Of(game::testing::CurrentWorld());
    if (frame == kFirstHung) {
      EXPECT_EQ(station.CurHookInd(), 1);
      EXPECT_EQ(station.CurJewel()->GetNode()->Name(), "ChainA");
    }
    if (frame == kPicked) {
      EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 1);
      EXPECT_EQ(station.CurJewel()->GetNode()->Name(), "ChainB");
      EXPECT_EQ(JewelsUnderRack(game, "ChainA"), 1);
      EXPECT_FALSE(game.Node("Rack/ChainA").ActiveSelf());
    }
    if (frame == kPanelShown) {
      EXPECT_EQ(station.CurHookInd(), 4);
      EXPECT_EQ(JewelsUnderRack(game, "ChainB"), 2);
      EXPECT_TRUE(station.CurJewel()->Sticked());
      EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
      EXPECT_TRUE(game.Node("Canvas/Success").ActiveSelf());
    }
  }
  EXPECT_EQ(Game().CurLvlInd(), 1);
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Accessories);
  EXPECT_EQ(AccessoriesController::Of(game::testing::CurrentWorld())->CurHookInd(), 0);
  EXPECT_EQ(Game().gameState, GameState::Playing);
}

TEST(JewelleryScenario, ThePlayedLevelAdvancesTheSavedLevelInAHeadlessRun) {
  app::testing::ScratchDir scratch;
  testing::HeadlessScenario scenario = testing::RunHeadlessScenario(
      scratch, "jewellery_scene.json", "jewellery_scenario.txt", kFrames, {kPanelShown, kNextLevel});
  ASSERT_TRUE(scenario.ok);
  const Json& shown = scenario.dumps.at(kPanelShown);
  const Json& after = scenario.dumps.at(kNextLevel);
  const fs::path& data = scenario.dataDir;

  EXPECT_EQ(shown["prefs"]["LevelNum"], 1);
  EXPECT_EQ(NodeAt(shown, "Canvas/Success")["active"], true);
  const Json& station = FieldsOf(shown, "Stations/Jewellery", "AccessoriesController");
  EXPECT_EQ(station["curHookInd"], 4);
  EXPECT_EQ(station["jewel"], "@ChainB");
  EXPECT_EQ(NodeAt(shown, "Rack/ChainA")["active"], false);
  EXPECT_EQ(FieldsOf(shown, "Rack/ChainB[1]", "Rope")["sticked"], true);
  for (int hook = 0; hook < 4; ++hook) {
    EXPECT_EQ(NodeAt(shown, "Rack/Hooks/Hook" + std::to_string(hook))["active"], false) << hook;
  }

  EXPECT_EQ(after["prefs"]["LevelNum"], 1);
  const Json& game = FieldsOf(after, "Game", "GameManager");
  EXPECT_EQ(game["curLevel"], "Levels/Level1:LevelDIYHandler");
  EXPECT_EQ(game["curThriftType"], "Accessories");
  EXPECT_EQ(FieldsOf(after, "Stations/Jewellery", "AccessoriesController")["curHookInd"], 0);
  EXPECT_NE(ReadText(data / "prefs.json").find("\"LevelNum\": 1"), std::string::npos)
      << ReadText(data / "prefs.json");
}

}  // namespace
}  // namespace game
