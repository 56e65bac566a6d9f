// The dress choice of a cutting step on the choice strip: one button per dress of the cutting station, named
// by position; the first dress is applied at once without its move; a click on the highlighted dress is
// ignored; the station turns its dress selector and the highlight is taken only when that move is over. The
// UI manager's named operations of the dress choice (ShowAvailableDress, SetDress, SetDressCo) are bound to
// it in dress_choice.cc.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "game/flow/station.h"
#include "game/stations/cutting/cutting.h"
#include "game/ui/choice_family.h"
#include "game/ui/ui_manager.h"

namespace game {

struct DressChoice {
  using Entry = CuttingPreviewData;
  static constexpr ChoiceNaming kNaming = ChoiceNaming::Position;
  static constexpr std::string_view kNamePrefix = "";
  static constexpr bool kShowsNextStep = true;
  static constexpr bool kAppliesFirst = true;
  static constexpr ChoiceFilter kFilter = ChoiceFilter::IgnoreHighlighted;
  static constexpr ChoiceSelect kSelect = ChoiceSelect::AfterHandOff;
  static constexpr bool kHidesStripOnPick = false;

  static const std::vector<Entry>* List() {
    return Cutting::instance ? &Cutting::instance->cuttingPreviewDatas : nullptr;
  }
  static int32_t Id(const Entry& entry) { return entry.id; }
  static void SetIcon(engine::Image& icon, const Entry& entry, const std::vector<Entry>&) {
    icon.sprite = entry.dressIcon;
  }
  static bool TouchDisabled() { return Stations::ChoicesLocked(); }
  static void Set(UIManager& ui, int32_t id, bool isChange, bool showMove) {
    ui.SetDress(id, isChange, showMove);
  }
  static engine::Task HandOff(UIManager&, Entry entry, bool showMove) {
    if (Cutting::instance) co_await Cutting::instance->SetPreviewShape(entry, showMove);
  }
};

}  // namespace game
