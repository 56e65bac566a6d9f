// Makes a node's walkable area from a floor as it is drawn, when the scene loads (engine/core/node_layout.h):
//
//   {"name": "Walkable", "layout": {"$type": "WalkableFloor", "mesh": "FloorMesh", "floor": "Boutique/Floor",
//                                   "inset": {"left": 0.3, "right": 0.3, "front": 0.2, "back": 1.1}}}
//
// `mesh` is the floor's Box mesh and `floor` the node that draws it (layouts run before components read
// their fields, so the mesh is named here as well); the layout adds a NavArea to the node whose one polygon
// is the top of that box where `floor` stands, brought in from each side by `inset` (in the floor's own
// units: left -x, right +x, front -z, back +z), where the walls and the displays stand. The walkable ground thus follows the floor wherever the
// scene puts it and however large it is made.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/node_layout.h"
#include "engine/render/mesh.h"

namespace game {

struct FloorInset {
  float left = 0.0f;
  float right = 0.0f;
  float front = 0.0f;
  float back = 0.0f;

  void Reflect(engine::Visitor& v);
};

class WalkableFloorLayout final : public engine::NodeLayout {
 public:
  static constexpr std::string_view kRecordType = "WalkableFloor";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Lay(engine::Node& node) const override;

  std::shared_ptr<engine::Mesh> mesh;
  engine::Ref<engine::Node> floor;
  FloorInset inset;
};

}  // namespace game
