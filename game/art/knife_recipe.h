// The cutting station's knife, as a mesh recipe: a craft knife with its blade's tip at the origin and its
// handle rising along +y, so the station can hold the tip on the cut line and tilt the handle towards the
// player.
//
//   {"$type": "Knife", "length": 0.2, "handleColor": "#9fd8cb", "bladeColor": "#e3e9f0"}
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class KnifeRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Knife";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  float length = 0.2f;
  float handleRadius = 0.013f;
  engine::Color handleColor{0.62f, 0.85f, 0.8f, 1.0f};
  engine::Color gripColor{1.0f, 0.78f, 0.85f, 1.0f};
  engine::Color bladeColor{0.89f, 0.91f, 0.94f, 1.0f};
};

}  // namespace game
