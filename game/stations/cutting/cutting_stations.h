// Registers the cutting and peeling stations: their types for scene files and what the flow needs of them
// (game/flow/station.h).
#pragma once

namespace game {

void RegisterCuttingStations();

}  // namespace game
