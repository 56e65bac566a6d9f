// The choice strip's mechanism, on the flow fixture's strip, with a test station that offers swatches through
// four offers shaped as the game's four kinds of choice: dress (by position), design (by object name and
// position), colour ("Col" + id, hides the strip on a pick) and jewel ("Accessory" + id, a plain hand-off).
// The station notes every option handed to it, when, and what the strip looked like at that moment; a
// hand-off with a move takes kMoveFrames frames, as a station's turn of its selector would.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "game/flow/choice_offer.h"
#include "game/flow/highlight_colors.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;

// Receive waits one more frame after these, so a tap on a dress changes the selection 11 frames
// after the hand-off, not 10.
constexpr int kMoveFrames = 10;

struct Swatch {
  int32_t id = 0;
  std::string name;
  std::shared_ptr<engine::Sprite> icon;
  engine::Color col;
};

// A snapshot made inside Take. The strip's visibility and the selected position are copied at that
// moment because both may change later, and the tests check what came before the hand-off.
struct HandOff {
  int32_t id;
  bool showMove;
  int64_t frame;
  engine::FramePhase phase;
  bool stripShown;
  int32_t selButtonInd;
};

class SwatchStation final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SwatchStation";

  std::vector<Swatch> swatches;
  std::vector<HandOff> handOffs;
  // The station does not act on this flag itself; it blocks taps only through the offer's locked
  // callback.
  bool touchDisabled = false;

  void Take(const Swatch& swatch, bool showMove) {
    UIManager& ui = *UIManager::Of(game::testing::CurrentWorld());
    handOffs.push_back({swatch.id, showMove, GetWorld().Clock().frame, GetWorld().Phase(),
                        ui.buttonContainer->GetNode()->ActiveSelf(), ui.SelButtonInd()});
  }
  // The swatch is taken by value, so the coroutine keeps its own copy across the waits. Take runs
  // before the first wait, so the note shows the state at the start of the move, not at its end.
  engine::Task Receive(Swatch swatch, bool showMove) {
    Take(swatch, showMove);
    if (showMove) {
      for (int i = 0; i < kMoveFrames; ++i) co_await engine::NextFrame();
    }
    // Waited with or without a move: a hand-off without one lasts one frame, one with a move
    // eleven.
    co_await engine::NextFrame();
  }
};

// An empty Ref ends the task with no hand-off. The index is not checked here; it fits because
// OfferOf adds one option per swatch in the same order.
engine::Task Received(engine::Ref<SwatchStation> station, size_t index, bool showMove) {
  if (station) co_await station->Receive(station->swatches[index], showMove);
}

// A plain call: the station takes the jewel and the task ends.
engine::Task Taken(engine::Ref<SwatchStation> station, size_t index, bool showMove) {
  if (station) station->Take(station->swatches[index], showMove);
  // Nothing is awaited here, so this statement is what makes the function a coroutine that yields
  // a Task.
  co_return;
}

// The four kinds of choice, each declared as the game's stations declare theirs.
enum class Kind { DressLike, DesignLike, ColourLike, JewelLike };
// The touch lock test loops over this list. A new Kind has to be added here by hand, as well as to
// the switches below.
constexpr Kind kKinds[] = {Kind::DressLike, Kind::DesignLike, Kind::ColourLike, Kind::JewelLike};

// Every colour button shows the same icon, tinted with its colour.
const std::shared_ptr<engine::Sprite> sharedIcon = std::make_shared<engine::Sprite>();

