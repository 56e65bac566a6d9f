// The cutting station on the cutting fixture (see station_test_support.h), played as a finger would.
#include "game/stations/cutting/cutting.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/flow/highlight_colors.h"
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

constexpr float kUntouched = 7.0f;  // a weight no cut writes

// The cutting station with `cutSpeed`, at the start of line 0 with the finger up.
struct AtLineZero {
  // The scene's JSON is edited before the world loads it, so the station starts with this speed.
  explicit AtLineZero(float cutSpeed)
      : game(kCuttingFixture,
             [cutSpeed](SceneJson& scene) { testing::CuttingFields(scene)["cutSpeed"] = cutSpeed; }) {
    testing::ReachCutting(game);
    cutting = Cutting::Of(game::testing::CurrentWorld());
    cloth = &game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth");
    knife = &game.Node("CuttingTools/Knife");
    // This runs after ReachCutting, so a shape that still reads 7 later was not written by the
    // cut. The fixture's own weights start at 0, which could not be told apart from a cut that
    // wrote 0.
    for (int i = 0; i < cloth->BlendShapeCount(); ++i) cloth->SetBlendShapeWeight(i, kUntouched);
  }
  engine::Node& anchor(int i) { return game.Node("CutLines/Line0/A" + std::to_string(i)); }

  // Owns the scene; the three pointers below borrow from it and are filled once the station is at
  // play.
  GameWorld game;
  Cutting* cutting = nullptr;
  engine::SkinnedMeshRenderer* cloth = nullptr;
  engine::Node* knife = nullptr;
};

TEST(CuttingEntry, StartsWithTheDressChoiceAndTheNextStepButtonStartsTheCut) {
  GameWorld game(kCuttingFixture);
  game.Frame();
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Cutting);
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_TRUE(game.Node("DressSelector").ActiveSelf());
  EXPECT_FALSE(game.Node("Jean").ActiveSelf());
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Strip/Header").text, "CHOOSE DRESS");
  EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 3u);
  EXPECT_TRUE(game.Node("Canvas/NextButton").ActiveSelf());

  // Read before the tap, so the check after the camera's half second can show that the knife has
  // not yet set off.
  glm::vec3 restPosition = game.Node("CuttingTools/Knife").Position();
  game.Tap("Canvas/NextButton");
  EXPECT_FALSE(game.Node("DressSelector").ActiveSelf());
  EXPECT_TRUE(game.Node("CuttingTools").ActiveSelf());
  EXPECT_TRUE(game.Node("Jean").ActiveSelf());
  EXPECT_TRUE(game.Node("Cameras/CutCam").ActiveSelf());
  EXPECT_FALSE(game.Node("Cameras/StartCam").ActiveSelf());
  EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
  EXPECT_FALSE(game.Node("Canvas/NextButton").ActiveSelf());
  EXPECT_EQ(Game().gameState, GameState::Transition);

  // Half a second of camera, then half a second of knife move onto the first anchor.
  game.Frames(29);
  testing::ExpectNear(game.Node("CuttingTools/Knife").Position(), restPosition);
  // Playing starts only when the knife has arrived: about 30 frames, half a second at 60 frames a
  // second.
  int frames = FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  EXPECT_NEAR(frames, 30, 1);
  testing::ExpectNear(game.Node("CuttingTools/Knife").Position(), game.Node("CutLines/Line0/A0").Position());
  EXPECT_LT(engine::Angle(game.Node("CuttingTools/Knife").Rotation(), engine::Euler(0, 0, 45)), 0.01f);
}

TEST(CuttingStation, KnifeRidesThePieceOfItsEqualShareOfTheProgress) {
  struct Case {
    float progress;
    int piece;
    float t;
  };
  // 5 anchors: 4 pieces of a quarter each.
  for (Case c : {Case{0.6f, 2, 0.4f}, Case{0.1f, 0, 0.4f}, Case{0.3f, 1, 0.2f}, Case{0.95f, 3, 0.8f}}) {
    SCOPED_TRACE(c.progress);
    // Progress grows by cutSpeed * kDt a frame, so this speed reaches the wanted progress in a
    // single held frame: 0.6 / kDt is 36, and 36 / 60 gives 0.6.
    AtLineZero at(c.progress / kDt);
    at.game.Hold(1);
    EXPECT_NEAR(at.cutting->CutLerpVal(), c.progress, 1e-5f);
    // The progress times the 4 pieces gives the piece and the place on it: 0.6 * 4 = 2.4 is piece
    // 2 at t = 0.4, and 0.95 * 4 = 3.8 is piece 3 at t = 0.8.
    glm::vec3 expected = testing::BezierPoint(at.anchor(c.piece), at.anchor(c.piece + 1), c.t);
    testing::ExpectNear(at.cutting->KnifePt(), expected);
    // KnifePt is the bare point on the curve, while the node is held a fixed offset away from it.
    testing::ExpectNear(at.knife->Position(), expected + testing::kKnifeOffset);
  }
}

