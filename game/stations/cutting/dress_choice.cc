/*
 * Turns the station's dress list into buttons, and a picked position back into an entry of that
 * same list.
 */
#include "game/stations/cutting/dress_choice.h"

#include <utility>

#include "game/stations/cutting/cutting.h"

namespace game {
namespace {

engine::Task TurnToDress(engine::Ref<Cutting> station, size_t index, bool showMove) {
  if (!station || index >= station->cuttingPreviewDatas.size()) co_return;
  co_await station->SetPreviewShape(station->cuttingPreviewDatas[index], showMove);
}

}  // namespace

ChoiceOffer DressChoice(Cutting& station, std::string header) {
  ChoiceOffer offer;
  offer.header = std::move(header);
  for (size_t i = 0; i < station.cuttingPreviewDatas.size(); ++i) {
    const CuttingPreviewData& dress = station.cuttingPreviewDatas[i];
    // Order matters: a pick comes back as a position, not an id, so option i must stay
    // cuttingPreviewDatas[i].
    offer.options.push_back({dress.id, ChoiceButtonName::Position(i), dress.dressIcon, {}});
  }
  offer.rules = ChoiceRules::Preview();
  // A plain lambda, not a coroutine: TurnToDress takes its arguments by value, so a suspended turn
  // doesn't depend on these captures.
  offer.apply = [station = engine::Ref<Cutting>(&station)](size_t index, bool showMove) {
    return TurnToDress(station, index, showMove);
  };
  return offer;
}

}  // namespace game
