/*
 * Gathers the registration of all station folders into one call, RegisterStations, which runs them
 * in turn; a new folder needs its call added here.
 */
#include "game/stations/register_stations.h"

#include "game/stations/cutting/cutting_stations.h"
#include "game/stations/jewellery/jewellery_station.h"
#include "game/stations/quilt/quilt_station.h"
#include "game/stations/tufting/tufting_station.h"

namespace game {

void RegisterStations() {
  RegisterCuttingStations();
  RegisterJewelleryStation();
  RegisterQuiltStations();
  RegisterTuftingStation();
}

}  // namespace game
