// How long each level of the shipped game takes, played by the bot headless at 60 frames a second: every step
// as the progress dots count them (a dress or a design choice, a cut, a peel, the jewels, a quilt's placing,
// its sewing, the tufting of a design with the colour of each of its regions) between 3 and 12 seconds (a
// choice may be quicker), no step or tufted design held down for more than 10 seconds, and every level
// between 30 and 90 seconds from its first frame to its success panel. The figures are printed as a table
// (docs/designers.md lists them per level). Along the way, every hold that plays a step (cut, peel, sew,
// tuft) shows its progress ring, which never runs backwards while it shows.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/ui/panel_group.h"
#include "game/stations/tufting/tuft_shape.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/hint_layer.h"
#include "game/ui/hold_progress.h"
#include "game/ui/ui_manager.h"
#include "tests/app/autoplay/game_scene_world.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using game::ThriftTypes;
using testing::ShippedGame;

constexpr float kStepLow = 3.0f, kStepHigh = 12.0f;
constexpr float kLevelLow = 30.0f, kLevelHigh = 90.0f;
constexpr float kHoldHigh = 10.0f;
constexpr int kFrameBudget = 60 * 150;

// A step's name; the first of the two dots of a cut or a tufting is its choice.
std::string StepName(ThriftTypes kind, bool choice) {
  switch (kind) {
    case ThriftTypes::Cutting:
      return choice ? "dress" : "cut";
    case ThriftTypes::Peeling:
      return "peel";
    case ThriftTypes::Accessories:
      return "jewels";
    case ThriftTypes::QuiltingAlign:
      return "place";
    case ThriftTypes::Quilting:
      return "sew";
    case ThriftTypes::Tufting:
      return choice ? "design" : "tuft";
  }
  return "?";
}

struct StepTime {
  std::string name;
  ThriftTypes kind;
  int frames = 0;
  int held = 0;
  // Frames of holding in play without the progress ring, and times it ran backwards.
  int unseen = 0;
  int backwards = 0;
  // The hints that showed during the step, and whether it began under a finger held from the step before.
  std::set<std::string> hints;
  bool heldAtStart = false;
};

bool IsHoldStep(ThriftTypes kind) {
  return kind == ThriftTypes::Cutting || kind == ThriftTypes::Peeling || kind == ThriftTypes::Quilting ||
         kind == ThriftTypes::Tufting;
}

struct LevelTime {
  std::vector<StepTime> steps;
  int frames = 0;
};

// Plays the level the game is on now to its success panel (shown in full), timing each step by the frames in
// which the game manager was on it.
LevelTime PlayLevel(ShippedGame& game) {
  LevelTime out;
  engine::Ref<game::GameManager> manager = game::GameManager::Handle(game::testing::CurrentWorld());
  int step = -1;
  float share = 0.0f;
  while (manager && out.frames < kFrameBudget) {
    game.world.Frame(testing::kDt);
    ++out.frames;
    if (!manager) break;
    const game::UIManager* ui = game::UIManager::Of(game::testing::CurrentWorld());
    const auto* panel = ui ? ui->successGroup.Get() : nullptr;
    if (panel && panel->GetNode()->ActiveSelf() && panel->alpha >= 1.0f) break;
    const int32_t count = static_cast<int32_t>(manager->CurLevel()->dIYDatas.size());
    if (manager->CurDIYInd() >= count) continue;  // the pose and the panel
    const ThriftTypes kind = manager->curThriftType;
    if (manager->levelProgress->ProgressInd() != step) {
      step = manager->levelProgress->ProgressInd();
      const bool twoDots = kind == ThriftTypes::Cutting || kind == ThriftTypes::Tufting;
      const bool choice = twoDots && (out.steps.empty() || out.steps.back().kind != kind);
      StepTime begun;
      begun.name = StepName(kind, choice);
      begun.kind = kind;
      begun.heldAtStart = game.world.Input().Pointer().Held();
      out.steps.push_back(begun);
      share = 0.0f;
    }
    StepTime& now = out.steps.back();
    ++now.frames;
    const game::HintLayer& hints = *game::HintLayer::Of(game::testing::CurrentWorld());
    if (hints.Showing()) now.hints.insert(hints.CurrentKey());
    const bool held = game.world.Input().Pointer().Held();
    if (held) ++now.held;
    const game::HoldProgress& ring = *game::HoldProgress::Of(game::testing::CurrentWorld());
    if (held && IsHoldStep(kind) && manager->gameState == game::GameState::Playing && !ring.Shown()) {
      ++now.unseen;
    }
    // Each showing of the ring (a step, a region) starts afresh.
    if (ring.Shown()) {
      if (ring.Share() < share) ++now.backwards;
      share = ring.Share();
    } else {
      share = 0.0f;
    }
  }
  return out;
}

float Seconds(int frames) {
  return static_cast<float>(frames) * testing::kDt;
}

