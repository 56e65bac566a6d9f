// A dress of the dress selector, as a mesh recipe: the silhouette's dress hanging from a little hanger, the
// hanger's hook at the origin and the dress below it, its front facing -z.
//
//   {"$type": "DressPreview", "silhouette": {"length": 0.8, "tiers": 2}, "hangerColor": "#f4e6c8"}
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"
#include "game/art/dress_silhouette.h"

namespace game {

class DressPreviewRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "DressPreview";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  DressSilhouette silhouette;
  float depth = 0.8f;
  int32_t columns = 40;
  int32_t rows = 32;
  engine::Color color = engine::Color::White();
  engine::Color trimColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color hangerColor{0.96f, 0.9f, 0.78f, 1.0f};

  // How far below the hook the top of the dress hangs.
  static constexpr float kDrop = 0.1f;
};

}  // namespace game
