// The peeling station's tool, as a mesh recipe: a little scraper with the edge of its flat, rounded blade at
// the origin and its handle rising along +y.
//
//   {"$type": "PeelingTool", "length": 0.18, "bladeWidth": 0.045}
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class PeelingToolRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "PeelingTool";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  float length = 0.18f;
  float bladeWidth = 0.045f;
  float handleRadius = 0.014f;
  engine::Color handleColor{1.0f, 0.72f, 0.77f, 1.0f};
  engine::Color bladeColor{0.81f, 0.85f, 0.89f, 1.0f};
};

}  // namespace game
