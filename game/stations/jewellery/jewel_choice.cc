#include "game/stations/jewellery/jewel_choice.h"

#include <utility>

#include "game/stations/jewellery/accessories_controller.h"

namespace game {
namespace {

engine::Task HangDesign(engine::Ref<AccessoriesController> station, size_t index) {
  if (station && index < station->accessoriesDatas.size())
    station->SetAccessory(station->accessoriesDatas[index]);
  co_return;
}

}  // namespace

ChoiceOffer JewelChoice(AccessoriesController& station, std::string header) {
  ChoiceOffer offer;
  offer.header = std::move(header);
  const std::vector<AccessoriesData>& designs = station.accessoriesDatas;
  for (const AccessoriesData& design : designs) {
    // The icon is the one of the design at the list position equal to this design's id (the designs are
    // numbered by position); an id that is no position shows the design's own icon.
    const bool isPosition = design.id >= 0 && static_cast<size_t>(design.id) < designs.size();
    offer.options.push_back({design.id,
                             ChoiceButtonName::PrefixAndId("Accessory", design.id),
                             isPosition ? designs[static_cast<size_t>(design.id)].spr : design.spr,
                             {}});
  }
  offer.rules = ChoiceRules::EveryPick();
  offer.apply = [station = engine::Ref<AccessoriesController>(&station)](size_t index, bool) {
    return HangDesign(station, index);
  };
  return offer;
}

}  // namespace game
