// One cut line of the cutting (or peeling) station: the garment mesh it cuts, the blend shapes the cut fills
// in order, and the Bézier anchors the knife follows. A level file may also name it as a step, since it is a
// DIYData.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/flow/diy_data.h"

namespace game {

class CuttingData : public DIYData {
 public:
  static constexpr std::string_view kRecordType = "CuttingData";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override {
    DIYData::Reflect(v);
    v("cutObj", cutObj);
    v("blendShapeID", blendShapeID);
    v("finishBlendShapeID", finishBlendShapeID);
    v("cutPts", cutPts);
  }

  engine::Ref<engine::SkinnedMeshRenderer> cutObj;
  // Indices into cutObj's blend shapes, in the order the cut fills them; may be empty.
  std::vector<int32_t> blendShapeID;
  // Carried with the line for the designers; nothing reads it.
  std::string finishBlendShapeID;
  // The anchors in cutting order, at least two; each has its incoming and outgoing handle as children 0
  // and 1.
  std::vector<engine::Ref<engine::Node>> cutPts;
};

}  // namespace game