// Holds every step of a played level, and the level, to the band and gives its row of the table. `kindsMet`
// holds the steps met earlier in the same game.
std::string CheckSteps(const LevelTime& time, std::set<std::string>& kindsMet) {
  std::string row;
  for (const StepTime& step : time.steps) {
    char cell[64];
    std::snprintf(cell, sizeof cell, " %s %.1f (%.1f)", step.name.c_str(), Seconds(step.frames),
                  Seconds(step.held));
    row += cell;
    // Every step's hint is seen: the step that opens a level shows its own every time, and a station met for
    // the first time, or under a finger held from the step before, shows its own (a design choice has none).
    const bool opening = &step == &time.steps.front();
    const bool firstOfItsKind = kindsMet.insert(step.name).second;
    if ((opening || firstOfItsKind || step.heldAtStart) && step.name != "design") {
      EXPECT_FALSE(step.hints.empty()) << step.name << ": no hint showed";
    }
    // A choice is a tap or two, over as fast as the player likes; every other step is something to do.
    if (step.name != "dress" && step.name != "design") {
      EXPECT_GE(Seconds(step.frames), kStepLow) << step.name;
    }
    EXPECT_LE(Seconds(step.frames), kStepHigh) << step.name;
    EXPECT_LE(Seconds(step.held), kHoldHigh) << step.name << " held";
    // The ring comes in the frame after the hold starts playing.
    EXPECT_LE(step.unseen, 1) << step.name << ": held without the progress showing";
    EXPECT_EQ(step.backwards, 0) << step.name << ": the progress ran backwards";
  }
  EXPECT_GE(Seconds(time.frames), kLevelLow);
  EXPECT_LE(Seconds(time.frames), kLevelHigh);
  return row;
}

TEST(LevelEffort, EveryStepAndLevelTakesACasualTime) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  std::string table = "level | steps (seconds, held) | level seconds\n";
  std::set<std::string> kindsMet;
  for (int level = 0; level < testing::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    ASSERT_TRUE(game::GameManager::Of(game::testing::CurrentWorld()));
    ASSERT_EQ(game::GameManager::Of(game::testing::CurrentWorld())->CurLvlInd(), level);
    LevelTime time = PlayLevel(game);
    ASSERT_LT(time.frames, kFrameBudget) << "the bot got stuck; last move: " << bot.LastMove();
    char total[32];
    std::snprintf(total, sizeof total, " | %.1f\n", Seconds(time.frames));
    table += std::to_string(level + 1) + " |" + CheckSteps(time, kindsMet) + total;
    // On to the next level through the panel's button, as the player goes.
    engine::Ref<game::GameManager> old = game::GameManager::Handle(game::testing::CurrentWorld());
    for (int frames = 0; old && frames < 600; ++frames) game.world.Frame(testing::kDt);
  }
  std::printf("%s", table.c_str());
}

// The shipped game scene's JSON, with the designs offered by level `level`'s tufting station set to these.
std::string SceneOffering(int level, const std::vector<std::string>& designs) {
  game::testing::SceneJson scene = game::testing::SceneJson::parse(
      std::ifstream(testing::ContentScenes() / "game.json"), nullptr, /*allow_exceptions=*/true);
  game::testing::SceneJson* node = game::testing::FindNodeJson(scene, "Levels");
  for (const std::string& name :
       {"Level" + std::to_string(level), std::string("Stations"), std::string("Tufting")}) {
    game::testing::SceneJson* child = nullptr;
    for (game::testing::SceneJson& each : (*node)["children"]) {
      if (each.value("name", std::string()) == name) child = &each;
    }
    EXPECT_NE(child, nullptr) << name;
    if (!child) return scene.dump();
    node = child;
  }
  game::testing::SceneJson refs = game::testing::SceneJson::array();
  for (const std::string& design : designs) refs.push_back("@" + design);
  for (game::testing::SceneJson& component : (*node)["components"]) {
    if (component["type"] == "Tufting") component["fields"]["tuftShapesObjs"] = refs;
  }
  return scene.dump();
}

// Every design a tufting level offers, not only the ones the bot picks, keeps the level in the band: each is
// played in its level through the real station, offered second after another of the level's designs (the
// bot picks a choice that is not the one already applied).
TEST(LevelEffort, EveryDesignOfEveryTuftingLevelTakesACasualTime) {
  engine::testing::ScratchDir dir;
  int tuftingLevels = 0;
  for (int level = 0; level < testing::kLevelCount; ++level) {
    std::vector<std::string> designs;
    {
      ShippedGame game;
      ASSERT_TRUE(game.loaded);
      if (!game.Game().levels[static_cast<size_t>(level)]->Plays(ThriftTypes::Tufting)) continue;
      const auto& station =
          game.Get<game::Tufting>("Levels/Level" + std::to_string(level) + "/Stations/Tufting");
      for (const engine::Ref<engine::Node>& design : station.tuftShapesObjs)
        designs.push_back(design->Name());
    }
    ++tuftingLevels;
    ASSERT_GE(designs.size(), 2u);
    for (size_t k = 0; k < designs.size(); ++k) {
      const std::string& design = designs[k];
      SCOPED_TRACE("level " + std::to_string(level + 1) + ", the design " + design);
      ShippedGame game;
      ASSERT_TRUE(game.loaded);
      const std::string file = "level" + std::to_string(level) + "_" + design + ".json";
      const std::string scene = SceneOffering(level, {designs[(k + 1) % designs.size()], design});
      game.world.SetSceneList({{"game", dir.Write(file, scene)}});
      game.world.Prefs().SetInt("LevelNum", level);
      ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
      AutoplayBot bot;
      game.world.SetInputSource(&bot);
      LevelTime time = PlayLevel(game);
      ASSERT_LT(time.frames, kFrameBudget) << "the bot got stuck; last move: " << bot.LastMove();
      const game::Tufting* station = game::Tufting::Of(game::testing::CurrentWorld());
      ASSERT_TRUE(station && station->SelShape());
      EXPECT_EQ(station->SelShape()->GetNode()->Name(), design);
      std::set<std::string> kindsMet;  // a game of its own: every step is met for the first time
      std::printf("level %d, %s:%s\n", level + 1, design.c_str(), CheckSteps(time, kindsMet).c_str());
    }
  }
  EXPECT_GE(tuftingLevels, 3);
}

}  // namespace
}  // namespace app
