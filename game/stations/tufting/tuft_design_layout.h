// The anchors of a tuft design's lines, laid out when the scene loads (engine/core/node_layout.h), from the
// design's geometry (tuft_design.h):
//
//   {"name": "Heart", "components": [{"type": "TuftShape", "fields": {"id": 1, "shapeSpr": "TuftHeart"}}],
//    "layout": {"$type": "TuftDesign", "design": "heart", "size": 0.26, "spacing": 0.012}}
//
// makes, under the node, "Outline/O<i>" (one line per outlined part) and "Region<r>/L<l>" (one line per part
// of each region), each line's anchors "A<k>" with their handles "In" and "Out" as children 0 and 1. The
// design lies in the node's xz plane (x to the right, z up the design) with its tufts rising along +y; each
// region stands `regionLift` above the one before, so a later region's tufts lie over an earlier one's. The
// TuftShape on the node, if any, gets the lines: its shapeOutline and tuftRegion are the ones laid here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/node_layout.h"

namespace game {

class TuftDesignLayout final : public engine::NodeLayout {
 public:
  static constexpr std::string_view kRecordType = "TuftDesign";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Lay(engine::Node& node) const override;

  std::string design = "heart";
  // Across the design, in units.
  float size = 0.26f;
  // Between neighbouring turns (or zigs) of a fill line.
  float spacing = 0.012f;
  float regionLift = 0.0015f;
};

}  // namespace game
