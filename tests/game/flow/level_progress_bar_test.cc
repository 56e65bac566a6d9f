// The level progress bar on the flow fixture: Level0 makes 4 markers, and no station of the fixture advances
// the bar, so each case calls UpdateProgress as the stations would.
#include "game/flow/level_progress_bar.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;

// A marker reduced to the two things a player can see, so a whole bar compares as one vector
// through the defaulted equality.
struct MarkerLook {
  bool yellow;
  bool markShown;
  friend bool operator==(const MarkerLook&, const MarkerLook&) = default;
};

// Makes a failed row readable: the looks after two updates, {d, Y, w, w}, print as "w+ Y+ w- w- ",
// the letter giving the colour and the sign whether the inner mark shows.
std::string Describe(const std::vector<MarkerLook>& looks) {
  std::string text;
  for (const MarkerLook& look : looks)
    text += std::string(look.yellow ? "Y" : "w") + (look.markShown ? "+ " : "- ");
  return text;
}

// Reads the nodes themselves, not the bar's own record. The inner mark must be the marker's first
// child. A colour that is neither highlight fails here, because the bool alone would pass it off
// as white.
std::vector<MarkerLook> LooksOf(const engine::Node& content) {
  std::vector<MarkerLook> looks;
  for (engine::Node* marker : content.Children()) {
    engine::Color color = marker->GetComponent<engine::Image>()->color;
    EXPECT_TRUE(color == kHighlightNormal || color == kHighlightSelected);
    looks.push_back({color == kHighlightSelected, marker->Child(0)->ActiveSelf()});
  }
  return looks;
}

TEST(LevelProgressBar, MarkersAfterKUpdates) {
  constexpr MarkerLook w{false, false};  // white, inner mark hidden
  constexpr MarkerLook d{false, true};   // white, reached
  constexpr MarkerLook Y{true, true};    // the current one
  struct Case {
    int updates;
    std::vector<MarkerLook> looks;
  };
  const Case cases[] = {
      {0, {w, w, w, w}},
      {1, {Y, w, w, w}},
      {2, {d, Y, w, w}},
      {4, {d, d, d, Y}},
      // More updates than markers: all reached, none current.
      {5, {d, d, d, d}},
      {7, {d, d, d, d}},
  };
  for (const Case& c : cases) {
    // A new world for each row, since the bar's progress accumulates and the row counts its
    // updates from none.
    GameWorld game("flow_scene.json");
    game.Frame();
    auto& bar = game.Get<LevelProgressBar>("Canvas/Progress");
    for (int i = 0; i < c.updates; ++i) bar.UpdateProgress();
    // The index starts at -1 and is not held at the last marker: seven updates on four markers
    // give 6, which is why no marker is yellow then.
    EXPECT_EQ(bar.ProgressInd(), c.updates - 1);
    std::vector<MarkerLook> looks = LooksOf(game.Node("Canvas/Progress/Markers"));
    EXPECT_EQ(looks, c.looks) << c.updates << " updates: " << Describe(looks);
  }
}

TEST(LevelProgressBar, MarkersAreInstancesOfTheTemplateInOrderUnderTheContent) {
  GameWorld game("flow_scene.json", {}, /*storedLevel=*/2);
  game.Frame();
  auto& bar = game.Get<LevelProgressBar>("Canvas/Progress");
  engine::Node& content = game.Node("Canvas/Progress/Markers");
  ASSERT_EQ(bar.Markers().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Compares node addresses, because the markers share one name and a name check could not tell
    // a wrong order.
    EXPECT_EQ(bar.Markers()[i].Get(), content.Child(i));
    EXPECT_EQ(content.Child(i)->Name(), "Marker");
  }
}

TEST(LevelProgressBar, ACountOfZeroMakesNoMarkersAndUpdatesChangeNothingVisible) {
  GameWorld game("flow_scene.json", {}, /*storedLevel=*/1);
  // Changed before the first frame, so the bar is already built from the altered step. The cast is
  // needed because the value is set as a plain number.
  GameManager::Of(game::testing::CurrentWorld())->CurLevel()->dIYDatas[0]->thriftTypes =
      static_cast<ThriftTypes>(-3);
  game.Frame();
  auto& bar = game.Get<LevelProgressBar>("Canvas/Progress");
  engine::Node& content = game.Node("Canvas/Progress/Markers");
  bar.UpdateProgress();
  bar.UpdateProgress();
  EXPECT_TRUE(bar.Markers().empty());
  EXPECT_EQ(content.ChildCount(), 0u);
  EXPECT_TRUE(content.ActiveSelf());
}

TEST(LevelProgressBar, DisplayProgressShowsAndHidesTheWholeBar) {
  GameWorld game("flow_scene.json");
  game.Frame();
  auto& bar = game.Get<LevelProgressBar>("Canvas/Progress");
  // Ends on a second hide, so the bar must also hide again after having been shown.
  for (bool show : {false, true, false}) {
    bar.DisplayProgress(show);
    EXPECT_EQ(game.Node("Canvas/Progress/Markers").ActiveSelf(), show);
  }
}

}  // namespace
}  // namespace game
