// A level: the scene object that lists its DIY steps in play order. It has no behaviour; the game manager
// walks the steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/art/garment_look.h"
#include "game/flow/diy_data.h"

namespace game {

class LevelDIYHandler final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelDIYHandler";

  void Reflect(engine::Visitor& v) override {
    v("dIYDatas", dIYDatas);
    v("garment", garment);
    v("coins", coins);
  }
  // A level with no step, or an empty one, would never end.
  void CheckLoaded(engine::LoadCheck& check) const override;
  // Whether one of the level's steps is of `kind`.
  bool Plays(ThriftTypes kind) const;

  // At least one step. Entries are DIYData or a type derived from it (CuttingData).
  std::vector<std::unique_ptr<DIYData>> dIYDatas;
  // The look the model's garment (intact and torn) wears, from the level's start or from when the garment is
  // put on: at most one entry; none leaves the scene's own garment. A level that cuts has its dress choices
  // instead, put on as the cut begins.
  std::vector<GarmentLook> garment;
  // What completing the level pays (level_earnings.h); below 0 (the default) the scene's rule decides.
  int32_t coins = -1;
};

}  // namespace game
