// The first-time hints on the cutting fixture, with a hint layer added to its canvas and hints on the cutting
// station: the dress choice's, the next-step button's after a pick, and the knife's once it may cut. Each
// shows the first time, after its delay, is remembered in the saved values, goes at the player's press (or
// hold), keeps its hand and bubble off the tool, and is not shown again once seen. The faint guide lies on
// the cut line until the knife starts along it.
#include "game/ui/hint_layer.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "engine/ui/screen_point.h"
#include "engine/ui/ui_rect.h"
#include "game/fx/curve_geometry.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::FramesUntil;
using testing::Game;
using testing::GameWorld;
using testing::kCuttingFixture;
using testing::SceneJson;

constexpr int kDelayFrames = 24;  // the layer's 0.35 s, and a little more

SceneJson Rect(SceneJson fields) {
  return {{"type", "UiRect"}, {"fields", std::move(fields)}};
}

void AddHints(SceneJson& scene) {
  SceneJson layer = {{"name", "Hints"},
                     {"components",
                      {Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                       {{"type", "HintLayer"},
                        {"fields",
                         {{"bubble", "Canvas/Hints/Bubble"},
                          {"bubbleText", "Canvas/Hints/Bubble/Text"},
                          {"hand", "Canvas/Hints/Hand"}}}}}},
                     {"children",
                      {{{"name", "Bubble"},
                        {"active", false},
                        {"components",
                         {Rect({{"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}, {"sizeDelta", {700, 110}}}),
                          {{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}},
                        {"children",
                         {{{"name", "Text"},
                           {"components",
                            {Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                             {{"type", "Label"}, {"fields", {{"text", ""}}}}}}}}}},
                       {{"name", "Hand"},
                        {"active", false},
                        {"components",
                         {Rect({{"pivot", {0.24, 0.93}}, {"sizeDelta", {160, 160}}}),
                          {{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}}}}}};
  testing::FindNodeJson(scene, "Canvas")->operator[]("children").push_back(layer);
  scene["nodes"].push_back({{"name", "Guide"},
                            {"active", false},
                            {"components", {{{"type", "PolylineRenderer"}, {"fields", {{"width", 0.01}}}}}}});
  SceneJson& cutting = testing::CuttingFields(scene);
  cutting["choiceHint"] = {{"key", "DressChoice"}, {"text", "Tap a dress"}, {"bubbleHeight", 0.33}};
  cutting["nextHint"] = {{"key", "NextStep"}, {"text", "Tap NEXT"}, {"bubbleHeight", 0.33}};
  cutting["playHint"] = {
      {"key", "Cutting"}, {"text", "Hold to cut"}, {"gesture", "hold"}, {"bubbleHeight", 0.1}};
  cutting["cutGuide"] = "Guide";
}

HintLayer& Layer() {
  return *HintLayer::Of(game::testing::CurrentWorld());
}

glm::vec4 ScreenRectOf(GameWorld& game, const std::string& path) {
  return game.Get<engine::UiRect>(path).ScreenRect();
}

bool Inside(glm::vec4 rect, glm::vec2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.z && point.y >= rect.y && point.y <= rect.y + rect.w;
}

TEST(HintLayer, EachHintShowsTheFirstTimeAndGoesAtThePlayersPress) {
  GameWorld game(kCuttingFixture, AddHints);
  game.Frame();
  ASSERT_TRUE(Layer().Showing());
  EXPECT_EQ(Layer().CurrentKey(), "DressChoice");
  EXPECT_EQ(game.world.Prefs().GetInt("HintDressChoice"), 1) << "remembered as soon as it is offered";
  EXPECT_FALSE(game.Node("Canvas/Hints/Bubble").ActiveSelf()) << "not before its delay";
  game.Frames(kDelayFrames);
  EXPECT_TRUE(game.Node("Canvas/Hints/Bubble").ActiveSelf());
  EXPECT_TRUE(game.Node("Canvas/Hints/Hand").ActiveSelf());
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Hints/Bubble/Text").text, "Tap a dress");
  // The hand taps the second dress, its fingertip on the button.
  EXPECT_TRUE(Inside(ScreenRectOf(game, "Canvas/Strip/Content/1"),
                     *engine::ScreenPointOf(game.Node("Canvas/Hints/Hand"))))
      << "the hand's pivot is its fingertip";

  // The pick goes through (nothing of the hint takes a touch) and the hint goes; the next-step hint follows.
  game.Tap("Canvas/Strip/Content/1");
  game.Frames(40);
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->ChosenDressID(), 20);
  ASSERT_TRUE(Layer().Showing());
  EXPECT_EQ(Layer().CurrentKey(), "NextStep");

  // NEXT starts the cut and takes the choice's hints away; once the knife may cut, the hold hint shows.
  game.Tap("Canvas/NextButton");
  EXPECT_FALSE(Layer().Showing());
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  ASSERT_TRUE(Layer().Showing());
  EXPECT_EQ(Layer().CurrentKey(), "Cutting");
  game.Frames(kDelayFrames);
  glm::vec2 knife = *engine::ScreenPointOf(game.Node("CuttingTools/Knife"));
  for (const char* part : {"Canvas/Hints/Hand", "Canvas/Hints/Bubble"}) {
    EXPECT_FALSE(Inside(ScreenRectOf(game, part), knife)) << part << " covers the knife";
  }
  // Holding is doing it.
  game.Hold(2);
  EXPECT_FALSE(Layer().Showing());
  EXPECT_FALSE(game.Node("Canvas/Hints/Hand").ActiveSelf());
  EXPECT_GT(Cutting::Of(game::testing::CurrentWorld())->CutLerpVal(), 0.0f)
      << "the hold that dismisses the hint cuts as well";
}

// A hint seen before is not shown again, except on the step that opens a level: the fixture's level opens
// on the dress choice, whose hint shows every time.
TEST(HintLayer, AHintSeenBeforeIsNotShownAgainButTheOpeningStepsIs) {
  GameWorld game(kCuttingFixture, AddHints);
  game.world.Prefs().SetInt("HintDressChoice", 1);
  game.world.Prefs().SetInt("HintCutting", 1);
  game.Frame();
  EXPECT_TRUE(Layer().Showing());
  EXPECT_EQ(Layer().CurrentKey(), "DressChoice");
  game.Tap("Canvas/NextButton");
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  game.Frames(kDelayFrames);
  EXPECT_FALSE(Layer().Showing());
  EXPECT_FALSE(game.Node("Canvas/Hints/Bubble").ActiveSelf());
  Hint again;
  again.key = "Cutting";
  EXPECT_FALSE(HintLayer::Offer(game.world, again));
  EXPECT_TRUE(HintLayer::Offer(game.world, again, true)) << "offered again on purpose";
  Hint fresh;
  fresh.key = "Something new";
  EXPECT_TRUE(HintLayer::Offer(game.world, fresh));
}

// A step that begins under a finger already down (it carried over from the step before) still shows its
// hint for a moment, at once and for heldShow seconds, while the hold plays the step; a hint that stays
// outlasts a press and a hold, and goes only when its station takes it away.
TEST(HintLayer, AHoldCarriedIntoAStepStillShowsItsHintForAMoment) {
  GameWorld game(kCuttingFixture, AddHints);
  game.world.Prefs().SetInt("HintDressChoice", 1);
  game.Frame();
  game.Tap("Canvas/NextButton");
  // Down before the knife may cut, and held on.
  game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  game.Frame();
  ASSERT_TRUE(Layer().Showing());
  EXPECT_EQ(Layer().CurrentKey(), "Cutting");
  EXPECT_TRUE(game.Node("Canvas/Hints/Bubble").ActiveSelf()) << "at once, without the delay";
  EXPECT_GT(Cutting::Of(game::testing::CurrentWorld())->CutLerpVal(), 0.0f) << "the carried hold cuts";
  const int heldShowFrames = static_cast<int>(Layer().heldShow * 60.0f);
  game.Frames(heldShowFrames - 6);
  EXPECT_TRUE(Layer().Showing());
  game.Frames(8);
  EXPECT_FALSE(Layer().Showing());
  game.Release();
  game.Frame();

  Hint stays;
  stays.key = "Stays";
  stays.stays = true;
  ASSERT_TRUE(HintLayer::Offer(game.world, stays));
  game.Hold(30);
  game.Release();
  game.Frame();
  EXPECT_TRUE(Layer().Showing());
  HintLayer::Dismiss(game.world, "Stays");
  EXPECT_FALSE(Layer().Showing());
}

TEST(HintLayer, TheGuideLiesOnTheCutLineUntilTheKnifeStartsAlongIt) {
  GameWorld game(kCuttingFixture, AddHints);
  auto& guide = game.Get<engine::PolylineRenderer>("Guide");
  game.Frame();
  EXPECT_FALSE(guide.IsActiveAndEnabled()) << "no guide during the dress choice";
  game.Tap("Canvas/NextButton");
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  ASSERT_TRUE(guide.IsActiveAndEnabled());
  const auto& line = Cutting::Of(game::testing::CurrentWorld())->cuttingData[0].cutPts;
  std::vector<glm::vec3> expected = ExtensionMethod::GetPointsFromCurve(line, 0.1f);
  ASSERT_EQ(guide.Points().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    testing::ExpectNear(guide.GetNode()->TransformPoint(guide.Points()[i]), expected[i]);
  }
  game.Hold(1);
  EXPECT_FALSE(guide.IsActiveAndEnabled()) << "the knife has started";
}

}  // namespace
}  // namespace game
