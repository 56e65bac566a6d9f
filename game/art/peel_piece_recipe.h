// A sticker to peel off the dress, as a mesh recipe:
//
//   {"$type": "PeelPiece", "size": [0.1, 0.07], "cornerRadius": 0.02, "curls": 6, "nodeRotation": [60, 0, 0]}
//
// A rounded sticker facing -z: a front layer in `color` with a border of `borderColor` and, `thickness`
// behind it, a paper back in `backColor`. `curls` blend shapes ("Curl_<k>") peel it from its left edge to its
// right: at full weight of shapes 0 to k the part left of the peel front, (k + 1) / curls of the way across,
// has come away towards the viewer round a bend of `curlRadius`, turning `liftAngle` degrees so that its
// paper back shows, and what lies past the bend stands out straight at that angle over the rest. All shapes
// at 100 have the whole sticker standing off the dress, hinged at its right edge. Each shape moves the patch
// from one such state to the next, so the weights add up.
//
// The peeling station throws a finished piece along its node's -z. `nodeRotation` (Euler degrees) is the
// rotation of the node the piece sits on: the patch is built turned back by it, so it still faces -z in the
// world while the node's -z points the way the piece should fly (up and away, say).
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class PeelPieceRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "PeelPiece";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  glm::vec2 size{0.1f, 0.07f};
  float cornerRadius = 0.015f;
  int32_t columns = 20;
  int32_t rows = 12;
  int32_t curls = 6;
  float curlRadius = 0.012f;
  float border = 0.008f;
  float thickness = 0.001f;
  float liftAngle = 140.0f;
  glm::vec3 nodeRotation{0.0f};
  engine::Color color = engine::Color::White();
  engine::Color borderColor = engine::Color::White();
  engine::Color backColor{0.95f, 0.94f, 0.91f, 1.0f};

  // Where the sticker's middle at the flat point `flat` (z = 0) lies, and which way its front faces, when the
  // peel front is `progress` (0 to 1) of the way across; before the node's rotation is undone.
  void PeeledPose(glm::vec3 flat, float progress, glm::vec3& position, glm::vec3& normal) const;
};

}  // namespace game
