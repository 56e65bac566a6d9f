// Places a node on the front of the dress when the scene loads (engine/core/node_layout.h), the way a
// sticker sits on it:
//
//   {"name": "Tag", "layout": {"$type": "OnGarmentFront", "garment": "Dress",
//                              "wearer": "Girl/Body/Garment/Dress", "point": [0, 1.1], "standOff": 0.008}}
//
// puts the node where the dress's front is at garment x and height `point`, `standOff` nearer the viewer
// (along the garment's -z). Its rotation, scale, components and children stay as the file gives them.
#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/node_layout.h"
#include "engine/render/mesh.h"
#include "game/art/garment_recipe.h"

namespace game {

class OnGarmentFrontLayout final : public engine::NodeLayout {
 public:
  static constexpr std::string_view kRecordType = "OnGarmentFront";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Lay(engine::Node& node) const override;

  std::shared_ptr<engine::Mesh> garment;
  engine::Ref<engine::Node> wearer;
  glm::vec2 point{0.0f};
  float standOff = 0.0f;

  // The garment z of the dress's front at garment x and height `point` (x clamped to the dress's width).
  static float FrontDepthAt(const GarmentRecipe& recipe, glm::vec2 point);
};

}  // namespace game
