// The game's managers are services of the world that made them: two worlds side by side each have their own,
// and a place that cannot go on without one says so, once, naming what is missing.
#include "game/flow/game_service.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/flow/game_manager.h"
#include "game/flow/step_context.h"
#include "game/flow/step_ui.h"
#include "game/stations/cutting/cutting.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_world.h"
#include "tests/support/log_expect.h"

namespace game {
namespace {

using testing::GameWorld;

TEST(GameServices, TwoWorldsSideBySideDoNotShareAManager) {
  // The cutting fixture, one world on each of its levels.
  GameWorld first("cutting_scene.json", {}, /*storedLevel=*/0);
  GameWorld second("cutting_scene.json", {}, /*storedLevel=*/1);
  first.Frame();
  second.Frame();

  GameManager* a = GameManager::Of(first.world);
  GameManager* b = GameManager::Of(second.world);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(&a->GetWorld(), &first.world);
  EXPECT_EQ(&b->GetWorld(), &second.world);
  EXPECT_EQ(a->CurLvlInd(), 0);
  EXPECT_EQ(b->CurLvlInd(), 1);
  // The same for the step UI, as the UI and as the flow know it, and for a station.
  EXPECT_NE(UIManager::Of(first.world), UIManager::Of(second.world));
  EXPECT_EQ(StepUi::Of(first.world), static_cast<StepUi*>(UIManager::Of(first.world)));
  EXPECT_EQ(StepUi::Of(second.world), static_cast<StepUi*>(UIManager::Of(second.world)));
  EXPECT_NE(Cutting::Of(first.world), Cutting::Of(second.world));

  // A step asked for in one world is not the other's: the player may act in the first only.
  StepContext::Of(first.world).BeginPlay();
  EXPECT_TRUE(StepContext::Of(first.world).Playing());
  EXPECT_FALSE(StepContext::Of(second.world).Playing());

  // A world whose scene has none has none, while the others have theirs.
  engine::World empty;
  EXPECT_EQ(GameManager::Of(empty), nullptr);
  EXPECT_EQ(StepUi::Of(empty), nullptr);
  EXPECT_FALSE(StepContext::Of(empty));
}

TEST(GameServices, AReloadReplacesTheManagerAndTheOldHandleReadsEmpty) {
  GameWorld game("cutting_scene.json");
  game.Frame();
  const engine::Ref<GameManager> before = GameManager::Handle(game.world);
  ASSERT_TRUE(before);
  game.world.LoadScene(0);
  game.Frame();
  EXPECT_FALSE(before);
  ASSERT_NE(GameManager::Of(game.world), nullptr);
  EXPECT_NE(GameManager::Handle(game.world), before);
}

bool Needs(const GameManager* game) {
  return SNIP_NEEDS(game, "a GameManager in the test's scene");
}

TEST(GameServices, AMissingServiceIsSaidOnceNamingTheFix) {
  engine::testing::ExpectLog(engine::LogLevel::Error,
                             "`game` is missing; the game needs a GameManager in the test's scene here");
  engine::World empty;
  EXPECT_FALSE(Needs(GameManager::Of(empty)));
  EXPECT_FALSE(Needs(GameManager::Of(empty)));
  int said = 0;
  for (const engine::LogLine& line : engine::Log::Lines()) {
    if (line.text.find("game/flow/game_service_test.cc") != std::string::npos) ++said;
  }
  EXPECT_EQ(said, 1) << "said once for its place";
  GameWorld game("cutting_scene.json");
  EXPECT_TRUE(Needs(GameManager::Of(game.world)));
}

}  // namespace
}  // namespace game
