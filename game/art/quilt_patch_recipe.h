// A flat quilt piece lying on the x–z plane, `thickness` tall from y = 0, as a mesh recipe: a patch
// (square, half-square triangle, hexagon), a place marker on the board, the board itself or the tray (a
// rectangle of `size`). Its top carries uvs over the piece's square of `size`, so a print texture on its
// material lies across it; a band of `borderColor`, `border` wide, runs round the top's edge and down its
// sides, and the rest of the top is `color`.
//
//   {"$type": "QuiltPatch", "shape": "hexagon", "size": [0.3, 0.3], "thickness": 0.012,
//    "color": "#ffd6e4", "borderColor": "#ffffff", "border": 0.012}
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/mesh_recipe.h"

namespace game {

enum class QuiltShape { Square, Triangle, Hexagon };

class QuiltPatchRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "QuiltPatch";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  QuiltShape shape = QuiltShape::Square;
  // Width (x) and depth (z) of the square the shape fills.
  glm::vec2 size{0.3f, 0.3f};
  float thickness = 0.012f;
  float border = 0.012f;
  engine::Color color{1.0f, 0.84f, 0.89f, 1.0f};
  engine::Color borderColor = engine::Color::White();
};

}  // namespace game

SNIP_ENUM_NAMES(game::QuiltShape, {"square", 0}, {"triangle", 1}, {"hexagon", 2});
