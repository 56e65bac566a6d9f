// The three anchors the peeling tool follows across a sticker, laid out on the dress when the scene loads
// (engine/core/node_layout.h):
//
//   {"name": "Tag", "layout": {"$type": "PeelLineAnchors", "garment": "Dress",
//                              "wearer": "Girl/Body/Garment/Dress", "centre": [0, 1.1], "halfLength": 0.065}}
//
// makes P0, P1 and P2 from `halfLength` left of the sticker's centre (garment x and height) to as far right,
// `standOff` in front of the dress where the centre is, each with level handles In and Out a third of the way
// to its neighbour.
#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/node_layout.h"
#include "engine/render/mesh.h"

namespace game {

class PeelLineAnchorsLayout final : public engine::NodeLayout {
 public:
  static constexpr std::string_view kRecordType = "PeelLineAnchors";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Lay(engine::Node& node) const override;

  std::shared_ptr<engine::Mesh> garment;
  engine::Ref<engine::Node> wearer;
  glm::vec2 centre{0.0f};
  float halfLength = 0.05f;
  float standOff = 0.03f;
};

}  // namespace game