// Turns the swatches into an offer of the given kind. Options keep the order of the swatches, so
// the index passed to apply also finds the swatch in the station.
ChoiceOffer OfferOf(Kind kind, SwatchStation& station, std::string header) {
  ChoiceOffer offer;
  offer.header = std::move(header);
  for (size_t i = 0; i < station.swatches.size(); ++i) {
    const Swatch& swatch = station.swatches[i];
    // For the second swatch (i = 1, id 7, Heart) the four cases give the names "1", "Heart1",
    // "Col7" and "Accessory7". Only the colour case fills in a tint, and it uses the shared icon
    // instead of the swatch's own.
    switch (kind) {
      case Kind::DressLike:
        offer.options.push_back({swatch.id, ChoiceButtonName::Position(i), swatch.icon, {}});
        break;
      case Kind::DesignLike:
        offer.options.push_back(
            {swatch.id, ChoiceButtonName::NameAndPosition(swatch.name, i), swatch.icon, {}});
        break;
      case Kind::ColourLike:
        offer.options.push_back(
            {swatch.id, ChoiceButtonName::PrefixAndId("Col", swatch.id), sharedIcon, swatch.col});
        break;
      case Kind::JewelLike:
        offer.options.push_back(
            {swatch.id, ChoiceButtonName::PrefixAndId("Accessory", swatch.id), swatch.icon, {}});
        break;
    }
  }
  const bool dressOrDesign = kind == Kind::DressLike || kind == Kind::DesignLike;
  // The tests below pin down the difference: Preview hands over the first option on showing and
  // ignores a tap on the highlighted button, while EveryPick waits for a tap and hands over
  // repeated ones too.
  offer.rules = dressOrDesign ? ChoiceRules::Preview() : ChoiceRules::EveryPick();
  // Set after the assignment above, which replaces the whole rules object and would overwrite an
  // earlier value.
  offer.rules.hidesStripOnPick = kind == Kind::ColourLike;
  // The lambdas copy this Ref, since they are called after this function has returned.
  engine::Ref<SwatchStation> held(&station);
  if (kind == Kind::JewelLike) {
    offer.apply = [held](size_t index, bool showMove) { return Taken(held, index, showMove); };
  } else {
    offer.apply = [held](size_t index, bool showMove) { return Received(held, index, showMove); };
  }
  // The flag is read at each call, so a test can lock a strip that is already showing. An empty
  // Ref counts as unlocked.
  offer.locked = [held] { return held && held->touchDisabled; };
  return offer;
}

// Labels for the failure traces only; they are not button names. The empty string is reached only
// by a value outside the four enumerators.
std::string NameOf(Kind kind) {
  switch (kind) {
    case Kind::DressLike:
      return "dress";
    case Kind::DesignLike:
      return "design";
    case Kind::ColourLike:
      return "Col";
    case Kind::JewelLike:
      return "Accessory";
  }
  return "";
}

// The flow fixture after its first frame, with a swatch station of `count` swatches: ids 5, 7, 9, ... and
// names Star, Heart, Moon, ...
class Strip {
 public:
  explicit Strip(int count) : game("flow_scene.json") {
    game.Frame();
    station = game.world.CreateNode("Swatches")->AddComponent<SwatchStation>();
    const char* names[] = {"Star", "Heart", "Moon", "Sun", "Leaf", "Drop", "Bolt", "Wave", "Knot", "Bell"};
    for (int i = 0; i < count; ++i) {
      // A separate sprite for each swatch, so that comparing pointers shows whether a button got
      // its own icon.
      auto icon = std::make_shared<engine::Sprite>();
      // Red grows by 0.1 a swatch, so the tints differ: the third swatch has id 9, the name Moon
      // and red 0.2.
      station->swatches.push_back(
          {5 + 2 * i, names[i % 10], icon, engine::Color(0.1f * i, 0.5f, 1.0f, 1.0f)});
    }
  }

