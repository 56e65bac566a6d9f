// The UI manager's operations of the dress choice, bound to its family here so the UI manager does not
// include the cutting station.
#include "game/stations/cutting/dress_choice.h"

#include <utility>

namespace game {

void UIManager::ShowAvailableDress(std::string header) {
  ShowChoices<DressChoice>(std::move(header));
}

void UIManager::SetDress(int32_t dressID, bool isChange, bool showMove) {
  SetChoice<DressChoice>(dressID, isChange, showMove);
}

engine::Task UIManager::SetDressCo(CuttingPreviewData cutPreviewData, int32_t cutInd, bool showMove) {
  return ChoiceCo<DressChoice>(std::move(cutPreviewData), cutInd, showMove);
}

}  // namespace game
