// The game manager on the flow fixture (tests/fixtures/game/flow_scene.json): three levels whose steps no
// station of the fixture plays, so the tests stand in for the stations and call UpdateLevel themselves.
//   Level0: Cutting, Tufting (4 markers)   Level1: QuiltingAlign (2)   Level2: Peeling, Accessories, Quilting
//   (3)
#include "game/flow/game_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/audio/audio.h"
#include "engine/render/render_target.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/panel_group.h"
#include "game/audio/game_sound_bank.h"
#include "game/flow/publishing_sdk.h"
#include "game/ui/success_praise.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_world.h"
#include "tests/support/log_expect.h"

namespace game {
namespace {

using testing::GameWorld;
using testing::SceneJson;

constexpr const char* kFixture = "flow_scene.json";

// Keeps only the first `count` levels of the fixture.
auto KeepLevels(size_t count) {
  return [count](SceneJson& scene) {
    SceneJson& levels = testing::ComponentFields(scene, "Game", "GameManager")["levels"];
    levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(count), levels.end());
  };
}

GameManager& Manager() {
  return *GameManager::Of(game::testing::CurrentWorld());
}

TEST(GameManagerStart, FirstLaunchPlaysLevelZero) {
  GameWorld game(kFixture);
  ASSERT_TRUE(GameManager::Of(game::testing::CurrentWorld()));
  EXPECT_EQ(Manager().CurLvlInd(), 0);
  EXPECT_EQ(Manager().CurLevel(), game.world.Find("Levels/Level0")->GetComponent<LevelDIYHandler>());
  EXPECT_EQ(Manager().CurDIYInd(), 0);
  EXPECT_EQ(Manager().gameState, GameState::Transition);

  // The first frame loads step 0 and shows the bar.
  EXPECT_FALSE(game.Node("Canvas/Progress/Markers").ActiveSelf());
  game.Frame();
  EXPECT_EQ(Manager().curThriftType, ThriftTypes::Cutting);
  EXPECT_TRUE(game.Node("Canvas/Progress/Markers").ActiveSelf());
}

// The set-up call is made at every load of the game scene; the SDK is set up once a run, quietly: the one
// line about it is a debug line, which a normal run does not print.
TEST(GameManagerStart, SetsUpThePublishingSdkOncePerRunAtTheDebugLevel) {
  auto sdkLines = [](engine::LogLevel atLeast) {
    int count = 0;
    for (const engine::LogLine& line : engine::Log::Lines())
      count += line.level >= atLeast && line.text.find("publishing SDK") != std::string::npos;
    return count;
  };
  { GameWorld first(kFixture); }
  EXPECT_TRUE(PublishingSdk::IsSetUp());
  EXPECT_LE(sdkLines(engine::LogLevel::Debug), 1) << "at most the first load of the run says so";
  EXPECT_EQ(sdkLines(engine::LogLevel::Info), 0);
  engine::Log::Clear();
  GameWorld again(kFixture);
  again.Frame();
  EXPECT_EQ(sdkLines(engine::LogLevel::Debug), 0) << engine::testing::LoggedText();
}

TEST(GameManagerStart, PlaysTheStoredLevel) {
  GameWorld game(kFixture, {}, /*storedLevel=*/2);
  EXPECT_EQ(Manager().CurLvlInd(), 2);
  EXPECT_EQ(Manager().CurLevel(), game.world.Find("Levels/Level2")->GetComponent<LevelDIYHandler>());
  game.Frame();
  EXPECT_EQ(Manager().curThriftType, ThriftTypes::Peeling);
}

TEST(GameManagerStart, StoredLevelOutOfRangePlaysLevelZeroWithOneLogLine) {
  for (int stored : {3, 7, -1}) {
    SCOPED_TRACE(stored);
    engine::Log::Clear();
    engine::testing::ExpectLog(engine::LogLevel::Warning, "LevelNum " + std::to_string(stored));
    GameWorld game(kFixture, {}, stored);
    EXPECT_EQ(Manager().CurLvlInd(), 0);
    EXPECT_EQ(Manager().CurLevel(), game.world.Find("Levels/Level0")->GetComponent<LevelDIYHandler>());
    game.Frames(2);
    int lines = 0;
    for (const engine::LogLine& line : engine::Log::Lines()) lines += line.level >= engine::LogLevel::Warning;
    EXPECT_EQ(lines, 1);
    // Nothing is written back until the level is finished.
    EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), stored);
  }
}

