/*
 * Holds the one process-wide list of stations, which is changed by name and searched by step kind.
 * Find and All hand out a pointer and a reference into that list, so a station pointer should not
 * be kept across a later Register or Unregister.
 */
#include "game/flow/station.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace game {

std::vector<Station>& Stations::List() {
  static std::vector<Station> stations;
  return stations;
}

void Stations::Register(Station station) {
  assert(station.entry && "a station needs an entry: what LoadLevel starts for its step kind");
  std::vector<Station>& stations = List();
  auto same = std::find_if(stations.begin(), stations.end(),
                           [&](const Station& other) { return other.name == station.name; });
  for (const Station& other : stations) {
    // The entry about to be replaced is left out, or registering a station again would clash with
    // its own kinds.
    if (other.name == station.name) continue;
    for (ThriftTypes kind : station.kinds) {
      (void)kind;
      assert(std::find(other.kinds.begin(), other.kinds.end(), kind) == other.kinds.end() &&
             "two stations play one step kind: give the kind to one of them");
    }
  }
  // A replacement keeps the old entry's place, so the order seen through All does not change.
  if (same != stations.end()) {
    *same = std::move(station);
  } else {
    stations.push_back(std::move(station));
  }
}

void Stations::Unregister(const std::string& name) {
  std::erase_if(List(), [&](const Station& station) { return station.name == name; });
}

const Station* Stations::Find(ThriftTypes kind) {
  for (const Station& station : List()) {
    if (std::find(station.kinds.begin(), station.kinds.end(), kind) != station.kinds.end()) return &station;
  }
  return nullptr;
}

const std::vector<Station>& Stations::All() {
  return List();
}

bool Stations::ChoicesLocked(const engine::World& world) {
  const std::vector<Station>& stations = List();
  return std::any_of(stations.begin(), stations.end(), [&](const Station& station) {
    // An empty function counts as not locked; calling it would throw.
    return station.choicesLocked && station.choicesLocked(world);
  });
}

}  // namespace game
