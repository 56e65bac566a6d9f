// A level: the scene object that lists its DIY steps in play order. It has no behaviour; the game manager
// walks the steps.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/flow/diy_data.h"

namespace game {

class LevelDIYHandler final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelDIYHandler";

  void Reflect(engine::Visitor& v) override { v("dIYDatas", dIYDatas); }
  // A level with no step, or an empty one, would never end.
  void CheckLoaded(engine::LoadCheck& check) const override;

  // At least one step. Entries are DIYData or a type derived from it (CuttingData).
  std::vector<std::unique_ptr<DIYData>> dIYDatas;
};

}  // namespace game
