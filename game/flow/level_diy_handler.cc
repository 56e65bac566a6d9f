/*
 * Checks a level's data at load and tells which kinds of step it contains.
 */
#include "game/flow/level_diy_handler.h"

#include <algorithm>
#include <string>

#include "engine/core/load_check.h"

namespace game {

void LevelDIYHandler::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(!dIYDatas.empty(), "dIYDatas", "at least one step");
  for (size_t i = 0; i < dIYDatas.size(); ++i) {
    check.Require(dIYDatas[i] != nullptr, "dIYDatas/" + std::to_string(i), "a step, not null");
  }
  // The game manager dresses from the first entry, so a second look would go unused.
  check.Require(garment.size() <= 1, "garment", "at most one look");
}

// Null steps are passed over, and an empty list gives false.
bool LevelDIYHandler::Plays(ThriftTypes kind) const {
  return std::any_of(dIYDatas.begin(), dIYDatas.end(),
                     [kind](const auto& step) { return step && step->thriftTypes == kind; });
}

}  // namespace game
