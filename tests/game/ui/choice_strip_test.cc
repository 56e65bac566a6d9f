// The choice strip's mechanism, on the flow fixture's strip, with a test station that offers swatches through
// four families shaped as the game's four kinds of choice: dress (by position), design (by object name and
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
#include "game/flow/highlight_colors.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::GameWorld;

// Each test builds a Strip, opens a choice with ShowChoices for one family, runs frames or taps a
// button, then reads the result from three places: the button colours, SelButtonInd and the
// station's handOffs. The families hold no state of their own apart from one shared icon; their
// constants and static functions steer UIManager's templates, which call back into the station
// through HandOff. The station is reached through a static reference, so it must be set before a
// choice is shown. Highlighting and applying the first entry wait for the end of a frame, so a
// test must run a frame before it looks for them.
constexpr int kMoveFrames = 10;

struct Swatch {
  int32_t id = 0;
  std::string name;
  std::shared_ptr<engine::Sprite> icon;
  engine::Color col;
};

// The strip's state is sampled on entry to the station, so these fields tell what had already
// happened when the option arrived, not how the pick ended. A dress tapped at position 2 is noted
// with selButtonInd 0, because its position is stored only later.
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
  // Set by the Strip constructor, not by the component itself; each new Strip points it at its own
  // station.
  static inline engine::Ref<SwatchStation> instance;

  std::vector<Swatch> swatches;
  std::vector<HandOff> handOffs;
  bool touchDisabled = false;

  void Take(const Swatch& swatch, bool showMove) {
    UIManager& ui = *UIManager::instance;
    handOffs.push_back({swatch.id, showMove, GetWorld().Clock().frame, GetWorld().Phase(),
                        ui.buttonContainer->GetNode()->ActiveSelf(), ui.SelButtonInd()});
  }
  // The swatch is taken by value so that the coroutine owns it across its waits. The note is made
  // before the first wait, so it carries the frame and phase in which the task began.
  engine::Task Receive(Swatch swatch, bool showMove) {
    Take(swatch, showMove);
    if (showMove) {
      for (int i = 0; i < kMoveFrames; ++i) co_await engine::NextFrame();
    }
    // Waited with or without a move, so a hand-off lasts 1 frame without a move and 10 + 1 = 11
    // with one. The tests that check when a dress is selected count on this extra frame.
    co_await engine::NextFrame();
  }
};

struct SwatchFamily {
  using Entry = Swatch;
  // Null until a station is set; afterwards it points at the station's own vector, so the swatches
  // must stay in place while the strip uses them.
  static const std::vector<Swatch>* List() {
    return SwatchStation::instance ? &SwatchStation::instance->swatches : nullptr;
  }
  static int32_t Id(const Swatch& swatch) { return swatch.id; }
  static std::string ObjectName(const Swatch& swatch) { return swatch.name; }
  static void SetIcon(engine::Image& icon, const Swatch& swatch, const std::vector<Swatch>&) {
    icon.sprite = swatch.icon;
  }
  static bool TouchDisabled() { return SwatchStation::instance->touchDisabled; }
  // Not a coroutine itself: it passes on the task that Receive creates, with the swatch moved into
  // that task's parameter.
  static engine::Task HandOff(UIManager&, Swatch swatch, bool showMove) {
    return SwatchStation::instance->Receive(std::move(swatch), showMove);
  }
};

struct DressLike : SwatchFamily {
  static constexpr ChoiceNaming kNaming = ChoiceNaming::Position;
  static constexpr std::string_view kNamePrefix = "";
  static constexpr bool kShowsNextStep = true;
  static constexpr bool kAppliesFirst = true;
  static constexpr ChoiceFilter kFilter = ChoiceFilter::IgnoreHighlighted;
  static constexpr ChoiceSelect kSelect = ChoiceSelect::AfterHandOff;
  static constexpr bool kHidesStripOnPick = false;
  // The family is named outright, so a family derived from this one needs a Set of its own; an
  // inherited one would run the pick under DressLike's rules.
  static void Set(UIManager& ui, int32_t id, bool isChange, bool showMove) {
    ui.SetChoice<DressLike>(id, isChange, showMove);
  }
};

struct DesignLike : DressLike {
  static constexpr ChoiceNaming kNaming = ChoiceNaming::ObjectNameAndPosition;
  static void Set(UIManager& ui, int32_t id, bool isChange, bool showMove) {
    ui.SetChoice<DesignLike>(id, isChange, showMove);
  }
};

