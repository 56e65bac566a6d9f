// The tufting step's two choices on the choice strip.
//
// The design choice: one button per design copy, named after the design's scene object and its position
// ("Star2"); the first design is applied at once; a click on the highlighted design is ignored; the
// highlight moves when the station has shown the new outline. The NEXT button comes with it.
//
// The colour choice: one button per colour, named "Col" + id, every one showing the station's colour icon
// tinted with its colour; nothing is applied when the strip opens; every click applies its colour (the
// highlighted one again too), the highlight moves and the strip hides before the station takes the colour.
//
// The UI manager's named operations of both (ShowAvailableTufts, SetTuftShape, SetTuftShapeCo,
// ShowAvailableTuftColors, SetTuftColor, SetTuftColorCo) are bound to them in tuft_choices.cc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "game/flow/station.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/choice_family.h"
#include "game/ui/ui_manager.h"

namespace game {

struct TuftShapeChoice {
  using Entry = engine::Ref<TuftShape>;
  static constexpr ChoiceNaming kNaming = ChoiceNaming::ObjectNameAndPosition;
  static constexpr std::string_view kNamePrefix = "";
  static constexpr bool kShowsNextStep = true;
  static constexpr bool kAppliesFirst = true;
  static constexpr ChoiceFilter kFilter = ChoiceFilter::IgnoreHighlighted;
  static constexpr ChoiceSelect kSelect = ChoiceSelect::AfterHandOff;
  static constexpr bool kHidesStripOnPick = false;

  static const std::vector<Entry>* List() {
    return Tufting::instance ? &Tufting::instance->tuftShapes : nullptr;
  }
  // A copy that has gone since (it never does while the scene lives) reads as id -1.
  static int32_t Id(const Entry& entry) { return entry ? entry->id : -1; }
  static std::string ObjectName(const Entry& entry) {
    return entry ? entry->GetNode()->Name() : std::string();
  }
  static void SetIcon(engine::Image& icon, const Entry& entry, const std::vector<Entry>&) {
    if (entry) icon.sprite = entry->shapeSpr;
  }
  static bool TouchDisabled() { return Stations::ChoicesLocked(); }
  static void Set(UIManager& ui, int32_t id, bool isChange, bool showMove) {
    ui.SetTuftShape(id, isChange, showMove);
  }
  static engine::Task HandOff(UIManager&, Entry entry, bool showMove) {
    if (Tufting::instance) co_await Tufting::instance->SetShape(entry, showMove);
  }
};

struct TuftColorChoice {
  using Entry = TuftColor;
  static constexpr ChoiceNaming kNaming = ChoiceNaming::PrefixAndId;
  static constexpr std::string_view kNamePrefix = "Col";
  static constexpr bool kShowsNextStep = false;
  static constexpr bool kAppliesFirst = false;
  static constexpr ChoiceFilter kFilter = ChoiceFilter::Every;
  static constexpr ChoiceSelect kSelect = ChoiceSelect::BeforeHandOff;
  static constexpr bool kHidesStripOnPick = true;

  static const std::vector<Entry>* List() {
    return Tufting::instance ? &Tufting::instance->tuftColors : nullptr;
  }
  static int32_t Id(const Entry& entry) { return entry.id; }
  static void SetIcon(engine::Image& icon, const Entry& entry, const std::vector<Entry>&) {
    icon.sprite = Tufting::instance ? Tufting::instance->tuftColorIcon : nullptr;
    icon.color = entry.col;
  }
  static bool TouchDisabled() { return Stations::ChoicesLocked(); }
  static void Set(UIManager& ui, int32_t id, bool, bool) { ui.SetTuftColor(id); }
  static engine::Task HandOff(UIManager&, Entry entry, bool) {
    if (Tufting::instance) co_await Tufting::instance->SetTuftColor(entry);
  }
};

}  // namespace game