TEST(CuttingStation, BlendShapesFillOneAfterAnotherAndLaterOnesAreLeftAlone) {
  struct Case {
    float progress;
    // Each of the 4 shapes takes a quarter of the progress. 0.6 * 4 = 2.4 fills two shapes to 100
    // and the third to 40, and the fourth keeps the seeded value. 0.3 * 4 = 1.2 gives 100 and 20.
    std::vector<float> weights;
  };
  constexpr float U = kUntouched;
  const Case cases[] = {
      {0.6f, {100, 100, 40, U}},
      {0.1f, {40, U, U, U}},
      {0.3f, {100, 20, U, U}},
      {0.95f, {100, 100, 100, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    AtLineZero at(c.progress / kDt);
    at.game.Hold(1);
    std::vector<float> weights = testing::Weights(*at.cloth);
    // Stops the test on a mismatch, since the loop below indexes both vectors by the one size.
    ASSERT_EQ(weights.size(), c.weights.size());
    for (size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(weights[i], c.weights[i], 1e-3f) << "shape " << i;
  }
}

TEST(CuttingStation, TheFrameThatReachesTheEndFinishesTheShapesLeavesTheKnifeAndStartsOneTransition) {
  struct Case {
    // The cases land on 1 in one frame, overshoot it in one (200 / 60 is about 3.33), and reach it
    // in two steps of 0.5.
    float cutSpeed;
    int frames;  // of holding, the last one reaching or passing 1
  };
  for (Case c : {Case{1.0f / kDt, 1}, Case{200.0f, 1}, Case{0.5f / kDt, 2}}) {
    SCOPED_TRACE(c.cutSpeed);
    AtLineZero at(c.cutSpeed);
    // Holds for all but the last frame, which is played on its own below so that the knife can be
    // read just before it. The finger stays down.
    at.game.Hold(c.frames - 1);
    glm::vec3 knifeBefore = at.knife->Position();
    glm::vec3 pointBefore = at.cutting->KnifePt();
    at.game.Frame();
    // Every shape of the line ends fully cut, whatever the frame before left it at (untouched, or part way);
    // the cut leaves the knife alone: its only motion is the move to line 1, which takes its first step at
    // once and its second at the end of the frame.
    EXPECT_EQ(at.cutting->KnifePt(), pointBefore);
    EXPECT_EQ(testing::Weights(*at.cloth), (std::vector<float>{100, 100, 100, 100}));
    glm::vec3 lineOne = at.game.Node("CutLines/Line1/B0").Position();
    // Two steps of kDt out of a move of half a second are 2 * kDt / 0.5 = 4 * kDt of the way,
    // which the curve then eases.
    float eased = Game().popCurve.Evaluate(4.0f * kDt);
    testing::ExpectNear(at.knife->Position(), knifeBefore + (lineOne - knifeBefore) * eased, 1e-5f);
    EXPECT_EQ(Game().gameState, GameState::Transition);
    EXPECT_EQ(at.cutting->curCutInd, 1);
    EXPECT_EQ(at.cutting->CutLerpVal(), 0.0f);
    // Still holding: no second transition while the knife goes to line 1.
    at.game.Frames(10);
    EXPECT_EQ(at.cutting->curCutInd, 1);
    // Ten frames are well inside the knife's move of about 30, so the state must still be
    // Transition.
    EXPECT_EQ(Game().gameState, GameState::Transition);
  }
}

TEST(CuttingStation, CutSpeedSetsTheSecondsOfHoldingWhateverTheLengthOfTheLine) {
  struct Case {
    float cutSpeed;
    // Scaling the parent of the lines by 3 makes the path longer, yet the expected frames stay at
    // 120: 1 / 0.5 is 2 seconds, whatever the distance.
    float stretch;  // scale of the cut lines
    int frames;
  };
  for (Case c : {Case{0.5f, 1.0f, 120}, Case{0.5f, 3.0f, 120}, Case{2.0f, 1.0f, 30}}) {
    SCOPED_TRACE(::testing::Message() << c.cutSpeed << " x" << c.stretch);
    GameWorld game(kCuttingFixture, [c](SceneJson& scene) {
      testing::CuttingFields(scene)["cutSpeed"] = c.cutSpeed;
      (*testing::FindNodeJson(scene, "CutLines"))["scale"] = c.stretch;
    });
    testing::ReachCutting(game);
    game.world.Input().QueuePointerDown({540.0f, 1100.0f});
    int frames = FramesUntil(game, [] { return Cutting::Of(game::testing::CurrentWorld())->curCutInd == 1; });
    // One frame of slack, as adding up many small float steps may reach 1 a frame early or late.
    EXPECT_NEAR(frames, c.frames, 1);
  }
}

TEST(CuttingStation, ReleasingStopsTheCutAndHoldingAgainGoesOnNeverBackwards) {
  AtLineZero at(1.0f);
  std::vector<float> progress;
  std::vector<std::vector<float>> weights;
  auto note = [&] {
    progress.push_back(at.cutting->CutLerpVal());
    weights.push_back(testing::Weights(*at.cloth));
  };
  at.game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  // Each frame is noted after it is played, so the first entry already holds one step of cutting.
  for (int i = 0; i < 20; ++i) at.game.Frame(), note();
  glm::vec3 stopped = at.knife->Position();
  at.game.Release();
  for (int i = 0; i < 30; ++i) at.game.Frame(), note();
  // Zero tolerance: after the release the knife must not drift at all.
  testing::ExpectNear(at.knife->Position(), stopped, 0.0f);
  EXPECT_NEAR(progress.back(), 20 * kDt, 1e-5f);
  // A different spot on the screen from the first press: the cut resumes from where it stopped,
  // not from where the finger lands.
  at.game.world.Input().QueuePointerDown({300.0f, 700.0f});
  for (int i = 0; i < 10; ++i) at.game.Frame(), note();
  // 60 frames have been played but only the 30 held ones count, so the progress is 0.5.
  EXPECT_NEAR(progress.back(), 30 * kDt, 1e-5f);
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GE(progress[i], progress[i - 1]);
    for (size_t s = 0; s < weights[i].size(); ++s) {
      // The first write to a shape may be lower than the seeded 7 without being a step back. Frame
      // 16 has a progress of 16 / 60, which times 4 is about 1.067, so shape 1 goes from 7 to
      // about 6.7. Only values the cut itself wrote are compared.
      if (weights[i - 1][s] != kUntouched) {
        EXPECT_GE(weights[i][s], weights[i - 1][s]);
      }
    }
  }
}

TEST(CuttingStation, HoldingThroughTheMoveBetweenLinesWaitsForPlayingWithoutANewPress) {
  AtLineZero at(2.0f);
  at.game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  FramesUntil(at.game, [&] { return at.cutting->curCutInd == 1; });
  int transition = 0;
  // The limit of 100 frames ends the loop if Playing never comes; the count check below then
  // fails.
  while (Game().gameState != GameState::Playing && transition < 100) {
    EXPECT_EQ(at.cutting->CutLerpVal(), 0.0f);
    at.game.Frame();
    ++transition;
  }
  EXPECT_NEAR(transition, 30, 1);  // the knife's half-second move to line 1
  EXPECT_EQ(at.cutting->CutLerpVal(), 0.0f);
  // The frame that brings Playing back does not cut yet. The next one takes the first step, 2 *
  // kDt, with the finger never lifted.
  at.game.Frame();
  EXPECT_NEAR(at.cutting->CutLerpVal(), 2.0f * kDt, 1e-6f);
}

TEST(CuttingStation, HoldingDuringTheDressChoiceDoesNothing) {
  GameWorld game(kCuttingFixture);
  game.Frame();
  glm::vec3 knife = game.Node("CuttingTools/Knife").Position();
  auto& cloth = game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth");
  game.Hold(90);
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->CutLerpVal(), 0.0f);
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->curCutInd, 0);
  testing::ExpectNear(game.Node("CuttingTools/Knife").Position(), knife, 0.0f);
  // The weights are the scene's own zeros here, as this test does not go through AtLineZero and
  // its seeding.
  EXPECT_EQ(testing::Weights(cloth), (std::vector<float>{0, 0, 0, 0}));
}

