// The jewel choice of a jewellery step on the choice strip: one button per design, named "Accessory" + id;
// nothing is applied when the strip opens (the scene's jewel is in play); every click applies its design,
// the highlighted one again too, and the strip's selected position moves before the station replaces the
// jewel (AccessoriesController::SetAccessory).
#pragma once

#include <string>

#include "game/flow/choice_offer.h"

namespace game {

class AccessoriesController;

ChoiceOffer JewelChoice(AccessoriesController& station, std::string header);

}  // namespace game
