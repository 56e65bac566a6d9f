// The seam between the flow and the stations: every step kind has its station (or is one the game is still
// waiting for), and a station registered with one call is what LoadLevel, the choice strip, NextStep and the
// touch lock reach, with no other change to the flow.
#include "game/flow/station.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "game/stations/quilt/quilt_station.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;

// The kinds whose stations have not joined the game yet. A station that joins takes its kind off this list;
// the test below fails both for a kind with no station that is not listed and for a listed kind that has
// one.
const std::vector<ThriftTypes> kAwaitingStation = {};

TEST(Stations, EveryStepKindHasItsStation) {
  testing::RegisterTypes();
  for (ThriftTypes kind : kStepKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    bool awaited =
        std::find(kAwaitingStation.begin(), kAwaitingStation.end(), kind) != kAwaitingStation.end();
    const Station* station = Stations::Find(kind);
    EXPECT_EQ(station != nullptr, !awaited)
        << (awaited ? "a station joined: take its kind off kAwaitingStation"
                    : "no station plays this step kind: register one");
    if (station) {
      EXPECT_TRUE(station->entry);
    }
  }
  EXPECT_EQ(Stations::Find(static_cast<ThriftTypes>(17)), nullptr);
}

// --- a stand-in station ------------------------------------------------------------------------------------

struct Pattern {
  int32_t id = 0;
};

// What the stand-in saw, in order.
std::vector<std::string> journal;
std::vector<Pattern> patterns = {{3}, {4}, {5}};
bool locked = false;

engine::Task NotePick(size_t index) {
  journal.push_back("picked " + std::to_string(patterns[index].id));
  co_return;
}

// The stand-in's one choice, declared as data: the stations' lock holds it back (the offer's own `locked` is
// left empty).
ChoiceOffer PatternChoice() {
  ChoiceOffer offer;
  offer.header = "CHOOSE PATTERN";
  for (const Pattern& pattern : patterns) {
    offer.options.push_back({pattern.id, ChoiceButtonName::PrefixAndId("Pattern", pattern.id), {}, {}});
  }
  offer.rules.showsNextStep = true;
  offer.apply = [](size_t index, bool) { return NotePick(index); };
  return offer;
}

engine::Task StandInEntry(StepContext step) {
  journal.push_back("entry: " + std::string(GameManager::Of(game::testing::CurrentWorld())->curThriftType ==
                                                    ThriftTypes::QuiltingAlign
                                                ? "QuiltingAlign"
                                                : "another kind"));
  co_await engine::NextFrame();
  step.AskChoice(PatternChoice());
}

