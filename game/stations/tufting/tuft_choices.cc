// The UI manager's operations of the tufting step's choices, bound to their families here so the UI manager
// does not include the tufting station.
#include "game/stations/tufting/tuft_choices.h"

#include <utility>

namespace game {

void UIManager::ShowAvailableTufts(std::string header) {
  ShowChoices<TuftShapeChoice>(std::move(header));
}

void UIManager::SetTuftShape(int32_t tuftID, bool isChange, bool showMove) {
  SetChoice<TuftShapeChoice>(tuftID, isChange, showMove);
}

engine::Task UIManager::SetTuftShapeCo(engine::Ref<TuftShape> tuftData, int32_t tuftInd, bool showMove) {
  return ChoiceCo<TuftShapeChoice>(tuftData, tuftInd, showMove);
}

void UIManager::ShowAvailableTuftColors(std::string header) {
  ShowChoices<TuftColorChoice>(std::move(header));
}

void UIManager::SetTuftColor(int32_t tuftID) {
  SetChoice<TuftColorChoice>(tuftID, true, true);
}

engine::Task UIManager::SetTuftColorCo(TuftColor tuftData, int32_t tuftInd) {
  return ChoiceCo<TuftColorChoice>(tuftData, tuftInd, false);
}

}  // namespace game