  UIManager& ui() { return *UIManager::Of(game::testing::CurrentWorld()); }
  engine::Node& content() { return game.Node("Canvas/Strip/Content"); }
  engine::Node& button(size_t i) { return *content().Child(i); }
  engine::Color highlight(size_t i) { return button(i).GetComponent<engine::Image>()->color; }
  // One flag per button, in button order, true only where the colour equals the selected highlight
  // exactly. Without buttons the result is empty.
  std::vector<bool> highlights() {
    std::vector<bool> yellow;
    for (engine::Node* b : content().Children()) {
      yellow.push_back(b->GetComponent<engine::Image>()->color == kHighlightSelected);
    }
    return yellow;
  }
  bool stripShown() { return game.Node("Canvas/Strip").ActiveSelf(); }
  // Runs no frame, so a test can look at the strip as the offer leaves it before the end-of-frame
  // work.
  void Show(Kind kind, std::string header) { ui().Offer(OfferOf(kind, *station, std::move(header))); }
  // Shows the kind's choice and lets the first application settle.
  void ShowAndSettle(Kind kind) {
    Show(kind, "PICK ONE");
    // A Preview kind hands over its first option at the end of the first frame and Receive waits
    // one more; the third frame is slack.
    game.Frames(3);
  }

  GameWorld game;
  SwatchStation* station = nullptr;
};

void ExpectSingleEntry(Kind kind, bool applied, bool nextStepShown) {
  SCOPED_TRACE(NameOf(kind));
  Strip strip(1);
  strip.Show(kind, "ONLY ONE");
  strip.game.Frames(3);
  EXPECT_EQ(strip.content().ChildCount(), 0u);
  EXPECT_TRUE(strip.stripShown());
  EXPECT_EQ(strip.game.Get<engine::Label>("Canvas/Strip/Header").text, "ONLY ONE");
  EXPECT_EQ(strip.game.Node("Canvas/NextButton").ActiveSelf(), nextStepShown);
  // A failed ASSERT leaves this helper, so the reads of handOffs[0] below never touch an empty
  // vector.
  ASSERT_EQ(strip.station->handOffs.size(), applied ? 1u : 0u);
  if (applied) {
    EXPECT_EQ(strip.station->handOffs[0].id, 5);
    EXPECT_FALSE(strip.station->handOffs[0].showMove);
  }
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);
}

TEST(ChoiceStrip, ASingleEntryMakesNoButtonAndOnlyDressAndDesignApplyIt) {
  ExpectSingleEntry(Kind::DressLike, true, true);
  ExpectSingleEntry(Kind::DesignLike, true, true);
  ExpectSingleEntry(Kind::ColourLike, false, false);
  ExpectSingleEntry(Kind::JewelLike, false, false);
}

// The names are read without running a frame, so the buttons must exist as soon as the offer is
// made.
std::vector<std::string> ButtonNames(Kind kind) {
  Strip strip(3);
  strip.Show(kind, "NAMES");
  std::vector<std::string> names;
  for (engine::Node* button : strip.content().Children()) names.push_back(button->Name());
  return names;
}

TEST(ChoiceStrip, ButtonNamesOfEachKind) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(ButtonNames(Kind::DressLike), (Names{"0", "1", "2"}));
  EXPECT_EQ(ButtonNames(Kind::DesignLike), (Names{"Star0", "Heart1", "Moon2"}));
  EXPECT_EQ(ButtonNames(Kind::ColourLike), (Names{"Col5", "Col7", "Col9"}));
  EXPECT_EQ(ButtonNames(Kind::JewelLike), (Names{"Accessory5", "Accessory7", "Accessory9"}));
}

TEST(ChoiceStrip, ButtonsCarryTheirIconsAndColourButtonsShareOneTintedIcon) {
  Strip strip(3);
  strip.Show(Kind::DressLike, "ICONS");
  for (size_t i = 0; i < 3; ++i) {
    auto* icon = strip.button(i).Child(0)->Child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, strip.station->swatches[i].icon);
  }
  // Shown on the same strip without clearing it first: the new buttons must replace the old ones,
  // or the first three children would still be the dress buttons.
  strip.Show(Kind::ColourLike, "TINTS");
  for (size_t i = 0; i < 3; ++i) {
    auto* icon = strip.button(i).Child(0)->Child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, sharedIcon);
    EXPECT_EQ(icon->color, strip.station->swatches[i].col);
  }
}

