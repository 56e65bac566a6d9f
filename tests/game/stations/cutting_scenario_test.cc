// The first playable level from load to the next level: tests/fixtures/game/cutting_scenario.txt plays
// cutting_scene.json (level 0 = [Cutting, Peeling]) with a finger: it picks the second dress, presses the
// next-step button, holds to cut, holds to peel and presses the success panel's button, after which level 1
// ([Cutting]) plays. The same script runs twice: in this process, checked frame by frame, and through the
// real program in headless mode, checked through its state dumps and its saved values.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/math/rotation.h"
#include "engine/playback/input_script.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "game/flow/highlight_colors.h"
#include "game/flow/level_progress_bar.h"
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

constexpr int kFrames = 760;
// Checkpoints in the script's timeline.
constexpr int kDressPicked = 6;        // the release of the tap on dress 1
constexpr int kPanelShown = 699;       // before the success tap, the panel fully faded in
constexpr int kNextLevelChoice = 759;  // level 1's dress choice, after the reload at frame 701

TEST(CuttingScenario, PlaysTheLevelAndTheNextOneInProcess) {
  GameWorld game(testing::kCuttingFixture);
  std::unique_ptr<engine::InputScript> script = testing::FeedFixtureScript(game, "cutting_scenario.txt");
  ASSERT_TRUE(script);

  bool cutDone = false, peelPlaying = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    game.Frame();
    if (frame == kDressPicked) {
      EXPECT_EQ(game.Node("Canvas/Strip/Content/1").GetComponent<engine::Image>()->color, kHighlightSelected);
    }
    if (frame == 60) {
      EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(),
                0);  // cleared by the next-step button
      EXPECT_TRUE(game.Node("CuttingTools").ActiveSelf());
      EXPECT_LT(engine::Angle(game.Node("DressSelector").Rotation(), engine::Euler(0, 120, 0)), 0.01f);
    }
    cutDone = cutDone || (Game().curThriftType == ThriftTypes::Peeling &&
                          Cutting::Of(game::testing::CurrentWorld())->curCutInd == 2);
    peelPlaying = peelPlaying || (cutDone && Game().gameState == GameState::Playing);
    if (frame == kPanelShown) {
      EXPECT_TRUE(cutDone);
      EXPECT_TRUE(peelPlaying);
      EXPECT_EQ(Peeling::Of(game::testing::CurrentWorld())->curCutInd, 1);
      EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
      EXPECT_EQ(game.Get<engine::Animator>("Girl").CurrentStateName(), "Pose");
      EXPECT_FLOAT_EQ(game.Get<engine::PanelGroup>("Canvas/Success").alpha, 1.0f);
      EXPECT_TRUE(game.Node("Cameras/FinalCam").ActiveSelf());
      // The frame that ends a line leaves the shapes as the frame before put them: the last one just short
      // of 100.
      std::vector<float> cut = testing::Weights(game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth"));
      EXPECT_EQ(std::vector<float>(cut.begin(), cut.begin() + 3), (std::vector<float>{100, 100, 100}));
      EXPECT_GT(cut[3], 90.0f);
    }
  }
  // Level 1, freshly loaded, at its dress choice.
  EXPECT_EQ(Game().CurLvlInd(), 1);
  EXPECT_EQ(Game().CurLevel(), game.world.Find("Levels/Level1")->GetComponent<LevelDIYHandler>());
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Cutting);
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->curCutInd, 0);
  EXPECT_TRUE(game.Node("DressSelector").ActiveSelf());
  EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 3u);
  EXPECT_EQ(game.Get<LevelProgressBar>("Canvas/Progress").Markers().size(), 2u);
  EXPECT_FALSE(game.Node("Canvas/Success").ActiveSelf());
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
}

// --- through the program -----------------------------------------------------------------------------------

TEST(CuttingScenario, ThePlayedLevelAdvancesTheSavedLevelInAHeadlessRun) {
  app::testing::ScratchDir scratch;
  testing::HeadlessScenario scenario = testing::RunHeadlessScenario(
      scratch, testing::kCuttingFixture, "cutting_scenario.txt", kFrames, {kPanelShown, kNextLevelChoice});
  ASSERT_TRUE(scenario.ok);
  const Json& shown = scenario.dumps.at(kPanelShown);
  const Json& after = scenario.dumps.at(kNextLevelChoice);
  const fs::path& data = scenario.dataDir;

  // The level is done: the next index is stored and the success panel is up.
  EXPECT_EQ(shown["prefs"]["LevelNum"], 1);
  EXPECT_EQ(NodeAt(shown, "Canvas/Success")["active"], true);
  EXPECT_EQ(FieldsOf(shown, "Canvas/Success", "PanelGroup")["alpha"], 1);
  EXPECT_EQ(FieldsOf(shown, "Stations/Cutting", "Cutting")["curCutInd"], 2);
  EXPECT_EQ(FieldsOf(shown, "Stations/Peeling", "Peeling")["curCutInd"], 1);
  EXPECT_EQ(FieldsOf(shown, "Game", "GameManager")["curLvlInd"], 1);

  // The panel's button reloaded the scene, which plays level 1 from its dress choice.
  EXPECT_EQ(after["prefs"]["LevelNum"], 1);
  const Json& game = FieldsOf(after, "Game", "GameManager");
  EXPECT_EQ(game["curLevel"], "Levels/Level1:LevelDIYHandler");
  EXPECT_EQ(game["curDIYInd"], 0);
  EXPECT_EQ(game["curThriftType"], "Cutting");
  EXPECT_EQ(FieldsOf(after, "Stations/Cutting", "Cutting")["curCutInd"], 0);
  EXPECT_EQ(NodeAt(after, "DressSelector")["active"], true);
  EXPECT_EQ(NodeAt(after, "Canvas/Success")["active"], false);
  EXPECT_EQ(NodeAt(after, "Canvas/Strip/Content")["path"], "Canvas/Strip/Content");
  EXPECT_EQ(FieldsOf(after, "Canvas/Progress", "LevelProgressBar")["levelProgress"].size(), 2u);

  // The saved file itself.
  EXPECT_NE(ReadText(data / "prefs.json").find("\"LevelNum\": 1"), std::string::npos)
      << ReadText(data / "prefs.json");
}

}  // namespace
}  // namespace game