// Registers the stand-in for QuiltingAlign in place of the game's alignment station, and puts that back
// afterwards.
class StandIn {
 public:
  StandIn() {
    testing::RegisterTypes();
    journal.clear();
    locked = false;
    Stations::Unregister("QuiltAlign");
    Stations::Register({
        .name = "StandIn",
        .kinds = {ThriftTypes::QuiltingAlign},
        .component = {},
        .entry = [](const StepContext& step) { step.Start(StandInEntry(step)); },
        .nextStep =
            [](engine::Component&) {
              journal.push_back("next step");
              GameManager::Of(game::testing::CurrentWorld())->UpdateLevel();
            },
        .choicesLocked = [](const engine::World&) { return locked; },
        .toolsLeftOut = {},
        .heldTool = {},
        .camera = {},
        .autoplayMoves = {},
    });
  }
  ~StandIn() {
    Stations::Unregister("StandIn");
    RegisterQuiltStations();
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
};

TEST(Stations, AStandInStationPlaysItsStepThroughLoadLevelTheStripAndNextStep) {
  // Level1 of the flow fixture is one QuiltingAlign step. The stand-in goes in after the scene's load, which
  // registers the game's stations again, and before the first frame, whose start hooks load the step.
  GameWorld game("flow_scene.json", {}, /*storedLevel=*/1);
  StandIn standIn;
  game.Frame();
  EXPECT_EQ(GameManager::Of(game::testing::CurrentWorld())->curThriftType, ThriftTypes::QuiltingAlign);
  ASSERT_EQ(journal, std::vector<std::string>{"entry: QuiltingAlign"});

  // The entry task goes on on the game manager and opens its choice.
  game.Frame();
  engine::Node& content = game.Node("Canvas/Strip/Content");
  ASSERT_EQ(content.ChildCount(), 3u);
  EXPECT_EQ(content.Child(1)->Name(), "Pattern4");
  EXPECT_TRUE(game.Node("Canvas/NextButton").ActiveSelf());

  // The station's lock holds every choice back; open, a pick reaches the station.
  locked = true;
  game.Tap(*content.Child(1));
  game.Frames(2);
  EXPECT_EQ(journal.size(), 1u);
  locked = false;
  game.Tap(*content.Child(1));
  game.Frames(2);
  EXPECT_EQ(journal.back(), "picked 4");
  EXPECT_EQ(content.Child(1)->GetComponent<engine::Image>()->color, kHighlightSelected);

  // The next-step button runs the station's part first, then closes the strip; the step was the level's
  // last, so the completion runs and stores the next level.
  game.Tap("Canvas/NextButton");
  EXPECT_EQ(journal.back(), "next step");
  EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
  EXPECT_FALSE(game.Node("Canvas/NextButton").ActiveSelf());
  EXPECT_EQ(game.world.Prefs().GetInt(GameManager::kLevelKey), 2);
}

// The quilt's two stations, stood in for: the alignment asks for its phases and hands the step over to the
// sewing, which hands it back. Every answer comes through the context; the flow alone changes the step.
TEST(Stations, AStationHandsItsStepOverToAnotherKindAndTheLastHandsItBack) {
  GameWorld game("flow_scene.json", {}, /*storedLevel=*/1);
  testing::RegisterTypes();
  journal.clear();
  Stations::Unregister("QuiltAlign");
  Stations::Unregister("Quilting");
  auto say = [](const std::string& who, const StepContext& step) {
    journal.push_back(who + ": " + std::string(engine::EnumName(step.Kind())) + " step " +
                      std::to_string(step.StepIndex()) + (step.Playing() ? " playing" : " waiting"));
  };
  // A stand-in that plays only its entry.
  auto standIn = [](std::string name, ThriftTypes kind, std::function<void(const StepContext&)> entry) {
    Station station;
    station.name = std::move(name);
    station.kinds = {kind};
    station.entry = std::move(entry);
    Stations::Register(std::move(station));
  };
  standIn("AlignStandIn", ThriftTypes::QuiltingAlign, [say](const StepContext& step) {
    say("align", step);
    step.BeginPlay();
    say("align", step);
    step.HandOver(ThriftTypes::Quilting);
  });
  standIn("SewStandIn", ThriftTypes::Quilting, [say](const StepContext& step) {
    say("sew", step);
    EXPECT_TRUE(step.PlayingAs(ThriftTypes::Quilting));
    EXPECT_FALSE(step.Is(ThriftTypes::QuiltingAlign));
    step.BeginTransition();
    say("sew", step);
    step.Done();
  });
  game.Frame();
  Stations::Unregister("AlignStandIn");
  Stations::Unregister("SewStandIn");
  RegisterQuiltStations();

  EXPECT_EQ(journal, (std::vector<std::string>{
                         "align: QuiltingAlign step 0 waiting", "align: QuiltingAlign step 0 playing",
                         "sew: Quilting step 0 playing", "sew: Quilting step 0 waiting"}));
  // The level's one step is done: the completion stored the next level.
  EXPECT_EQ(GameManager::Of(game::testing::CurrentWorld())->curThriftType, ThriftTypes::Quilting);
  EXPECT_EQ(game.world.Prefs().GetInt(GameManager::kLevelKey), 2);
}

// Without a game manager a context answers that nothing plays, and every request does nothing.
TEST(Stations, AContextWithoutItsFlowAnswersThatNothingPlays) {
  engine::World world;
  const StepContext step = StepContext::Of(world);
  EXPECT_FALSE(step);
  EXPECT_FALSE(step.Is(ThriftTypes::Cutting));
  EXPECT_FALSE(step.Playing());
  step.BeginPlay();
  step.HandOver(ThriftTypes::Quilting);
  step.Done();
  EXPECT_FALSE(step.PlayingAs(ThriftTypes::Quilting));
}

TEST(Stations, AKindWithoutItsStationStillBecomesTheCurrentKindAndStartsNothing) {
  testing::RegisterTypes();
  GameWorld game("flow_scene.json", {}, /*storedLevel=*/1);
  game.Frames(2);
  EXPECT_EQ(GameManager::Of(game::testing::CurrentWorld())->curThriftType, ThriftTypes::QuiltingAlign);
  EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 0u);
}

}  // namespace
}  // namespace game