TEST(CuttingStation, ALineWithoutBlendShapesOnlyMovesTheKnife) {
  AtLineZero at(1.0f / (20 * kDt));  // 20 frames a line
  at.game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  FramesUntil(at.game, [&] { return at.cutting->curCutInd == 1 && Game().gameState == GameState::Playing; });
  std::vector<float> weights = testing::Weights(*at.cloth);
  at.game.Frames(10);
  EXPECT_EQ(testing::Weights(*at.cloth), weights);
  // Ten of the line's 20 frames are a progress of 0.5, the middle of the curve between B0 and B1.
  glm::vec3 expected =
      testing::BezierPoint(at.game.Node("CutLines/Line1/B0"), at.game.Node("CutLines/Line1/B1"), 0.5f);
  testing::ExpectNear(at.knife->Position(), expected + testing::kKnifeOffset, 1e-3f);
}

TEST(CuttingStation, AfterTheLastLineTheKnifeRestsAndTheGameMovesOn) {
  AtLineZero at(1.0f / (10 * kDt));
  at.game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  // The index counts finished lines, so 2 is one past the last line. The step is still Cutting at
  // that point, and changes to Peeling only after the knife's half second back to rest.
  FramesUntil(at.game, [&] { return at.cutting->curCutInd == 2; });
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Cutting);
  int frames = FramesUntil(at.game, [] { return Game().curThriftType == ThriftTypes::Peeling; });
  EXPECT_NEAR(frames, 30, 1);
  testing::ExpectNear(at.knife->Position(), glm::vec3(2, 0, 0), 0.0f);
  EXPECT_EQ(at.knife->Rotation(), engine::Euler(0, 0, 0));
  EXPECT_EQ(Game().CurDIYInd(), 1);
}

