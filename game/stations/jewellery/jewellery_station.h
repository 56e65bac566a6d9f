// Registers the jewellery station: its types for scene files and what the flow needs of it
// (game/flow/station.h).
#pragma once

#include "game/flow/bot_action.h"

namespace game {

void RegisterJewelleryStation();

// The bot's move while a jewellery step plays: the finger goes down on the jewel's free end and drags it,
// a little each frame, to where the screen shows the current hook.
AutoplayMove DragStudToHook();

}  // namespace game
