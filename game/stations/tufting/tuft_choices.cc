/*
 * Builds the two offers for the choice strip and turns a picked index back into a call on the
 * station. Options are pushed in list order with none skipped, so an option's position is also its
 * index in tuftShapes or tuftColors. The callbacks keep a Ref and look the element up when the
 * pick arrives.
 */
#include "game/stations/tufting/tuft_choices.h"

#include <utility>

#include "game/stations/tufting/tufting.h"

namespace game {
namespace {

// The Ref is taken by value so that the coroutine holds its own copy while suspended. A lost
// station or an index past the end finishes the task with nothing changed.
engine::Task ShowDesign(engine::Ref<Tufting> station, size_t index, bool showMove) {
  if (!station || index >= station->tuftShapes.size()) co_return;
  co_await station->SetShape(station->tuftShapes[index], showMove);
}

engine::Task TakeColor(engine::Ref<Tufting> station, size_t index) {
  if (!station || index >= station->tuftColors.size()) co_return;
  co_await station->SetTuftColor(station->tuftColors[index]);
}

}  // namespace

ChoiceOffer TuftDesignChoice(Tufting& station, std::string header) {
  ChoiceOffer offer;
  offer.header = std::move(header);
  for (size_t i = 0; i < station.tuftShapes.size(); ++i) {
    // A copy that has gone since (it never does while the scene lives) reads as id -1, with no icon of its own.
    const TuftShape* design = station.tuftShapes[i].Get();
    // A missing design still takes its slot: with the second of three gone, the third keeps index
    // 2.
    ChoiceOption option{design ? design->id : -1,
                        ChoiceButtonName::NameAndPosition(design ? design->GetNode()->Name() : "", i),
                        {},
                        {}};
    if (design) option.icon = design->shapeSpr;
    offer.options.push_back(std::move(option));
  }
  offer.rules = ChoiceRules::Preview();
  offer.apply = [station = engine::Ref<Tufting>(&station)](size_t index, bool showMove) {
    return ShowDesign(station, index, showMove);
  };
  return offer;
}

ChoiceOffer TuftColorChoice(Tufting& station, std::string header) {
  ChoiceOffer offer;
  offer.header = std::move(header);
  for (const TuftColor& color : station.tuftColors) {
    offer.options.push_back(
        {color.id, ChoiceButtonName::PrefixAndId("Col", color.id), station.tuftColorIcon, color.col});
  }
  offer.rules = ChoiceRules::EveryPick();
  // Set after the preset is assigned, which would overwrite it.
  offer.rules.hidesStripOnPick = true;
  offer.apply = [station = engine::Ref<Tufting>(&station)](size_t index, bool) {
    return TakeColor(station, index);
  };
  return offer;
}

}  // namespace game
