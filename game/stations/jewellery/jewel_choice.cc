// The UI manager's operations of the jewel choice, bound to its family here so the UI manager does not
// include the jewellery station.
#include "game/stations/jewellery/jewel_choice.h"

#include <utility>

namespace game {

void UIManager::ShowAvailableAccessories(std::string header) {
  ShowChoices<JewelChoice>(std::move(header));
}

void UIManager::SetAccessory(int32_t accessoryID) {
  SetChoice<JewelChoice>(accessoryID, true, true);
}

engine::Task UIManager::SetAccessoryCo(AccessoriesData accessoryData, int32_t accessoryInd) {
  return ChoiceCo<JewelChoice>(std::move(accessoryData), accessoryInd, false);
}

}  // namespace game