TEST(ChoiceStrip, ShowingHighlightsTheFirstButtonAtTheEndOfTheFrameAndAppliesItWithoutAMove) {
  Strip strip(3);
  strip.game.world.Input().QueuePointerDown({540.0f, 1100.0f});  // holding elsewhere changes nothing
  strip.Show(Kind::DressLike, "CHOOSE");
  EXPECT_TRUE(strip.stripShown());
  EXPECT_TRUE(strip.game.Node("Canvas/NextButton").ActiveSelf());
  // Between the offer and the end of the frame the buttons exist, but none is highlighted and
  // nothing has been handed over.
  EXPECT_EQ(strip.highlights(), (std::vector{false, false, false}));
  EXPECT_TRUE(strip.station->handOffs.empty());

  strip.game.Frame();
  EXPECT_EQ(strip.highlights(), (std::vector{true, false, false}));
  ASSERT_EQ(strip.station->handOffs.size(), 1u);
  EXPECT_EQ(strip.station->handOffs[0].id, 5);
  EXPECT_FALSE(strip.station->handOffs[0].showMove);
  EXPECT_EQ(strip.station->handOffs[0].phase, engine::FramePhase::EndOfFrame);
  strip.game.Frames(3);
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);

  // Hiding and showing the strip keeps the highlight.
  strip.ui().DisplayBottomUI(false);
  strip.ui().DisplayBottomUI(true);
  EXPECT_EQ(strip.highlights(), (std::vector{true, false, false}));
}

// Picks the second button, lets that pick finish, taps it again and returns how many hand-offs the
// second tap alone caused.
size_t HandOffsAfterTappingTheHighlightedButton(Kind kind) {
  Strip strip(3);
  strip.ShowAndSettle(kind);
  strip.game.Tap(strip.button(1));
  // 13 frames outlast the 11 of a hand-off with a move, so the second tap meets a settled
  // selection and not a running move.
  strip.game.Frames(kMoveFrames + 3);
  size_t before = strip.station->handOffs.size();
  EXPECT_EQ(strip.ui().SelButtonInd(), 1);
  strip.ui().DisplayBottomUI(true);  // a colour pick hid it; the tufting station shows it again
  strip.game.Tap(strip.button(1));
  strip.game.Frames(kMoveFrames + 3);
  EXPECT_EQ(strip.highlights(), (std::vector{false, true, false}));
  return strip.station->handOffs.size() - before;
}

TEST(ChoiceStrip, TheHighlightedDressOrDesignIsIgnoredButAColourOrJewelIsAppliedAgain) {
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton(Kind::DressLike), 0u);
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton(Kind::DesignLike), 0u);
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton(Kind::ColourLike), 1u);
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton(Kind::JewelLike), 1u);
}

TEST(ChoiceStrip, ADressMovesItsHighlightAtOnceButSelectsOnlyAfterTheStationsMove) {
  Strip strip(3);
  strip.ShowAndSettle(Kind::DressLike);
  strip.game.Tap(strip.button(2));
  EXPECT_EQ(strip.highlights(), (std::vector{false, false, true}));
  // The first hand-off came from showing the strip, without a move; the second is the tap.
  ASSERT_EQ(strip.station->handOffs.size(), 2u);
  EXPECT_EQ(strip.station->handOffs[1].id, 9);
  EXPECT_TRUE(strip.station->handOffs[1].showMove);
  // The highlight is already on the third button, yet the station still sees the old selection. A
  // colour or jewel pick is the other way round.
  EXPECT_EQ(strip.station->handOffs[1].selButtonInd, 0);
  // These ten frames use up the move's loop; the single frame after them is Receive's last wait,
  // and only then does the selection become 2.
  strip.game.Frames(kMoveFrames);
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);
  strip.game.Frame();
  EXPECT_EQ(strip.ui().SelButtonInd(), 2);
}

