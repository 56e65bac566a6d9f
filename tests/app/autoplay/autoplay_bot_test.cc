// The bot's finger: it reacts after a delay, a tap is one frame down and the release in the next, a hold
// follows its move and lets go as soon as the move no longer wants it; and the game's moves see only what the
// screen shows (a panel still fading in is not tapped, nor a button covered by another).
#include "app/autoplay_bot.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_rect.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/autoplay/bot_view.h"
#include "game/ui/ui_manager.h"
#include "tests/app/autoplay/game_scene_world.h"

namespace app {
namespace {

// The pointer as each frame saw it.
struct FingerFrame {
  bool pressed = false;
  bool held = false;
  bool released = false;
  glm::vec2 at{0.0f};
};

std::vector<FingerFrame> Play(AutoplayBot& bot, int frames, const std::function<void(int)>& before = {}) {
  engine::World world;
  world.SetInputSource(&bot);
  std::vector<FingerFrame> seen;
  for (int i = 0; i < frames; ++i) {
    if (before) before(i);
    world.Frame(testing::kDt);
    const engine::Pointer& p = world.Input().Pointer();
    seen.push_back({p.Pressed(), p.Held(), p.Released(), p.Position()});
  }
  return seen;
}

TEST(AutoplayBot, TapsAfterItsReactionWithOneFrameDown) {
  AutoplayBot bot({{"tap", [](const engine::World&) {
                      return std::optional<BotAction>(BotAction{BotAction::Kind::Tap, {100, 200}, 5, {}});
                    }}});
  std::vector<FingerFrame> seen = Play(bot, 14);
  // Noticed over frames 0 to 4, pressed in 4, released in 5; then the same again.
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(seen[i].pressed, i == 4 || i == 10) << "frame " << i;
    EXPECT_EQ(seen[i].released, i == 5 || i == 11) << "frame " << i;
  }
  EXPECT_EQ(seen[4].at, glm::vec2(100, 200));
  EXPECT_EQ(bot.TapCount(), 2);
  EXPECT_EQ(bot.LastMove(), "tap");
}

TEST(AutoplayBot, HoldsWhileItsMoveWantsItFollowingWhereItPoints) {
  bool wanted = true;
  float x = 300.0f;
  AutoplayBot bot({{"hold", [&](const engine::World&) -> std::optional<BotAction> {
                      if (!wanted) return std::nullopt;
                      return BotAction{BotAction::Kind::Hold, {x, 400}, 2, {}};
                    }}});
  std::vector<FingerFrame> seen = Play(bot, 12, [&](int frame) {
    x = 300.0f + 10.0f * static_cast<float>(frame);
    wanted = frame < 8;
  });
  EXPECT_FALSE(seen[0].held);
  EXPECT_TRUE(seen[1].pressed);
  for (int i = 1; i < 8; ++i) {
    EXPECT_TRUE(seen[i].held) << "frame " << i;
    EXPECT_EQ(seen[i].at.x, 300.0f + 10.0f * static_cast<float>(i)) << "frame " << i;
  }
  EXPECT_TRUE(seen[8].released);
  for (int i = 9; i < 12; ++i) EXPECT_FALSE(seen[i].held) << "frame " << i;
  EXPECT_EQ(bot.TapCount(), 0);
}

TEST(AutoplayBot, AnEarlierMoveTakesOverAndAHoldLetsGoForIt) {
  bool panel = false;
  AutoplayBot bot({{"panel",
                    [&](const engine::World&) -> std::optional<BotAction> {
                      if (!panel) return std::nullopt;
                      return BotAction{BotAction::Kind::Tap, {540, 300}, 3, {}};
                    }},
                   {"hold", [](const engine::World&) {
                      return std::optional<BotAction>(BotAction{BotAction::Kind::Hold, {540, 900}, 1, {}});
                    }}});
  std::vector<FingerFrame> seen = Play(bot, 10, [&](int frame) { panel = frame >= 4; });
  EXPECT_TRUE(seen[0].pressed);
  EXPECT_EQ(seen[0].at, glm::vec2(540, 900));
  EXPECT_TRUE(seen[4].released);  // the panel appeared: the finger comes up first
  EXPECT_TRUE(seen[7].pressed);   // then taps the panel once it has taken it in
  EXPECT_EQ(seen[7].at, glm::vec2(540, 300));
  EXPECT_EQ(bot.LastMove(), "panel");
}

TEST(AutoplayMoves, SeeOnlyWhatTheScreenShows) {
  testing::ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.Frames(3);
  AutoplayMove success = game::TapSuccessButton();
  EXPECT_FALSE(success(game.world)) << "the panel is hidden";
  EXPECT_TRUE(game::BotView::TapPointOf(game.world, game.Node("Canvas/NextButton")));

  auto& panel = *game::UIManager::instance->successGroup;
  panel.GetNode()->SetActive(true);
  panel.alpha = 0.5f;
  game.Frames(1);
  EXPECT_FALSE(success(game.world)) << "the panel is still fading in";
  panel.alpha = 1.0f;
  game.Frames(1);
  std::optional<BotAction> tap = success(game.world);
  ASSERT_TRUE(tap);
  EXPECT_EQ(tap->at,
            *game.Node("Canvas/Success/Card/NextLevel").GetComponent<engine::UiRect>()->ScreenCenter());

  // The panel's card now lies over the next-step button, which a finger can no longer reach.
  EXPECT_TRUE(game.Node("Canvas/NextButton").ActiveInHierarchy());
  EXPECT_FALSE(game::BotView::TapPointOf(game.world, game.Node("Canvas/NextButton")));
}

}  // namespace
}  // namespace app
