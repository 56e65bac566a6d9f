// Registers the tufting station: its types for scene files and what the flow needs of it
// (game/flow/station.h).
#pragma once

#include "game/flow/bot_action.h"

namespace game {

void RegisterTuftingStation();

// The bot's move when a region is done and the strip offers the colours again: it taps a colour other than
// the one just used (the shared choice move has already picked from these buttons once).
AutoplayMove PickRegionColor();

}  // namespace game
