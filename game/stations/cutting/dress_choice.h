// The dress choice of a cutting step on the choice strip: one button per dress of the cutting station, named
// by position; the first dress is applied at once without its move; a click on the highlighted dress is
// ignored; the station turns its dress selector (Cutting::SetPreviewShape) and the strip takes the highlight
// as its selected position only when that move is over. The next-step button comes with it.
#pragma once

#include <string>

#include "game/flow/choice_offer.h"

namespace game {

class Cutting;

ChoiceOffer DressChoice(Cutting& station, std::string header);

}  // namespace game
