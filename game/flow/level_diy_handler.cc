#include "game/flow/level_diy_handler.h"

#include <string>

#include "engine/core/load_check.h"

namespace game {

void LevelDIYHandler::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(!dIYDatas.empty(), "dIYDatas", "at least one step");
  for (size_t i = 0; i < dIYDatas.size(); ++i) {
    check.Require(dIYDatas[i] != nullptr, "dIYDatas/" + std::to_string(i), "a step, not null");
  }
  check.Require(garment.size() <= 1, "garment", "at most one look");
}

}  // namespace game
