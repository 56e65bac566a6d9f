// A dress of the dress selector and of the shop, as a mesh recipe: the silhouette's dress, its front facing
// -z, the origin where a hanger's hook would hang it (the top of the dress `kDrop` below). The skirt has an
// inside: a lining a shade darker than the cloth, a band of the trim colour round the hem and a rolled edge
// joining the two, so it reads as cloth from any side.
//
//   {"$type": "DressPreview", "silhouette": {"length": 0.8, "tiers": 2}, "hangerColor": "#f4e6c8",
//    "mount": "form", "standHeight": 1.74}
//
// `mount` says what holds it: "hanger" a little hanger with its hook at the origin; "form" a dress form in
// it (its shoulders and neck closing the dress's top) on a pole down to a round foot whose underside lies
// `standHeight` below the origin, so the dress stands on the floor or a display.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"
#include "game/art/dress_silhouette.h"

namespace game {

class MeshBuilder;

enum class DressMount { Hanger, Form };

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
  // The hanger's, or the dress form's and its stand's.
  engine::Color hangerColor{0.96f, 0.9f, 0.78f, 1.0f};
  DressMount mount = DressMount::Hanger;
  float standHeight = 1.2f;

  // How far below the hook the top of the dress hangs.
  static constexpr float kDrop = 0.1f;
  // How deep the band round the hem is, and how far inside the cloth the lining lies.
  static constexpr float kHemBand = 0.035f;
  static constexpr float kLiningInset = 0.007f;

 private:
  void BuildHanger(MeshBuilder& builder) const;
  void BuildForm(MeshBuilder& builder) const;
};

}  // namespace game

SNIP_ENUM_NAMES(game::DressMount, {"hanger", 0}, {"form", 1});
