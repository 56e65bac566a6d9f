// One part of a jewel, as a mesh recipe, in one flat colour:
//
//   {"$type": "JewelPart", "kind": "link", "size": 0.0025, "color": "#e8c15a"}
//
// kinds: "link", a thin tube one unit long up the local y axis (the chain between two points, stretched to
// its length by the node's scale); "bead", a round bead of radius `size`; "stud", a clasp bead of radius
// `size` with a ring; "heart", "drop", "star" and "flower", a pendant `size` tall hanging below the point from
// a small bail (the flower's heart is of the metal).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class JewelPartRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "JewelPart";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  std::string kind = "bead";
  float size = 0.01f;
  engine::Color color = engine::Color::White();
  // The bail and ring of pendants and studs.
  engine::Color metalColor{0.91f, 0.76f, 0.35f, 1.0f};
};

}  // namespace game
