// The model's stand, as a mesh recipe: a round podium `height` tall standing on the origin, its top edge
// rounded by `bevel`, with a band of `bandColor` round its side.
//
//   {"$type": "Stand", "radius": 0.55, "height": 0.12, "topColor": "#ffffff", "sideColor": "#e9d8f7"}
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class StandRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Stand";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  float radius = 0.55f;
  float height = 0.12f;
  float bevel = 0.03f;
  int32_t segments = 48;
  engine::Color topColor = engine::Color::White();
  engine::Color sideColor{0.91f, 0.85f, 0.97f, 1.0f};
  engine::Color bandColor{1.0f, 0.8f, 0.87f, 1.0f};
};

}  // namespace game
