// The dress choice of a cutting step, through the real strip and the cutting station, on the cutting fixture
// (three dresses: ids 10, 20, 30 at 0, 120 and 240 degrees).
#include "game/stations/cutting/dress_choice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/sprite.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "game/stations/cutting/cutting.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;
using testing::SceneJson;

constexpr const char* kFixture = "cutting_scene.json";

std::vector<bool> Highlights(engine::Node& content) {
  std::vector<bool> yellow;
  for (engine::Node* button : content.Children()) {
    yellow.push_back(button->GetComponent<engine::Image>()->color == kHighlightSelected);
  }
  return yellow;
}

float TurnOf(engine::Node& selector, float degrees) {
  return engine::Angle(selector.Rotation(), engine::Euler(0, degrees, 0));
}

TEST(DressChoice, OneButtonPerDressNamedByPositionWithItsIconAndTheFirstHighlighted) {
  // The first dress at 60 degrees: it is applied without its move, so the selector does not turn.
  GameWorld game(kFixture, [](SceneJson& scene) {
    testing::ComponentFields(scene, "Cutting", "Cutting")["cuttingPreviewDatas"][0]["rotVal"] = 60;
  });
  game.Frame();
  engine::Node& content = game.Node("Canvas/Strip/Content");
  ASSERT_EQ(content.ChildCount(), 3u);
  const char* icons[] = {"DressIconA", "DressIconB", "DressIconC"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(content.Child(i)->Name(), std::to_string(i));
    auto* icon = content.Child(i)->Child(0)->Child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, game.world.FindAsset(icons[i]));
  }
  EXPECT_EQ(Highlights(content), (std::vector{true, false, false}));
  game.Frames(40);
  EXPECT_LT(TurnOf(game.Node("DressSelector"), 0), 0.01f);
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
}

TEST(DressChoice, APressTurnsTheSelectorToThatDressAndThePressedDressIsNotAppliedTwice) {
  GameWorld game(kFixture);
  game.Frame();
  engine::Node& selector = game.Node("DressSelector");
  engine::Node& content = game.Node("Canvas/Strip/Content");
  glm::vec3 position = selector.Position();

  game.Tap("Canvas/Strip/Content/2");
  EXPECT_EQ(Highlights(content), (std::vector{false, false, true}));
  game.Frames(28);
  EXPECT_GT(TurnOf(selector, 240), 1.0f);
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
  game.Frames(3);  // half a second of turning, then a frame
  EXPECT_LT(TurnOf(selector, 240), 0.01f);
  testing::ExpectNear(selector.Position(), position);
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 2);

  // The highlighted dress again: nothing starts.
  game.Tap("Canvas/Strip/Content/2");
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->RunningTaskCount(), 0u);
  game.Tap("Canvas/Strip/Content/0");
  game.Frames(32);
  EXPECT_LT(TurnOf(selector, 0), 0.01f);
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
  // The cut lines are the station's whatever the dress.
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->cuttingData.size(), 2u);
}

// Taps faster than the selector turns: the strip and the selection end on the last dress tapped, one button
// is yellow, and a tap on the dress that was selected before is a change again (a strip whose yellow button
// was not the selection once ignored the very tap that would have mended it).
TEST(DressChoice, OverlappingPicksEndOnTheLastOneTapped) {
  GameWorld game(kFixture);
  game.Frame();
  engine::Node& selector = game.Node("DressSelector");
  engine::Node& content = game.Node("Canvas/Strip/Content");

  game.Tap("Canvas/Strip/Content/2");
  game.Frames(10);
  game.Tap("Canvas/Strip/Content/1");
  game.Frames(10);
  game.Tap("Canvas/Strip/Content/0");
  EXPECT_EQ(Highlights(content), (std::vector{true, false, false}));
  game.Frames(40);
  EXPECT_EQ(Highlights(content), (std::vector{true, false, false}));
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
  EXPECT_LT(TurnOf(selector, 0), 0.01f);

  // Dress 2 again: selected before, not now, so it turns the selector.
  game.Tap("Canvas/Strip/Content/2");
  game.Frames(40);
  EXPECT_EQ(Highlights(content), (std::vector{false, false, true}));
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 2);
  EXPECT_LT(TurnOf(selector, 240), 0.01f);
}

TEST(DressChoice, ASingleDressShowsNoButtonIsAppliedAndDoesNotTurnTheSelector) {
  GameWorld game(kFixture, [](SceneJson& scene) {
    SceneJson& dresses = testing::ComponentFields(scene, "Cutting", "Cutting")["cuttingPreviewDatas"];
    dresses = SceneJson::array({{{"id", 4}, {"dressIcon", "DressIconB"}, {"rotVal", 90}}});
  });
  game.Frame();
  EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 0u);
  EXPECT_TRUE(game.Node("Canvas/Strip").ActiveSelf());
  EXPECT_TRUE(game.Node("Canvas/NextButton").ActiveSelf());
  // The one dress is handed to the station (its task is running) without the turn.
  EXPECT_GE(UIManager::Of(game::testing::CurrentWorld())->RunningTaskCount(), 1u);
  game.Frames(40);
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->RunningTaskCount(), 0u);
  EXPECT_LT(TurnOf(game.Node("DressSelector"), 0), 0.01f);
  game.Tap("Canvas/NextButton");
  EXPECT_TRUE(game.Node("CuttingTools").ActiveSelf());
}

TEST(NextStepButton, MovesTheCuttingStepOnAndOnlyClearsTheStripForOtherKinds) {
  struct Case {
    ThriftTypes kind;
    bool cutStarts;
  };
  // The fixture has no tufting station: its step only loses the strip and the button.
  for (Case c : {Case{ThriftTypes::Cutting, true}, Case{ThriftTypes::Tufting, false},
                 Case{ThriftTypes::Peeling, false}, Case{ThriftTypes::Accessories, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    GameWorld game(kFixture);
    game.Frame();
    GameManager::Of(game::testing::CurrentWorld())->curThriftType = c.kind;
    game.Tap("Canvas/NextButton");
    EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 0u);
    EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
    EXPECT_FALSE(game.Node("Canvas/NextButton").ActiveSelf());
    EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
    EXPECT_EQ(game.Node("CuttingTools").ActiveSelf(), c.cutStarts);
    EXPECT_EQ(game.Node("DressSelector").ActiveSelf(), !c.cutStarts);
    EXPECT_EQ(game.Node("Cameras/CutCam").ActiveSelf(), c.cutStarts);
  }
}

}  // namespace
}  // namespace game