TEST(GameManagerSteps, GetLevelCountSumsTheMarkersOfEachStep) {
  struct Case {
    int level;
    int32_t markers;
  };
  for (Case c : {Case{0, 4}, Case{1, 2}, Case{2, 3}}) {
    GameWorld game(kFixture, {}, c.level);
    EXPECT_EQ(Manager().GetLevelCount(), c.markers) << "level " << c.level;
    game.Frame();
    EXPECT_EQ(game.Node("Canvas/Progress/Markers").ChildCount(), static_cast<size_t>(c.markers));
  }
}

TEST(GameManagerSteps, AStepOfAnUnknownKindHasNoMarkersAndStartsNothing) {
  GameWorld game(kFixture, {}, /*storedLevel=*/1);
  // Before the first frame, so the bar is built from the changed level.
  Manager().CurLevel()->dIYDatas[0]->thriftTypes = static_cast<ThriftTypes>(42);
  Manager().curThriftType = ThriftTypes::Quilting;
  EXPECT_EQ(Manager().GetLevelCount(), 0);
  game.Frame();
  EXPECT_EQ(game.Node("Canvas/Progress/Markers").ChildCount(), 0u);
  EXPECT_EQ(Manager().curThriftType, ThriftTypes::Quilting);
}

TEST(GameManagerSteps, UpdateLevelWalksTheStepsInOrder) {
  GameWorld game(kFixture, {}, /*storedLevel=*/2);
  game.Frame();
  std::vector<ThriftTypes> kinds{Manager().curThriftType};
  for (int step = 1; step < 3; ++step) {
    Manager().UpdateLevel();
    EXPECT_EQ(Manager().CurDIYInd(), step);
    kinds.push_back(Manager().curThriftType);
    game.Frame();
  }
  EXPECT_EQ(kinds, (std::vector{ThriftTypes::Peeling, ThriftTypes::Accessories, ThriftTypes::Quilting}));
  EXPECT_TRUE(game.Node("Canvas/Progress/Markers").ActiveSelf());
  // Only the completion stores an index.
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 2);
}

TEST(GameManagerCompletion, SavesTheNextLevelWrappingAfterTheLast) {
  struct Case {
    size_t levels;
    int played;
    int stored;
  };
  // The last of three wraps to 0; a single level repeats.
  for (Case c : {Case{3, 0, 1}, Case{3, 2, 0}, Case{1, 0, 0}}) {
    GameWorld game(kFixture, KeepLevels(c.levels), c.played);
    game.Frame();
    while (Manager().CurDIYInd() + 1 < static_cast<int>(Manager().CurLevel()->dIYDatas.size())) {
      Manager().UpdateLevel();
    }
    Manager().UpdateLevel();
    EXPECT_EQ(game.world.Prefs().GetInt("LevelNum", -1), c.stored)
        << c.levels << " levels, played " << c.played;
    EXPECT_EQ(Manager().CurLvlInd(), c.stored);
  }
}