// Differs from the dress in every rule: nothing is applied on showing, a tap on the highlighted
// button counts, and the position is stored before the station is told.
struct ColourLike : SwatchFamily {
  static constexpr ChoiceNaming kNaming = ChoiceNaming::PrefixAndId;
  static constexpr std::string_view kNamePrefix = "Col";
  static constexpr bool kShowsNextStep = false;
  static constexpr bool kAppliesFirst = false;
  static constexpr ChoiceFilter kFilter = ChoiceFilter::Every;
  static constexpr ChoiceSelect kSelect = ChoiceSelect::BeforeHandOff;
  static constexpr bool kHidesStripOnPick = true;
  // Every button shows the same icon, tinted with its colour.
  static inline std::shared_ptr<engine::Sprite> sharedIcon = std::make_shared<engine::Sprite>();
  static void SetIcon(engine::Image& icon, const Swatch& swatch, const std::vector<Swatch>&) {
    icon.sprite = sharedIcon;
    icon.color = swatch.col;
  }
  // Both flags are dropped and fixed values passed, so a colour is always handed over without a
  // move and Receive ends after one frame.
  static void Set(UIManager& ui, int32_t id, bool, bool) { ui.SetChoice<ColourLike>(id, true, false); }
};

// Keeps the colour's naming scheme, filter and selection order, and hides only what differs. The
// icon setter has to be replaced too, or the jewels would show the shared tinted icon.
struct JewelLike : ColourLike {
  static constexpr std::string_view kNamePrefix = "Accessory";
  static constexpr bool kHidesStripOnPick = false;
  static void SetIcon(engine::Image& icon, const Swatch& swatch, const std::vector<Swatch>&) {
    icon.sprite = swatch.icon;
  }
  static void Set(UIManager& ui, int32_t id, bool, bool) { ui.SetChoice<JewelLike>(id, true, false); }
  // A plain call: the station takes the jewel and the task ends.
  static engine::Task HandOff(UIManager&, Swatch swatch, bool showMove) {
    // Goes to Take rather than Receive, so the hand-off contains no frame wait at all.
    SwatchStation::instance->Take(swatch, showMove);
    co_return;
  }
};

static_assert(ChoiceFamily<DressLike> && ChoiceFamily<DesignLike> && ChoiceFamily<ColourLike> &&
              ChoiceFamily<JewelLike>);

// The flow fixture after its first frame, with a swatch station of `count` swatches: ids 5, 7, 9, ... and
// names Star, Heart, Moon, ...
class Strip {
 public:
  explicit Strip(int count) : game("flow_scene.json") {
    game.Frame();
    station = game.world.CreateNode("Swatches")->AddComponent<SwatchStation>();
    SwatchStation::instance = station;
    const char* names[] = {"Star", "Heart", "Moon", "Sun", "Leaf", "Drop", "Bolt", "Wave", "Knot", "Bell"};
    for (int i = 0; i < count; ++i) {
      auto icon = std::make_shared<engine::Sprite>();
      // Ids step by two so that an id can't be mistaken for a position: i = 2 gives id 9, Moon.
      // Red grows by 0.1 a swatch, so the tints differ from button to button.
      station->swatches.push_back(
          {5 + 2 * i, names[i % 10], icon, engine::Color(0.1f * i, 0.5f, 1.0f, 1.0f)});
    }
  }

  UIManager& ui() { return *UIManager::instance; }
  engine::Node& content() { return game.Node("Canvas/Strip/Content"); }
  engine::Node& button(size_t i) { return *content().Child(i); }
  engine::Color highlight(size_t i) { return button(i).GetComponent<engine::Image>()->color; }
  // One flag per button in child order, true only when the button's own image has exactly the
  // selected colour. The icon is a separate image two levels down, so a colour's tint does not
  // affect this.
  std::vector<bool> highlights() {
    std::vector<bool> yellow;
    for (engine::Node* b : content().Children()) {
      yellow.push_back(b->GetComponent<engine::Image>()->color == kHighlightSelected);
    }
    return yellow;
  }
  bool stripShown() { return game.Node("Canvas/Strip").ActiveSelf(); }
  // Shows the family's choice and lets the first application settle.
  template <class F>
  void ShowAndSettle() {
    // The first frame's end starts the first application, and Receive then waits one frame more;
    // three frames cover both.
    ui().ShowChoices<F>("PICK ONE");
    game.Frames(3);
  }

  GameWorld game;
  SwatchStation* station = nullptr;
};

