// The peeling station on the cutting fixture (see station_test_support.h).
#include "game/stations/cutting/peeling.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "game/flow/level_progress_bar.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::FramesUntil;
using testing::Game;
using testing::GameWorld;
using testing::kCuttingFixture;
using testing::kDt;
using testing::SceneJson;

// Both stations sit in the same scene, so each type's lookup has to return its own component. The
// checks compare addresses, and a lookup that returned the other station would fail.
TEST(PeelingStation, KeepsItsOwnInstanceAndLeavesTheCuttingStationsAlone) {
  GameWorld game(kCuttingFixture);
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld()), &game.Get<Cutting>("Stations/Cutting"));
  EXPECT_EQ(Peeling::Of(game::testing::CurrentWorld()), &game.Get<Peeling>("Stations/Peeling"));
}

TEST(PeelingStation, EntersStraightThroughStartLevelWithoutTheCuttingProps) {
  GameWorld game(kCuttingFixture, [](SceneJson& scene) { testing::SetLevelZero(scene, {"Peeling"}); });
  // A single frame is enough for the entry to begin: the camera has already switched and the props
  // are hidden, while play waits in Transition.
  game.Frame();
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Peeling);
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_EQ(game.Get<LevelProgressBar>("Canvas/Progress").ProgressInd(), 0);
  EXPECT_TRUE(game.Node("Cameras/PeelCam").ActiveSelf());
  EXPECT_FALSE(game.Node("Cameras/StartCam").ActiveSelf());
  EXPECT_FALSE(game.Node("CuttingTools").ActiveSelf());
  EXPECT_FALSE(game.Node("DressSelector").ActiveSelf());
  EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
  EXPECT_TRUE(game.Node("Jean").ActiveSelf());

  int frames = FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  // The entry takes about one second, 60 frames at 1/60 s. The frame played above already counts,
  // which leaves 59.
  EXPECT_NEAR(frames, 59, 1);
  testing::ExpectNear(game.Node("PeelTool").Position(), game.Node("PeelLines/P0").Position());
  EXPECT_LT(engine::Angle(game.Node("PeelTool").Rotation(), engine::Euler(0, 0, -30)), 0.01f);
}

