// Registers the quilt stations, alignment and quilting: their types for scene files and what the flow needs
// of them (game/flow/station.h). A QuiltingAlign step starts at the alignment station, which hands over to the
// quilting station itself; a Quilting step starts at the quilting station.
#pragma once

#include <cstdint>

#include "game/flow/bot_action.h"

namespace game {

void RegisterQuiltStations();

// The bot's move while patches wait to be placed: the finger goes down on the next loose patch and drags it,
// a little each frame, to where the screen shows its place; it lets go once the patch has caught up under
// the finger. About two patches in five are first dropped on another patch's place, from which they fly back;
// which ones, and on which place, follows `seed` (the run's): one seed always drops the same ones.
AutoplayMove DragPatchToPlace(uint64_t seed);

}  // namespace game