TEST(CuttingStation, TheProgressBarAdvancesTwiceForCuttingAndOnceForPeeling) {
  GameWorld game(kCuttingFixture, [](SceneJson& scene) {
    // At 6 a second a line takes about 10 frames, which keeps the whole level well within the
    // loop's limit below.
    testing::CuttingFields(scene)["cutSpeed"] = 6;
    testing::PeelingFields(scene)["cutSpeed"] = 6;
  });
  std::vector<std::pair<int, ThriftTypes>> advances;  // the bar's position, and the step then
  auto& bar = game.Get<LevelProgressBar>("Canvas/Progress");
  // No bar position is -1 in the expected list, so the first call to watch records the position it
  // finds.
  int last = -1;
  auto watch = [&] {
    // Records only changes, together with the step in play when the change is seen; calling it
    // after every frame keeps that pairing exact.
    if (bar.ProgressInd() != last) advances.emplace_back(last = bar.ProgressInd(), Game().curThriftType);
  };
  game.Frame();
  watch();
  // The markers were there before the cutting station's entry advanced the bar.
  ASSERT_EQ(bar.Markers().size(), 3u);
  EXPECT_EQ(bar.Markers()[0]->GetComponent<engine::Image>()->color, kHighlightSelected);
  game.Tap("Canvas/NextButton");
  watch();
  game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  // The LevelNum key appears in the saved preferences when the level completes. The limit of 600
  // frames stops a level that never does.
  for (int i = 0; i < 600 && !game.world.Prefs().HasKey("LevelNum"); ++i) game.Frame(), watch();
  using Kind = ThriftTypes;
  // Comparing the whole list also catches an extra, missing or misplaced advance, which a check of
  // the last position would miss.
  EXPECT_EQ(advances,
            (std::vector<std::pair<int, Kind>>{{0, Kind::Cutting}, {1, Kind::Cutting}, {2, Kind::Peeling}}));
  EXPECT_FALSE(game.Node("Canvas/Progress/Markers").ActiveSelf());
}

}  // namespace
}  // namespace game