template <class F>
void ExpectSingleEntry(bool applied, bool nextStepShown) {
  // Dress and design both have an empty prefix, so the naming rule tells them apart in the trace.
  SCOPED_TRACE(F::kNamePrefix.empty() ? std::string(F::kNaming == ChoiceNaming::Position ? "dress" : "design")
                                      : std::string(F::kNamePrefix));
  Strip strip(1);
  strip.ui().ShowChoices<F>("ONLY ONE");
  strip.game.Frames(3);
  EXPECT_EQ(strip.content().ChildCount(), 0u);
  EXPECT_TRUE(strip.stripShown());
  EXPECT_EQ(strip.game.Get<engine::Label>("Canvas/Strip/Header").text, "ONLY ONE");
  EXPECT_EQ(strip.game.Node("Canvas/NextButton").ActiveSelf(), nextStepShown);
  // An assertion, because the checks below index the first hand-off.
  ASSERT_EQ(strip.station->handOffs.size(), applied ? 1u : 0u);
  if (applied) {
    EXPECT_EQ(strip.station->handOffs[0].id, 5);
    EXPECT_FALSE(strip.station->handOffs[0].showMove);
  }
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);
}

TEST(ChoiceStrip, ASingleEntryMakesNoButtonAndOnlyDressAndDesignApplyIt) {
  ExpectSingleEntry<DressLike>(true, true);
  ExpectSingleEntry<DesignLike>(true, true);
  ExpectSingleEntry<ColourLike>(false, false);
  ExpectSingleEntry<JewelLike>(false, false);
}

template <class F>
std::vector<std::string> ButtonNames() {
  // No frame is run: the buttons must exist with their names as soon as ShowChoices returns.
  Strip strip(3);
  strip.ui().ShowChoices<F>("NAMES");
  std::vector<std::string> names;
  for (engine::Node* button : strip.content().Children()) names.push_back(button->Name());
  return names;
}

TEST(ChoiceStrip, ButtonNamesOfEachKind) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(ButtonNames<DressLike>(), (Names{"0", "1", "2"}));
  EXPECT_EQ(ButtonNames<DesignLike>(), (Names{"Star0", "Heart1", "Moon2"}));
  EXPECT_EQ(ButtonNames<ColourLike>(), (Names{"Col5", "Col7", "Col9"}));
  EXPECT_EQ(ButtonNames<JewelLike>(), (Names{"Accessory5", "Accessory7", "Accessory9"}));
}

TEST(ChoiceStrip, ButtonsCarryTheirIconsAndColourButtonsShareOneTintedIcon) {
  Strip strip(3);
  strip.ui().ShowChoices<DressLike>("ICONS");
  for (size_t i = 0; i < 3; ++i) {
    auto* icon = strip.button(i).Child(0)->Child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, strip.station->swatches[i].icon);
  }
  // Shown over the dress choice with no frame between, so the old buttons must already be out of
  // the content when button(i) is read below.
  strip.ui().ShowChoices<ColourLike>("TINTS");
  for (size_t i = 0; i < 3; ++i) {
    auto* icon = strip.button(i).Child(0)->Child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, ColourLike::sharedIcon);
    EXPECT_EQ(icon->color, strip.station->swatches[i].col);
  }
}

TEST(ChoiceStrip, ShowingHighlightsTheFirstButtonAtTheEndOfTheFrameAndAppliesItWithoutAMove) {
  Strip strip(3);
  strip.game.world.Input().QueuePointerDown({540.0f, 1100.0f});  // holding elsewhere changes nothing
  strip.ui().ShowChoices<DressLike>("CHOOSE");
  EXPECT_TRUE(strip.stripShown());
  EXPECT_TRUE(strip.game.Node("Canvas/NextButton").ActiveSelf());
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

// Counts only what the second tap adds. For a dress, showing gives 1 hand-off and the first tap 2,
// and the repeat leaves 2, so the result is 0; for a colour the counts go 0, 1, 2 and the result
// is 1.
template <class F>
size_t HandOffsAfterTappingTheHighlightedButton() {
  Strip strip(3);
  strip.ShowAndSettle<F>();
  strip.game.Tap(strip.button(1));
  // 13 frames outlast the 11 a dress or design needs, so the first pick is fully selected before
  // the second tap.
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
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton<DressLike>(), 0u);
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton<DesignLike>(), 0u);
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton<ColourLike>(), 1u);
  EXPECT_EQ(HandOffsAfterTappingTheHighlightedButton<JewelLike>(), 1u);
}

