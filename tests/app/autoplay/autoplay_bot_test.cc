// The bot's finger: it reacts after a delay, a tap is one frame down and the release in the next, a hold
// follows its move and lets go as soon as the move no longer wants it; the game's moves see only what the
// screen shows (a panel still fading in is not tapped, nor a button covered by another); and what the bot
// does at random (which quilt patches it drops on a wrong place first, which choice it picks on the strip)
// follows the run's seed.
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_rect.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilt_piece.h"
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

  auto& panel = *game::UIManager::Of(game::testing::CurrentWorld())->successGroup;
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

// The shipped level that places the most quilt patches, and how many.
struct QuiltLevel {
  int level = -1;
  size_t patches = 0;
};

QuiltLevel RichestQuiltLevel() {
  testing::ShippedGame game;
  EXPECT_TRUE(game.loaded);
  QuiltLevel richest;
  for (int level : testing::LevelsWith(game.Game(), game::ThriftTypes::QuiltingAlign)) {
    engine::Node* node = game.world.Find("Levels/Level" + std::to_string(level) + "/Stations/QuiltAlign");
    size_t patches = node ? node->GetComponent<game::QuiltAlign>()->stitchingPieces.size() : 0;
    if (patches > richest.patches) richest = {level, patches};
  }
  return richest;
}

// Where the bot let go of each patch while it placed the patches of quilt level `level`, playing with `seed`:
// "patch>place" by ids, the place the one nearest the patch as the finger left it, in the order of the drops.
std::vector<std::string> QuiltDrops(int level, uint64_t seed) {
  testing::ShippedGame game;
  game.world.Prefs().SetInt("LevelNum", level);
  EXPECT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
  AutoplayBot bot(seed);
  game.world.SetInputSource(&bot);
  const engine::Node& places = game.Node("Quilt" + std::to_string(level) + "/Places");
  std::vector<std::string> drops;
  engine::Ref<game::QuiltPiece> held;
  glm::vec3 heldAt(0.0f);
  // The step begins with the level's first frame; the frame budget is well over what the richest level takes.
  game.Frame();
  for (int frame = 0; frame < 60 * 60 && game.Game().curThriftType == game::ThriftTypes::QuiltingAlign;
       ++frame) {
    game.Frame();
    game::QuiltPiece* now = game::QuiltAlign::Of(game::testing::CurrentWorld())->SelQuiltPiece();
    if (held && now != held.Get()) {
      int nearest = 0;
      float distance = std::numeric_limits<float>::max();
      for (const engine::Node* place : places.Children()) {
        const auto* piece = place->GetComponent<game::QuiltPiece>();
        const float away =
            glm::distance(glm::vec2(place->Position().x, place->Position().z), glm::vec2(heldAt.x, heldAt.z));
        if (piece && piece->isRefPiece && away < distance) {
          distance = away;
          nearest = piece->id;
        }
      }
      drops.push_back(std::to_string(held->id) + ">" + std::to_string(nearest));
    }
    held = now;
    if (now) heldAt = now->GetNode()->Position();
  }
  EXPECT_NE(game.Game().curThriftType, game::ThriftTypes::QuiltingAlign)
      << "the bot got stuck on the patches";
  return drops;
}

std::string Listed(const std::vector<std::string>& drops) {
  std::string text;
  for (const std::string& drop : drops) text += drop + " ";
  return text;
}

// Every patch ends on its own place; on the way some are dropped on another's, each at most once, and which
// ones (and where) the seed decides: the same seed drops the same ones, another seed others (with these
// three: five wrong drops, four, none).
TEST(AutoplayMoves, TheWrongQuiltDropsFollowTheSeed) {
  const QuiltLevel quilt = RichestQuiltLevel();
  ASSERT_GE(quilt.level, 0);
  SCOPED_TRACE("level " + std::to_string(quilt.level));
  std::vector<std::vector<std::string>> played;
  for (uint64_t seed : {AutoplayBot::kDefaultSeed, uint64_t{2}, uint64_t{3}}) {
    std::vector<std::string> drops = QuiltDrops(quilt.level, seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Listed(drops));
    size_t home = 0;
    std::vector<std::string> wrongOnes;
    for (const std::string& drop : drops) {
      const std::string patch = drop.substr(0, drop.find('>'));
      if (patch == drop.substr(drop.find('>') + 1)) {
        ++home;
      } else {
        EXPECT_EQ(std::count(wrongOnes.begin(), wrongOnes.end(), patch), 0) << "patch " << patch;
        wrongOnes.push_back(patch);
      }
    }
    EXPECT_EQ(home, quilt.patches);
    played.push_back(std::move(drops));
  }
  EXPECT_EQ(QuiltDrops(quilt.level, AutoplayBot::kDefaultSeed), played[0]) << "one seed, one play";
  EXPECT_NE(played[1], played[0]);
  EXPECT_NE(played[2], played[0]);
  EXPECT_NE(played[2], played[1]);
}

// The strip button the bot picks first on level 0 (the dress choice) playing with `seed`: its place on the
// strip, or -1 when it picked none within the frames given. The strip opens with one dress highlighted; the
// bot's pick is the first other one to be.
int FirstPick(uint64_t seed) {
  testing::ShippedGame game;
  game.world.Prefs().SetInt("LevelNum", 0);
  EXPECT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
  AutoplayBot bot(seed);
  game.world.SetInputSource(&bot);
  int opened = -1;
  for (int frame = 0; frame < 600; ++frame) {
    game.Frame();
    const game::UIManager* ui = game::UIManager::Of(game::testing::CurrentWorld());
    const engine::Node* content = ui ? ui->buttonContainerContent.Get() : nullptr;
    if (!content) continue;
    const std::vector<engine::Node*> buttons = content->Children();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const auto* image = buttons[i]->GetComponent<engine::Image>();
      if (!image || image->color != game::kHighlightSelected) continue;
      if (opened < 0) opened = static_cast<int>(i);
      if (static_cast<int>(i) != opened) return static_cast<int>(i);
    }
  }
  return -1;
}

// Seed 1 picks what the README's pictures show; across a few seeds the picks differ, and a seed repeats.
TEST(AutoplayMoves, TheStripsPicksFollowTheSeed) {
  std::vector<int> picks;
  for (uint64_t seed = 1; seed <= 6; ++seed) picks.push_back(FirstPick(seed));
  for (int pick : picks) EXPECT_GE(pick, 0);
  EXPECT_GT(std::count(picks.begin(), picks.end(), picks[0]), 0);
  EXPECT_LT(std::count(picks.begin(), picks.end(), picks[0]), 6) << "every seed picked the same dress";
  EXPECT_EQ(FirstPick(3), picks[2]) << "one seed, one pick";
}

}  // namespace
}  // namespace app
