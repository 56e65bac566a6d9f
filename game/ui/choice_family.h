// The choice strip's four kinds of choice (dress, tuft design, tuft colour, jewel) are one family: a show
// operation that fills the strip with a button per option, a set operation that each button's click calls
// with its option's id, and a frame task that highlights the button and hands the option to the station. What
// sets the kinds apart is described by a small traits struct, one per kind, which UIManager's member
// templates (ShowChoices, SetChoice, ChoiceCo) take:
//
//   struct DressChoice {
//     using Entry = CuttingPreviewData;
//     static constexpr ChoiceNaming kNaming = ChoiceNaming::Position;
//     static constexpr std::string_view kNamePrefix = "";
//     static constexpr bool kShowsNextStep = true;      // the next-step button comes with the strip
//     static constexpr bool kAppliesFirst = true;       // entry 0 is applied at once, without its move
//     static constexpr ChoiceFilter kFilter = ChoiceFilter::IgnoreHighlighted;
//     static constexpr ChoiceSelect kSelect = ChoiceSelect::AfterHandOff;
//     static constexpr bool kHidesStripOnPick = false;
//     static const std::vector<Entry>* List();          // the station's options; null without the station
//     static int32_t Id(const Entry& entry);
//     static void SetIcon(engine::Image& icon, const Entry& entry, const std::vector<Entry>& list);
//     static bool TouchDisabled();                      // Stations::ChoicesLocked(): a station's lock
//     static void Set(UIManager& ui, int32_t id, bool isChange, bool showMove);   // UIManager::SetDress
//     static engine::Task HandOff(UIManager& ui, Entry entry, bool showMove);      // the station's part
//   };
//
// A family with ChoiceNaming::ObjectNameAndPosition also gives `static std::string ObjectName(const Entry&)`.
// Each family lives in its station's folder (game/stations/cutting/dress_choice.h); the UI manager knows only
// the mechanism.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/ui/image.h"

namespace game {

class UIManager;

// How a choice button is named: its position in the list ("0", "1", ...); the option's scene object name
// followed by the position ("Star2"); or a prefix followed by the option's id ("Col3").
enum class ChoiceNaming { Position, ObjectNameAndPosition, PrefixAndId };

// Which clicks reach the station: all but a click on the highlighted button (a dress or a design is not
// applied twice), or every one (a colour or a jewel may be applied again).
enum class ChoiceFilter { IgnoreHighlighted, Every };

// When the highlighted position moves to the picked button: after the station's own move has ended, or before
// the option is handed over.
enum class ChoiceSelect { AfterHandOff, BeforeHandOff };

template <class F>
concept ChoiceFamily = requires(const typename F::Entry& entry, const std::vector<typename F::Entry>& list,
                                engine::Image& icon, UIManager& ui, int32_t id, bool flag) {
  { F::kNaming } -> std::convertible_to<ChoiceNaming>;
  { F::kNamePrefix } -> std::convertible_to<std::string_view>;
  { F::kShowsNextStep } -> std::convertible_to<bool>;
  { F::kAppliesFirst } -> std::convertible_to<bool>;
  { F::kFilter } -> std::convertible_to<ChoiceFilter>;
  { F::kSelect } -> std::convertible_to<ChoiceSelect>;
  { F::kHidesStripOnPick } -> std::convertible_to<bool>;
  { F::List() } -> std::convertible_to<const std::vector<typename F::Entry>*>;
  { F::Id(entry) } -> std::convertible_to<int32_t>;
  F::SetIcon(icon, entry, list);
  { F::TouchDisabled() } -> std::convertible_to<bool>;
  F::Set(ui, id, flag, flag);
  { F::HandOff(ui, entry, flag) } -> std::same_as<engine::Task>;
};

}  // namespace game
