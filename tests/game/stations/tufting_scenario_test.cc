// A tufting level from load to the next level: tests/fixtures/game/tufting_scenario.txt plays
// tufting_scene.json (both levels one Tufting step; the design Duo has two regions, of two segments and of
// one, and a segment takes two seconds of holding) with a finger: it keeps the first design, picks red,
// tufts region 0, picks green when the colours come back, tufts region 1, and presses the success panel's
// button once the print is on the garment. The same script runs in this process, checked as it goes, and
// through the real program in headless mode, checked through its dumps.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/playback/input_script.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/ui_manager.h"
#include "tests/game/stations/scenario_run.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::Game;
using testing::GameWorld;
using Json = testing::DumpJson;
using testing::FieldsOf;
using testing::NodeAt;

constexpr int kFrames = 960;
constexpr int kRegionOneDone = 389;    // 240 frames of holding from frame 150: region 0's two segments
constexpr int kColoursBack = 439;      // the strip offers the colours again, before green is tapped
constexpr int kRegionTwoStarts = 489;  // the first frame of play on region 1, the frame before the hold
constexpr int kLastRegionDone = 609;   // 120 more frames: region 1's one segment, and the exit begins
constexpr int kPanelShown = 899;       // before the success tap
constexpr int kNextLevel = 959;        // level 1, freshly loaded, at its design choice

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

TEST(TuftingScenario, TuftsTwoRegionsInTwoColoursAndPrintsThemInProcess) {
  GameWorld game("tufting_scene.json");
  std::unique_ptr<engine::InputScript> script = testing::FeedFixtureScript(game, "tufting_scenario.txt");
  ASSERT_TRUE(script);

  for (int frame = 0; frame < kFrames; ++frame) {
    game.Frame();
    Tufting& station = *Tufting::Of(game::testing::CurrentWorld());
    const engine::InstancedMeshRenderer& tufts = *station.Tufts();
    if (frame == kRegionOneDone) {
      EXPECT_EQ(station.CurRegionInd(), 1);
      EXPECT_EQ(tufts.Count(), 240u);
      EXPECT_EQ(Game().gameState, GameState::Transition);
    }
    if (frame == kColoursBack) {
      // The strip is shown again with the first choice's colour buttons, red still highlighted.
      EXPECT_TRUE(game.Node("Canvas/Strip").ActiveSelf());
      EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 3u);
      EXPECT_EQ(game.Node("Canvas/Strip/Content").Child(0)->Name(), "Col1");
      EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
      EXPECT_EQ(game.Game().curCam.Get(), &game.Node("Cameras/TuftPreviewCam"));
    }
    if (frame == kRegionTwoStarts) {
      // Region 1 starts where its line does, and the camera item with the gun.
      testing::ExpectNear(game.Node("Tools/Gun").Position(), glm::vec3(0.4f, 0.0f, 0.2f), 1e-5f);
      testing::ExpectNear(game.Node("Tools/CamItem").Position(), glm::vec3(0.4f, 0.0f, 0.2f), 1e-5f);
      EXPECT_EQ(station.SelTuftCol()->id, 2);
    }
    if (frame == kLastRegionDone) {
      EXPECT_EQ(tufts.Count(), 360u);
      EXPECT_EQ(station.CurRegionInd(), 2);
      // Region 0's tufts stay red, region 1's are green.
      EXPECT_EQ(tufts.Instances()[0].color, kRed);
      EXPECT_EQ(tufts.Instances()[239].color, kRed);
      EXPECT_EQ(tufts.Instances()[240].color, kGreen);
      EXPECT_EQ(tufts.Instances()[359].color, kGreen);
      // The print is on the garment from the frame the last region ends.
      const engine::Material* cloth = game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth").CurrentMaterial();
      EXPECT_EQ(cloth->GetFloat("_HasSecondary"), 1.0f);
      EXPECT_EQ(cloth->GetTexture("_SecondaryTex"), Game().printClothCam->targetTexture);
    }
    if (frame == kPanelShown) {
      EXPECT_TRUE(game.Node("Canvas/Success").ActiveSelf());
      EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
      EXPECT_FALSE(game.Node("Tools/Gun").ActiveSelf());
      EXPECT_FALSE(game.Node("Canvas/Reference").ActiveSelf());
    }
  }
  EXPECT_EQ(Game().CurLvlInd(), 1);
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Tufting);
  EXPECT_EQ(Tufting::Of(game::testing::CurrentWorld())->Tufts()->Count(), 0u);
  EXPECT_FALSE(Tufting::Of(game::testing::CurrentWorld())->SelTuftCol().has_value());
}

TEST(TuftingScenario, ThePlayedLevelAdvancesTheSavedLevelInAHeadlessRun) {
  app::testing::ScratchDir scratch;
  testing::HeadlessScenario scenario =
      testing::RunHeadlessScenario(scratch, "tufting_scene.json", "tufting_scenario.txt", kFrames,
                                   {kColoursBack, kLastRegionDone, kPanelShown, kNextLevel});
  ASSERT_TRUE(scenario.ok);
  const Json& back = scenario.dumps.at(kColoursBack);
  EXPECT_EQ(NodeAt(back, "Canvas/Strip")["active"], true);
  EXPECT_EQ(NodeAt(back, "Canvas/Strip/Content/Col2")["active"], true);
  EXPECT_EQ(FieldsOf(back, "Stations/Tufting", "Tufting")["curRegionInd"], 1);

  const Json& done = scenario.dumps.at(kLastRegionDone);
  EXPECT_EQ(FieldsOf(done, "Tools/Tufts", "InstancedMeshRenderer")["instanceCount"], 360);
  EXPECT_EQ(FieldsOf(done, "Stations/Tufting", "Tufting")["selTuftCol"]["id"], 2);
  const Json& cloth = FieldsOf(done, "Jean/Cloth", "SkinnedMeshRenderer")["material"];
  EXPECT_EQ(cloth["textures"][0]["name"], "_SecondaryTex");
  EXPECT_EQ(cloth["textures"][0]["value"], "PrintTarget");

  const Json& shown = scenario.dumps.at(kPanelShown);
  EXPECT_EQ(shown["prefs"]["LevelNum"], 1);
  EXPECT_EQ(NodeAt(shown, "Canvas/Success")["active"], true);

  const Json& after = scenario.dumps.at(kNextLevel);
  EXPECT_EQ(FieldsOf(after, "Game", "GameManager")["curLevel"], "Levels/Level1:LevelDIYHandler");
  EXPECT_EQ(FieldsOf(after, "Tools/Tufts", "InstancedMeshRenderer")["instanceCount"], 0);
  EXPECT_NE(engine::testing::ReadText(scenario.dataDir / "prefs.json").find("\"LevelNum\": 1"),
            std::string::npos);
}

}  // namespace
}  // namespace game
