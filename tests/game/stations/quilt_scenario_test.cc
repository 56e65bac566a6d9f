// A quilt level from load to the next level: tests/fixtures/game/quilt_scenario.txt plays quilt_scene.json
// (level 0 one QuiltingAlign step, level 1 one Quilting step) with a finger: it drops Patch1 on Patch2's
// place, from where it flies back and falls onto the tray, places both patches, holds to sew the two lines,
// and presses the success panel's button once the quilt is printed on the dress, after which level 1 plays.
// The same script runs in this process, checked as it goes, and through the real program in headless mode,
// checked through its dumps.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "engine/playback/input_script.h"
#include "engine/render/material.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilt_piece.h"
#include "game/stations/quilt/quilting.h"
#include "tests/game/stations/scenario_run.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::FieldsOf;
using testing::Game;
using testing::GameWorld;
using testing::NodeAt;
using Json = testing::DumpJson;

constexpr int kFrames = 1160;
constexpr int kWrongDrop = 81;     // Patch1 let go on Patch2's place
constexpr int kFlownBack = 91;     // 0.2 above where it was picked up
constexpr int kFallen = 125;       // back on the tray
constexpr int kFirstPlaced = 230;  // Patch1 in its place
constexpr int kHandedOver = 292;   // the tray is gone, the sewing's entry has begun
constexpr int kSewing = 390;       // the gun on its way along the first line
constexpr int kPanelShown = 1050;  // before the success tap
constexpr int kNextLevel = 1159;   // level 1, freshly loaded, at play

TEST(QuiltScenario, AWrongDropTwoPlacedPatchesTwoSewnLinesAndThePrintInProcess) {
  GameWorld game("quilt_scene.json");
  std::unique_ptr<engine::InputScript> script = testing::FeedFixtureScript(game, "quilt_scenario.txt");
  ASSERT_TRUE(script);

  for (int frame = 0; frame < kFrames; ++frame) {
    game.Frame();
    if (frame > kNextLevel - 10) break;
    QuiltPiece& patch1 = game.Get<QuiltPiece>("Quilt/Patches/Patch1");
    QuiltPiece& patch2 = game.Get<QuiltPiece>("Quilt/Patches/Patch2");
    const glm::vec3 at1 = patch1.GetNode()->Position();
    if (frame == kWrongDrop) {
      EXPECT_EQ(QuiltAlign::Of(game::testing::CurrentWorld())->SelQuiltPiece(), nullptr);
      EXPECT_FALSE(patch1.connected);
      EXPECT_FALSE(patch1.GetComponent<engine::RigidBody>()->isKinematic);
    }
    if (frame == kFlownBack) testing::ExpectNear(at1, glm::vec3(-1.0f, 0.2f, -4.0f), 0.02f);
    if (frame == kFallen) testing::ExpectNear(at1, glm::vec3(-1.0f, 0.0f, -4.0f), 1e-3f);
    if (frame == kFirstPlaced) {
      EXPECT_TRUE(patch1.connected);
      testing::ExpectNear(at1, game.Node("Quilt/Places/Place1").Position(), 1e-5f);
      EXPECT_EQ(Game().gameState, GameState::Playing);
      EXPECT_EQ(Game().curThriftType, ThriftTypes::QuiltingAlign);
    }
    if (frame == kHandedOver) {
      EXPECT_TRUE(patch2.connected);
      EXPECT_FALSE(game.Node("Quilt/Tray").ActiveSelf());
      EXPECT_EQ(Game().curThriftType, ThriftTypes::Quilting);
      EXPECT_EQ(Quilting::Of(game::testing::CurrentWorld())->QltLRs().size(), 2u);
    }
    if (frame == kSewing) {
      EXPECT_EQ(Game().gameState, GameState::Playing);
      EXPECT_GT(Quilting::Of(game::testing::CurrentWorld())->SewTime(), 0.0f);
      EXPECT_EQ(Quilting::Of(game::testing::CurrentWorld())->CurSewInd(), 0);
    }
    if (frame == kPanelShown) {
      EXPECT_EQ(Quilting::Of(game::testing::CurrentWorld())->CurSewInd(), 2) << "both lines sewn";
      EXPECT_EQ(game.Node("Quilt/Threads").ChildCount(), 12u) << "4 stitches on each of the 3 segments";
      const engine::Material* cloth = game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth").CurrentMaterial();
      ASSERT_NE(cloth, nullptr);
      EXPECT_EQ(cloth->GetFloat("_HasSecondary"), 1.0f);
      EXPECT_EQ(cloth->GetTexture("_SecondaryTex"), Game().printClothCam->targetTexture);
      EXPECT_FALSE(game.Node("Quilt/Tools/Gun").ActiveSelf());
      EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
      EXPECT_TRUE(game.Node("Canvas/Success").ActiveSelf());
    }
  }
  game.Frames(9);
  EXPECT_EQ(Game().CurLvlInd(), 1);
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Quilting);
  EXPECT_EQ(Game().gameState, GameState::Playing);
  EXPECT_EQ(Quilting::Of(game::testing::CurrentWorld())->CurSewInd(), 0);
  EXPECT_EQ(game.Node("Quilt/Threads").ChildCount(), 0u) << "a fresh scene";
}

