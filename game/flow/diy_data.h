// One step of a level: which kind of DIY step it is, and so which station plays it. Stations that need more
// data per step derive from it (CuttingData carries a cut line); level files tag each step with its type.
#pragma once

#include <string_view>

#include "engine/core/reflect.h"
#include "game/flow/game_types.h"

namespace game {

class DIYData : public engine::Record {
 public:
  static constexpr std::string_view kRecordType = "DIYData";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override { v("thriftTypes", thriftTypes); }

  ThriftTypes thriftTypes = ThriftTypes::Cutting;
};

}  // namespace game