// The completion as the player sees it, frame by frame, after the last step of Level1 ends between frames.
TEST(GameManagerCompletion, BarHidesAtOncePoseOneSecondLaterPanelFadesInAfterTwo) {
  GameWorld game(kFixture, {}, /*storedLevel=*/1);
  game.Frames(3);
  auto& animator = game.Get<engine::Animator>("Girl");
  auto& confetti = game.Get<engine::ParticleEffect>("Confetti");
  auto& panel = game.Get<engine::PanelGroup>("Canvas/Success");
  engine::Node& startCam = game.Node("Cameras/StartCam");
  engine::Node& finalCam = game.Node("Cameras/FinalCam");

  // The last step ends (UpdateLevel runs LevelCompleted(false): the flag changes nothing).
  Manager().UpdateLevel();
  // In the same frame: the bar is hidden, the next index stored, the final camera on.
  EXPECT_FALSE(game.Node("Canvas/Progress/Markers").ActiveSelf());
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 2);
  EXPECT_TRUE(finalCam.ActiveSelf());
  EXPECT_FALSE(startCam.ActiveSelf());
  EXPECT_EQ(Manager().curCam.Get(), &finalCam);

  game.Frames(59);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_FALSE(confetti.IsPlaying());
  game.Frame();  // one second after the last step
  EXPECT_EQ(animator.CurrentStateName(), "Pose");
  EXPECT_TRUE(confetti.IsPlaying());
  EXPECT_FALSE(panel.GetNode()->ActiveSelf());

  game.Frames(59);
  EXPECT_FALSE(panel.GetNode()->ActiveSelf());
  game.Frame();  // two seconds after: the fade starts with a step at once and one at the end of the frame
  EXPECT_TRUE(panel.GetNode()->ActiveSelf());
  EXPECT_NEAR(panel.alpha, Manager().popCurve.Evaluate(4.0f * testing::kDt), 1e-5f);
  game.Frames(27);
  EXPECT_LT(panel.alpha, 1.0f);
  game.Frame();  // 30 steps of 2 dt: half a second of fading
  EXPECT_FLOAT_EQ(panel.alpha, 1.0f);
  EXPECT_TRUE(panel.GetNode()->ActiveSelf());
}

// The end of every step sparkles just before the camera of that step, with its cue: the steps within the
// level and the last, which leads to the completion.
TEST(GameManagerSteps, EachStepEndsWithASparkleBeforeItsCameraAndACue) {
  GameWorld game(kFixture, {}, /*storedLevel=*/2);
  game.Frame();
  auto& sparkle = game.Get<engine::ParticleEffect>("Sparkle");
  const engine::Node& cam = game.Node("Cameras/StartCam");
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const size_t cuesBefore = engine::AudioOf(game.world).History().size();
    Manager().UpdateLevel();
    EXPECT_TRUE(sparkle.IsPlaying());
    const glm::vec3 ahead = sparkle.GetNode()->Position() - cam.Position();
    EXPECT_NEAR(glm::dot(ahead, cam.Forward()), 0.9f, 1e-4f) << "just before the camera";
    EXPECT_GT(glm::dot(ahead, cam.Up()), 0.0f) << "over the middle of the picture";
    const auto& cues = engine::AudioOf(game.world).History();
    ASSERT_GT(cues.size(), cuesBefore);
    EXPECT_EQ(cues[cuesBefore].sound, GameSoundBank::kStepDone);
    game.Frames(40);  // the sparkle has gone
    EXPECT_FALSE(sparkle.IsPlaying());
  }
}