TEST(ChoiceStrip, ADressMovesItsHighlightAtOnceButSelectsOnlyAfterTheStationsMove) {
  Strip strip(3);
  strip.ShowAndSettle<DressLike>();
  strip.game.Tap(strip.button(2));
  EXPECT_EQ(strip.highlights(), (std::vector{false, false, true}));
  // The first is the application on showing, the second is the tap.
  ASSERT_EQ(strip.station->handOffs.size(), 2u);
  EXPECT_EQ(strip.station->handOffs[1].id, 9);
  EXPECT_TRUE(strip.station->handOffs[1].showMove);
  EXPECT_EQ(strip.station->handOffs[1].selButtonInd, 0);
  // Receive waits 10 frames for the move and one more before it ends, so the old position must
  // still stand here and change on the next frame.
  strip.game.Frames(kMoveFrames);
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);
  strip.game.Frame();
  EXPECT_EQ(strip.ui().SelButtonInd(), 2);
}

TEST(ChoiceStrip, TheTouchLockBlocksEveryKindOfClick) {
  // The null pointer only lets the compiler deduce the family; it is never read.
  auto blocked = []<class F>(F*) {
    Strip strip(3);
    strip.ShowAndSettle<F>();
    std::vector<bool> highlights = strip.highlights();
    size_t before = strip.station->handOffs.size();
    strip.station->touchDisabled = true;
    // Neither tapped button is the one highlighted on showing, so for a dress the filter on
    // highlighted buttons can't be what stops the tap.
    strip.game.Tap(strip.button(1));
    strip.game.Tap(strip.button(2));
    strip.game.Frames(kMoveFrames + 3);
    EXPECT_EQ(strip.station->handOffs.size(), before);
    EXPECT_EQ(strip.highlights(), highlights);
    EXPECT_TRUE(strip.stripShown());
    EXPECT_EQ(strip.ui().SelButtonInd(), 0);
  };
  blocked(static_cast<DressLike*>(nullptr));
  blocked(static_cast<DesignLike*>(nullptr));
  blocked(static_cast<ColourLike*>(nullptr));
  blocked(static_cast<JewelLike*>(nullptr));
}

TEST(ChoiceStrip, PickingAColourHidesTheStripBeforeTheStationReacts) {
  auto pick = []<class F>(F*) {
    Strip strip(3);
    strip.ShowAndSettle<F>();
    // Read before the tap, whose hand-off is expected in the very next frame.
    int64_t tapFrame = strip.game.world.Clock().frame + 1;
    strip.game.Tap(strip.button(1));
    EXPECT_EQ(strip.stripShown(), !F::kHidesStripOnPick);
    EXPECT_EQ(strip.highlights(), (std::vector{false, true, false}));
    EXPECT_EQ(strip.ui().SelButtonInd(), 1);
    EXPECT_EQ(strip.station->handOffs.size(), 1u);
    // ASSERT macros need a function returning void, so the empty case is left by hand before
    // back() is called.
    if (strip.station->handOffs.empty()) return HandOff{};
    HandOff seen = strip.station->handOffs.back();
    EXPECT_EQ(seen.frame, tapFrame);
    EXPECT_EQ(seen.phase, engine::FramePhase::EndOfFrame);
    // The position is chosen before the station hears of it.
    EXPECT_EQ(seen.selButtonInd, 1);
    return seen;
  };
  // This checks the strip as the station saw it; the check inside the lambda looks at it after the
  // tap.
  EXPECT_FALSE(pick(static_cast<ColourLike*>(nullptr)).stripShown);
  EXPECT_TRUE(pick(static_cast<JewelLike*>(nullptr)).stripShown);
}

TEST(ChoiceStrip, EveryShowScrollsTheStripBackToItsStartAtTheEndOfTheFrame) {
  // Ten buttons make the content wider than the view; without that there would be nothing to
  // scroll.
  Strip strip(10);
  strip.ShowAndSettle<ColourLike>();
  auto& scroll = strip.game.Get<engine::ScrollView>("Canvas/Strip");
  ASSERT_GT(scroll.ScrollableWidth(), 0.0f);
  scroll.SetHorizontalNormalizedPosition(0.8f);
  // A different family from the one scrolled, so the reset can't depend on showing the same choice
  // again.
  strip.ui().ShowChoices<DressLike>("AGAIN");
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, 0.8f);
  strip.game.Frame();
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, 0.0f);
}

TEST(ChoiceStrip, ClearButtonsEmptiesTheContentAndShowsTheStrip) {
  Strip strip(4);
  strip.ShowAndSettle<JewelLike>();
  // Picking the last button and hiding the strip first moves both values off what is expected
  // below, so the checks prove that ClearButtons resets them.
  strip.game.Tap(strip.button(3));
  strip.ui().DisplayBottomUI(false);
  strip.ui().ClearButtons();
  EXPECT_EQ(strip.content().ChildCount(), 0u);
  EXPECT_TRUE(strip.stripShown());
  EXPECT_EQ(strip.ui().SelButtonInd(), 0);
}

}  // namespace
}  // namespace game
