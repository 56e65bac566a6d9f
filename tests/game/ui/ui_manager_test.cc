// The next-step button and the success panel, on the flow fixture. The fixture has no station, so the step
// kind is set by hand where a station would have set it.
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/ui/panel_group.h"
#include "game/flow/game_manager.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;

TEST(NextStepButton, OnAStepWithoutAChoiceItOnlyClearsAndHidesTheStripAndItself) {
  // These four kinds run the same body, each in a fresh world, so nothing a tap changes in one
  // pass carries over to the next.
  for (ThriftTypes kind :
       {ThriftTypes::Peeling, ThriftTypes::Accessories, ThriftTypes::QuiltingAlign, ThriftTypes::Quilting}) {
    GameWorld game("flow_scene.json");
    game.Frame();
    GameManager::Of(game::testing::CurrentWorld())->curThriftType = kind;
    GameManager::Of(game::testing::CurrentWorld())->gameState = GameState::Playing;
    UIManager& ui = *UIManager::Of(game::testing::CurrentWorld());
    // Emptying the strip first means the two buttons added below are what the tap has to clear.
    ui.ClearButtons();
    ui.ShowNextStep(true);
    // Two buttons standing in for a choice.
    for (int i = 0; i < 2; ++i)
      game.world.Instantiate(*ui.buttonShapePrefab, ui.buttonContainerContent.Get());
    game.Frame();

    game.Tap("Canvas/NextButton");
    EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 0u);
    EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
    EXPECT_FALSE(game.Node("Canvas/NextButton").ActiveSelf());
    EXPECT_EQ(ui.SelButtonInd(), 0);
    // Step kind and game state are read back unchanged, so here the tap must not move the flow on.
    EXPECT_EQ(GameManager::Of(game::testing::CurrentWorld())->curThriftType, kind);
    EXPECT_EQ(GameManager::Of(game::testing::CurrentWorld())->gameState, GameState::Playing);
  }
}

TEST(SuccessPanel, ShowCompletedFadesInAfterTheDelayWhateverTheSuccessFlag) {
  struct Seen {
    // -1 stands for not shown yet; the loop below overwrites it once, with the first frame that
    // finds the panel active.
    int framesUntilShown = -1;
    std::vector<float> alphas;
  };
  auto run = [](bool success) {
    GameWorld game("flow_scene.json");
    game.Frame();
    UIManager& ui = *UIManager::Of(game::testing::CurrentWorld());
    auto& panel = game.Get<engine::PanelGroup>("Canvas/Success");
    // The half-second delay at 60 frames a second is the 30 frames expected below.
    ui.StartTask(ui.ShowCompleted(success, 0.5f));
    Seen seen;
    // Shown at frame 30, the panel leaves 41 alpha samples (frames 30 to 70), and the fade must
    // reach 1 within them.
    for (int frame = 1; frame <= 70; ++frame) {
      game.Frame();
      if (seen.framesUntilShown < 0 && panel.GetNode()->ActiveSelf()) seen.framesUntilShown = frame;
      if (seen.framesUntilShown >= 0) seen.alphas.push_back(panel.alpha);
    }
    return seen;
  };
  Seen shown = run(true);
  Seen failed = run(false);
  EXPECT_EQ(shown.framesUntilShown, 30);
  EXPECT_EQ(failed.framesUntilShown, shown.framesUntilShown);
  // Exact equality covers the number of samples as well as each value, so both runs must fade in
  // step frame by frame.
  EXPECT_EQ(failed.alphas, shown.alphas);
  // Stops the test before back() is called on an empty vector, which is undefined.
  ASSERT_FALSE(shown.alphas.empty());
  EXPECT_FLOAT_EQ(shown.alphas.back(), 1.0f);
}

TEST(SuccessPanel, NextReloadsSceneZero) {
  GameWorld game("flow_scene.json");
  game.Frame();
  // The id is kept, not a pointer, so that the manager found after the reload can be told from
  // this one.
  engine::ObjectId before = UIManager::Handle(game::testing::CurrentWorld()).Id();
  UIManager::Of(game::testing::CurrentWorld())->Next();
  EXPECT_EQ(UIManager::Handle(game::testing::CurrentWorld()).Id(),
            before);  // not before the end of the frame
  game.Frame();
  ASSERT_TRUE(UIManager::Of(game::testing::CurrentWorld()));
  EXPECT_NE(UIManager::Handle(game::testing::CurrentWorld()).Id(), before);
  EXPECT_EQ(game.world.SceneIndex(), 0);
}

}  // namespace
}  // namespace game