// The completion puts the tools away at once, throws every burst with the confetti at the pose, and shows
// the panel's words for what the level made; the last level throws them all again 1.2 s later and has words
// and a button caption of its own.
TEST(GameManagerCompletion, ThePoseIsClearOfToolsAndTheLastLevelHasItsOwnMoment) {
  struct Case {
    int level;
    const char* title;
    const char* subtitle;
    const char* caption;
    bool again;
  };
  for (Case c : {Case{0, "FLUFFY CUT!", "A cut, tufted", "NEXT LEVEL", false},
                 Case{1, "SEW CUTE!", "A quilt", "NEXT LEVEL", false},
                 Case{2, "ALL DONE!", "Every look made", "PLAY AGAIN", true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GameWorld game(kFixture, {}, c.level);
    game.Frame();
    auto& confetti = game.Get<engine::ParticleEffect>("Confetti");
    auto& side = game.Get<engine::ParticleEffect>("Confetti/Side");
    while (Manager().CurDIYInd() + 1 < static_cast<int>(Manager().CurLevel()->dIYDatas.size())) {
      Manager().UpdateLevel();
    }
    Manager().UpdateLevel();
    EXPECT_FALSE(game.Node("Tools").ActiveSelf()) << "put away before the pose";
    game.Frames(60);
    EXPECT_EQ(confetti.AliveCount(), 20u);
    EXPECT_EQ(side.AliveCount(), 10u);
    game.Frames(61);  // the panel opens, and shows its words from its first frame
    EXPECT_EQ(game.Get<engine::Label>("Canvas/Success/Title").text, c.title);
    EXPECT_EQ(game.Get<engine::Label>("Canvas/Success/Subtitle").text, c.subtitle);
    EXPECT_EQ(game.Get<engine::Label>("Canvas/Success/NextLevel/Caption").text, c.caption);
    game.Frames(14);  // 1.2 s after the pose, the first bursts still falling
    EXPECT_EQ(side.AliveCount(), c.again ? 20u : 10u);
  }
}

// The final camera does not cut to its place: it starts where the reveal starts and moves to its own place
// on the ease curve (a second at the fixture's speed), before the panel opens.
TEST(GameManagerCompletion, TheFinalCameraMovesFromTheRevealsStartToItsPlace) {
  GameWorld game(kFixture, {}, /*storedLevel=*/1);
  game.Frames(3);
  engine::Node& finalCam = game.Node("Cameras/FinalCam");
  const glm::vec3 place = finalCam.Position();
  const glm::quat turn = finalCam.Rotation();
  const engine::Node& from = game.Node("Cameras/RevealFrom");
  Manager().UpdateLevel();
  EXPECT_EQ(Manager().curCam.Get(), &finalCam);
  EXPECT_LT(glm::distance(finalCam.Position(), from.Position()), 0.01f);  // the move's first step taken
  game.Frames(30);                                                        // half way: between the two
  EXPECT_GT(glm::distance(finalCam.Position(), from.Position()), 0.1f);
  EXPECT_GT(glm::distance(finalCam.Position(), place), 0.1f);
  game.Frames(31);  // the move is over: the final camera where the scene has it
  EXPECT_LT(glm::distance(finalCam.Position(), place), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(finalCam.Rotation(), turn)), 1.0f - 1e-6f);
}

TEST(GameManagerCompletion, NextReloadsTheSceneAndTheNewManagerPlaysTheStoredLevel) {
  // The success button works while the panel is still fading in, and after.
  for (int fadeFrames : {3, 40}) {
    GameWorld game(kFixture, {}, /*storedLevel=*/1);
    game.Frame();
    Manager().UpdateLevel();
    game.Frames(120 + fadeFrames);
    engine::ObjectId finished = GameManager::Handle(game::testing::CurrentWorld()).Id();
    game.Tap("Canvas/Success/NextLevel");
    // The reload happens at the end of the frame of the click.
    ASSERT_TRUE(GameManager::Of(game::testing::CurrentWorld()));
    EXPECT_NE(GameManager::Handle(game::testing::CurrentWorld()).Id(), finished);
    EXPECT_EQ(Manager().CurLvlInd(), 2);
    EXPECT_EQ(Manager().CurLevel(), game.world.Find("Levels/Level2")->GetComponent<LevelDIYHandler>());
    EXPECT_EQ(Manager().CurDIYInd(), 0);
    EXPECT_FALSE(game.Node("Canvas/Success").ActiveSelf());
    game.Frame();
    EXPECT_EQ(Manager().curThriftType, ThriftTypes::Peeling);
    EXPECT_TRUE(game.Node("Canvas/Progress/Markers").ActiveSelf());
  }
}

// The testers' "next level" key skips whatever step is playing: the stored level moves on (wrapping after the
// last) and the scene comes back with that level at its first step.
TEST(GameManagerCompletion, SkipToNextLevelPlaysTheNextLevelFromItsFirstStepAndWraps) {
  GameWorld game(kFixture, {}, /*storedLevel=*/1);
  for (int expected : {2, 0}) {
    SCOPED_TRACE(expected);
    game.Frames(2);
    engine::ObjectId skipped = GameManager::Handle(game::testing::CurrentWorld()).Id();
    Manager().SkipToNextLevel();
    game.Frame();  // the reload happens at the end of the frame
    ASSERT_TRUE(GameManager::Of(game::testing::CurrentWorld()));
    EXPECT_NE(GameManager::Handle(game::testing::CurrentWorld()).Id(), skipped);
    EXPECT_EQ(Manager().CurLvlInd(), expected);
    EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), expected);
    EXPECT_EQ(Manager().CurDIYInd(), 0);
  }
}

