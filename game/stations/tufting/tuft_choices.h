// The tufting step's two choices on the choice strip.
//
// The design choice: one button per design copy, named after the design's scene object and its position
// ("Star2"); the first design is applied at once; a click on the highlighted design is ignored; the strip's
// selected position moves when the station has shown the new outline (Tufting::SetShape). The next-step
// button comes with it.
//
// The colour choice: one button per colour, named "Col" + id, every one showing the station's colour icon
// tinted with its colour; nothing is applied when the strip opens; every click applies its colour (the
// highlighted one again too), the selected position moves and the strip hides before the station takes the
// colour (Tufting::SetTuftColor).
#pragma once

#include <string>

#include "game/flow/choice_offer.h"

namespace game {

class Tufting;

ChoiceOffer TuftDesignChoice(Tufting& station, std::string header);
ChoiceOffer TuftColorChoice(Tufting& station, std::string header);

}  // namespace game
