// Makes a jewel's points when the scene loads (engine/core/node_layout.h): a straight chain along the node's
// x axis, centred on it, which is the rope's rest shape.
//
//   {"name": "PearlJewel", "components": [{"type": "Rope", "fields": {"gravity": 6, "iterations": 12}}],
//    "layout": {"$type": "JewelChain", "points": 13, "spacing": 0.024, "material": "Painted",
//               "link": "GoldLink", "stud": "GoldStud", "bead": "Pearl", "beadEvery": 2, "pendant": "Heart"}}
//
// makes P0 … P12, each with a RopePoint. Every point after the first has its link (child 0, "Link", the
// `link` mesh turned to run back to the previous point and scaled to `spacing`); the two ends carry the
// `stud`, the middle point the `pendant` when there is one, and every `beadEvery`-th point between a `bead`.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/node_layout.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace game {

class JewelChainLayout final : public engine::NodeLayout {
 public:
  static constexpr std::string_view kRecordType = "JewelChain";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Lay(engine::Node& node) const override;

  int32_t points = 12;
  float spacing = 0.025f;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Mesh> link;
  std::shared_ptr<engine::Mesh> stud;
  std::shared_ptr<engine::Mesh> bead;
  int32_t beadEvery = 0;
  std::shared_ptr<engine::Mesh> pendant;
};

}  // namespace game