TEST(ChoiceStrip, TheTouchLockBlocksEveryKindOfClick) {
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    Strip strip(3);
    strip.ShowAndSettle(kind);
    // Taken after settling and compared later instead of fixed values, because the kinds start
    // differently: dress and design already have one hand-off, colour and jewel none.
    std::vector<bool> highlights = strip.highlights();
    size_t before = strip.station->handOffs.size();
    strip.station->touchDisabled = true;
    strip.game.Tap(strip.button(1));
    strip.game.Tap(strip.button(2));
    strip.game.Frames(kMoveFrames + 3);
    EXPECT_EQ(strip.station->handOffs.size(), before);
    EXPECT_EQ(strip.highlights(), highlights);
    EXPECT_TRUE(strip.stripShown());
    EXPECT_EQ(strip.ui().SelButtonInd(), 0);
  }
}

TEST(ChoiceStrip, PickingAColourHidesTheStripBeforeTheStationReacts) {
  auto pick = [](Kind kind) {
    Strip strip(3);
    strip.ShowAndSettle(kind);
    // The tap is expected to be handled within the next frame, so its number is worked out before
    // tapping.
    int64_t tapFrame = strip.game.world.Clock().frame + 1;
    strip.game.Tap(strip.button(1));
    EXPECT_EQ(strip.stripShown(), kind != Kind::ColourLike);
    EXPECT_EQ(strip.highlights(), (std::vector{false, true, false}));
    EXPECT_EQ(strip.ui().SelButtonInd(), 1);
    EXPECT_EQ(strip.station->handOffs.size(), 1u);
    // ASSERT cannot be used in a lambda that returns a value, so this keeps back() from being
    // called on an empty vector. The size check above has already failed by then.
    if (strip.station->handOffs.empty()) return HandOff{};
    HandOff seen = strip.station->handOffs.back();
    EXPECT_EQ(seen.frame, tapFrame);
    EXPECT_EQ(seen.phase, engine::FramePhase::EndOfFrame);
    // The position is chosen before the station hears of it.
    EXPECT_EQ(seen.selButtonInd, 1);
    return seen;
  };
  // This is the visibility noted during the hand-off, so it proves the order: the strip was hidden
  // before the station was told.
  EXPECT_FALSE(pick(Kind::ColourLike).stripShown);
  EXPECT_TRUE(pick(Kind::JewelLike).stripShown);
}

TEST(ChoiceStrip, EveryShowScrollsTheStripBackToItsStartAtTheEndOfTheFrame) {
  Strip strip(10);
  strip.ShowAndSettle(Kind::ColourLike);
  auto& scroll = strip.game.Get<engine::ScrollView>("Canvas/Strip");
  // Ten buttons have to be wider than the strip. With nothing to scroll, the position checks below
  // would prove nothing.
  ASSERT_GT(scroll.ScrollableWidth(), 0.0f);
  scroll.SetHorizontalNormalizedPosition(0.8f);
  strip.Show(Kind::DressLike, "AGAIN");
  // The offer itself leaves the scroll position alone; the reset comes with the end of the frame.
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, 0.8f);
  strip.game.Frame();
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, 0.0f);
}

TEST(ChoiceStrip, ClearButtonsEmptiesTheContentAndShowsTheStrip) {
  Strip strip(4);
  strip.ShowAndSettle(Kind::JewelLike);
  // The tap and the hiding move the selection to 3 and the strip out of view, so that ClearButtons
  // has to restore both as well as remove the four buttons.
  strip.game.Tap(strip.button(3));
  strip.ui().DisplayBottomUI(false);
  strip.ui().ClearButtons();
  EXPECT_EQ(strip.content().ChildCount(), 0u);
  EXPECT_TRUE(strip.stripShown());
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);
}

}  // namespace
}  // namespace game