TEST(GameManagerProps, ToggleCamLeavesOnlyTheGivenCameraActive) {
  struct Case {
    const char* cam;
    bool startActive;
    bool finalActive;
  };
  // Toggling to the current camera keeps it on.
  for (Case c : {Case{"Cameras/FinalCam", false, true}, Case{"Cameras/StartCam", true, false}}) {
    GameWorld game(kFixture);
    game.Frame();
    Manager().ToggleCam(game.world.Find(c.cam));
    EXPECT_EQ(game.Node("Cameras/StartCam").ActiveSelf(), c.startActive) << c.cam;
    EXPECT_EQ(game.Node("Cameras/FinalCam").ActiveSelf(), c.finalActive) << c.cam;
    EXPECT_EQ(Manager().curCam.Get(), game.world.Find(c.cam));
  }
}

TEST(GameManagerProps, TogglePantSwapsTheIntactAndTornGarment) {
  GameWorld game(kFixture);
  for (bool torn : {true, false, true}) {
    Manager().TogglePant(torn);
    EXPECT_EQ(game.Node("Girl/Pant").ActiveSelf(), !torn);
    EXPECT_EQ(game.Node("Girl/TornPant").ActiveSelf(), torn);
  }
}

TEST(GameManagerProps, SnapPrintCamCopiesThePrintCamerasImageAt1024Square) {
  GameWorld game(kFixture);
  std::shared_ptr<engine::RenderTarget> print = Manager().printClothCam->targetTexture;
  ASSERT_TRUE(print);
  print->Fill(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  std::shared_ptr<engine::Texture> snap = Manager().SnapPrintCam();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->Width(), 1024);
  EXPECT_EQ(snap->Height(), 1024);
  for (glm::ivec2 at : {glm::ivec2(0, 0), glm::ivec2(512, 700), glm::ivec2(1023, 1023)}) {
    engine::Color pixel = snap->GetPixel(at.x, at.y);
    EXPECT_NEAR(pixel.r, 0.2f, 0.01f);
    EXPECT_NEAR(pixel.g, 0.4f, 0.01f);
    EXPECT_NEAR(pixel.b, 0.6f, 0.01f);
  }
  EXPECT_NE(snap, print);
}

// A step whose station never hands it back (here: the fixture has none) is said once, with the step, after
// kStuckSeconds in Transition; a player on a step (Playing) is never a stall.
TEST(GameManagerStall, AStepHeldInTransitionIsSaidOnceNamingTheStep) {
  GameWorld game(kFixture);
  const int stall = static_cast<int>(GameManager::kStuckSeconds * 60.0);
  game.Frames(stall - 60);
  EXPECT_EQ(engine::testing::LoggedText().find("has waited"), std::string::npos) << "not yet";
  engine::testing::ExpectLog(
      engine::LogLevel::Error,
      "GameManager: level 0, step 0 (Cutting) has waited 60 s in Transition: its station "
      "(Cutting) has not handed the step back; the level cannot go on");
  game.Frames(2 * 60);
  const std::string once = engine::testing::LoggedText();
  game.Frames(stall);
  EXPECT_EQ(engine::testing::LoggedText(), once) << "said once";

  Manager().gameState = GameState::Playing;
  game.Frames(stall + 60);
  EXPECT_EQ(engine::testing::LoggedText(), once) << "a step at play waits for the player, not a stall";
}

}  // namespace
}  // namespace game