TEST(QuiltScenario, ThePlayedLevelPrintsTheQuiltAndAdvancesTheSavedLevelInAHeadlessRun) {
  app::testing::ScratchDir scratch;
  testing::HeadlessScenario played = testing::RunHeadlessScenario(
      scratch, "quilt_scene.json", "quilt_scenario.txt", kFrames, {kFallen, kPanelShown, kNextLevel});
  ASSERT_TRUE(played.ok);
  const Json& down = played.dumps.at(kFallen);
  const Json& shown = played.dumps.at(kPanelShown);
  const Json& after = played.dumps.at(kNextLevel);

  // After the wrong drop: back on the tray, loose and free to fall.
  const Json& patch1 = NodeAt(down, "Quilt/Patches/Patch1");
  EXPECT_NEAR(patch1["position"][1].get<float>(), 0.0f, 1e-3f);
  EXPECT_NEAR(patch1["position"][2].get<float>(), -4.0f, 1e-3f);
  EXPECT_EQ(FieldsOf(down, "Quilt/Patches/Patch1", "QuiltPiece")["connected"], false);
  EXPECT_EQ(FieldsOf(down, "Quilt/Patches/Patch1", "RigidBody")["isKinematic"], false);

  EXPECT_EQ(shown["prefs"]["LevelNum"], 1);
  EXPECT_EQ(NodeAt(shown, "Canvas/Success")["active"], true);
  EXPECT_EQ(NodeAt(shown, "Quilt/Tray")["active"], false);
  for (const char* patch : {"Quilt/Patches/Patch1", "Quilt/Patches/Patch2"}) {
    EXPECT_EQ(FieldsOf(shown, patch, "QuiltPiece")["connected"], true) << patch;
  }
  EXPECT_EQ(FieldsOf(shown, "Stations/Quilting", "Quilting")["curSewInd"], 2);
  const Json& cloth = FieldsOf(shown, "Jean/Cloth", "SkinnedMeshRenderer");
  ASSERT_TRUE(cloth.contains("material")) << cloth.dump();
  EXPECT_NE(cloth["material"].dump().find("\"_HasSecondary\""), std::string::npos)
      << cloth["material"].dump();
  EXPECT_NE(cloth["material"].dump().find("PrintTarget"), std::string::npos) << cloth["material"].dump();

  EXPECT_EQ(after["prefs"]["LevelNum"], 1);
  const Json& game = FieldsOf(after, "Game", "GameManager");
  EXPECT_EQ(game["curLevel"], "Levels/Level1:LevelDIYHandler");
  EXPECT_EQ(game["curThriftType"], "Quilting");
  EXPECT_NE(app::testing::ReadText(played.dataDir / "prefs.json").find("\"LevelNum\": 1"), std::string::npos)
      << app::testing::ReadText(played.dataDir / "prefs.json");
}

}  // namespace
}  // namespace game
