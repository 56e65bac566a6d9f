// The jewel choice of a jewellery step on the choice strip: one button per design, named "Accessory" + id;
// nothing is applied when the strip opens (the scene's jewel is in play); every click applies its design,
// the highlighted one again too, and the highlight moves before the station replaces the jewel. The UI
// manager's named operations of the jewel choice (ShowAvailableAccessories, SetAccessory, SetAccessoryCo)
// are bound to it in jewel_choice.cc.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "game/flow/station.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/ui/choice_family.h"
#include "game/ui/ui_manager.h"

namespace game {

struct JewelChoice {
  using Entry = AccessoriesData;
  static constexpr ChoiceNaming kNaming = ChoiceNaming::PrefixAndId;
  static constexpr std::string_view kNamePrefix = "Accessory";
  static constexpr bool kShowsNextStep = false;
  static constexpr bool kAppliesFirst = false;
  static constexpr ChoiceFilter kFilter = ChoiceFilter::Every;
  static constexpr ChoiceSelect kSelect = ChoiceSelect::BeforeHandOff;
  static constexpr bool kHidesStripOnPick = false;

  static const std::vector<Entry>* List() {
    return AccessoriesController::instance ? &AccessoriesController::instance->accessoriesDatas : nullptr;
  }
  static int32_t Id(const Entry& entry) { return entry.id; }
  // The icon is the one of the design at the list position equal to this design's id (the designs are
  // numbered by position); an id that is no position shows the design's own icon.
  static void SetIcon(engine::Image& icon, const Entry& entry, const std::vector<Entry>& list) {
    bool isPosition = entry.id >= 0 && static_cast<size_t>(entry.id) < list.size();
    icon.sprite = isPosition ? list[static_cast<size_t>(entry.id)].spr : entry.spr;
  }
  static bool TouchDisabled() { return Stations::ChoicesLocked(); }
  static void Set(UIManager& ui, int32_t id, bool, bool) { ui.SetAccessory(id); }
  static engine::Task HandOff(UIManager&, Entry entry, bool) {
    if (AccessoriesController::instance) AccessoriesController::instance->SetAccessory(entry);
    co_return;
  }
};

}  // namespace game
