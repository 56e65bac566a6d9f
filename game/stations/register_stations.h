// Registers every station of the game: one line per station folder in register_stations.cc.
#pragma once

namespace game {

void RegisterStations();

}  // namespace game
