#include "game/stations/register_stations.h"

#include "game/stations/cutting/cutting_stations.h"

namespace game {

void RegisterStations() {
  RegisterCuttingStations();
}

}  // namespace game