TEST(PeelingStation, TheFinishedPieceMovesOneUnitBackAlongItsOwnAxisKeepingItsShapes) {
  struct Case {
    glm::vec3 localPosition;
    glm::vec3 rotation;  // Euler degrees
    float scale;
    glm::vec3 target;  // world; the piece's parent sits at the origin
  };
  // The target is the local position plus the point one unit back in the piece's own space, scaled
  // and rotated. In the last row, (1, 0, -1) doubles to (2, 0, -2), the 90° turn about y makes it
  // (-2, 0, -2), and adding (1, 0, 0) gives (-1, 0, -2).
  const Case cases[] = {
      // At its parent's origin: one unit along its own -z, times its scale.
      {{0, 0, 0}, {0, 0, 0}, 1, {0, 0, -1}},
      {{0, 0, 0}, {0, 90, 0}, 2, {-2, 0, 0}},
      // Away from it: the local position too goes through the piece's own rotation and scale.
      {{0.2f, -0.3f, 0}, {0, 0, 0}, 1, {0.4f, -0.6f, -1}},
      {{1, 0, 0}, {0, 90, 0}, 2, {-1, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.localPosition.x << " " << c.rotation.y << " x" << c.scale);
    GameWorld game(kCuttingFixture, [&c](SceneJson& scene) {
      testing::SetLevelZero(scene, {"Peeling"});
      // Progress grows by cutSpeed × dt in a held frame, so this value adds 0.5 each time and the
      // line ends at 1.
      testing::PeelingFields(scene)["cutSpeed"] = 0.5f / kDt;  // two frames of holding
      SceneJson& patch = *testing::FindNodeJson(scene, "Patch");
      patch["position"] = {c.localPosition.x, c.localPosition.y, c.localPosition.z};
      patch["rotation"] = {c.rotation.x, c.rotation.y, c.rotation.z};
      patch["scale"] = c.scale;
    });
    FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
    engine::Node& patch = game.Node("Jean/Patch");
    auto& mesh = game.Get<engine::SkinnedMeshRenderer>("Jean/Patch");
    // Taken before the peel, so the check after the move shows that the piece slid without
    // turning.
    glm::quat rotation = patch.Rotation();
    game.Hold(2);
    std::vector<float> peeled = testing::Weights(mesh);
    // Both of the line's shapes end fully peeled, the second one in the frame that ends the line.
    EXPECT_EQ(peeled, (std::vector<float>{100, 100}));
    EXPECT_EQ(Game().gameState, GameState::Transition);
    // One second of the piece's move, then the tool's half second to rest and the hand-back.
    int frames = FramesUntil(game, [&] { return game.world.Prefs().HasKey("LevelNum"); });
    // 60 frames for the piece plus 30 for the tool. The saved LevelNum marks the end of the level
    // and stops the count.
    EXPECT_NEAR(frames, 90, 2);
    testing::ExpectNear(patch.Position(), c.target);
    EXPECT_LT(engine::Angle(patch.Rotation(), rotation), 0.01f);
    EXPECT_TRUE(patch.ActiveSelf());
    EXPECT_EQ(testing::Weights(mesh), peeled);
  }
}

TEST(PeelingStation, ThePieceMovesBeforeTheTool) {
  GameWorld game(kCuttingFixture, [](SceneJson& scene) {
    testing::SetLevelZero(scene, {"Peeling"});
    // One held frame adds a full 1, so Hold(1) below ends the line and starts the piece's move.
    testing::PeelingFields(scene)["cutSpeed"] = 1.0f / kDt;
  });
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  glm::vec3 tool = game.Node("PeelTool").Position();
  game.Hold(1);
  game.Release();
  // Still inside the piece's 60 frames, so the tool must not have moved at all, hence the zero
  // tolerance. Three more frames make 61, just past the handover to the tool.
  game.Frames(58);
  testing::ExpectNear(game.Node("PeelTool").Position(), tool, 0.0f);
  game.Frames(3);
  EXPECT_GT(glm::distance(game.Node("PeelTool").Position(), tool), 0.0f);
  FramesUntil(game, [&] { return game.world.Prefs().HasKey("LevelNum"); });
  testing::ExpectNear(game.Node("PeelTool").Position(), glm::vec3(-2, 0, 0), 0.0f);
}

TEST(PeelingStation, EachStationIdlesDuringTheOthersStep) {
  GameWorld game(kCuttingFixture, [](SceneJson& scene) {
    testing::CuttingFields(scene)["cutSpeed"] = 3;
    // At speed 3 a frame adds 0.05, so ten frames bring the peel to about 0.5. It is then clearly
    // under way but not finished, which matters because a finished station's value reads 0 again.
    testing::PeelingFields(scene)["cutSpeed"] = 3;
  });
  Cutting& cutting = game.Get<Cutting>("Stations/Cutting");
  Peeling& peeling = game.Get<Peeling>("Stations/Peeling");
  auto& cloth = game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth");
  auto& patch = game.Get<engine::SkinnedMeshRenderer>("Jean/Patch");
  glm::vec3 peelTool = game.Node("PeelTool").Position();
  testing::ReachCutting(game);

  // The finger is not released afterwards: the same press finishes the cutting and later drives
  // the peeling, which gets no Hold of its own.
  game.Hold(10);  // cutting, while the peeling station's own data stays still
  EXPECT_GT(cutting.CutLerpVal(), 0.0f);
  EXPECT_EQ(peeling.CutLerpVal(), 0.0f);
  EXPECT_EQ(peeling.curCutInd, 0);
  testing::ExpectNear(game.Node("PeelTool").Position(), peelTool, 0.0f);
  EXPECT_EQ(testing::Weights(patch), (std::vector<float>{0, 0}));

  FramesUntil(game, [] { return Game().curThriftType == ThriftTypes::Peeling; });
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  // Recorded only once peeling is at play, when the cutting station's closing moves are over, so a
  // later difference could only come from the peeling step.
  std::vector<float> cut = testing::Weights(cloth);
  glm::vec3 knife = game.Node("CuttingTools/Knife").Position();
  game.Frames(10);  // peeling, while the cutting station, done, stays at rest
  EXPECT_GT(peeling.CutLerpVal(), 0.0f);
  EXPECT_EQ(cutting.CutLerpVal(), 0.0f);
  // The finished station keeps its index at 2 and does not start over, even though the finger is
  // still down.
  EXPECT_EQ(cutting.curCutInd, 2);
  testing::ExpectNear(game.Node("CuttingTools/Knife").Position(), knife, 0.0f);
  EXPECT_EQ(testing::Weights(cloth), cut);
}

}  // namespace
}  // namespace game
