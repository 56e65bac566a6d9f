// The model's dress, as a mesh recipe:
//
//   {"$type": "Garment", "top": 1.22, "waist": 0.95, "hem": 0.15, "hemRadius": 0.42,
//    "cutLines": [{"name": "Knee", "points": [[-1, 0.5], [1, 0.5]], "sectors": 8}]}
//
// A fitted bodice from `top` down to `waist` and a bell skirt flaring out to `hem`, around the upright axis
// with the front facing -z (towards an unrotated camera); a sash at the waist and two shoulder straps. Each
// cut line adds its blend shapes (named "<line>_<k>"), in list order: shape k lifts the skirt of the k-th
// slice across the front and back, below the line, onto the line, following the skirt's surface, so driving a
// line's shapes from 0 to 100 in order trims the dress along it from left to right. A line that follows an
// earlier one moves the vertices from where that cut left them, so the weights of a level's lines add up.
//
// `tornDepth` above 0 makes the torn version: a ragged hem of notches that deep.
//
// What a dress's look may change without moving the surface its cut lines lie on (a chosen dress's look,
// game/art/garment_look.h): the colours, `hemScallops` arcs `hemScallopDepth` deep along the hem (the rows
// below a cut line are lifted onto it whatever the hem), and `tiers`, that many tiers of skirt told apart by
// seams of the trim colour.
//
// The skirt has an inside: a lining `kLiningInset` within the cloth, a shade darker, joined to the cloth by a
// rolled edge of the trim colour along the hem, and (on an untorn dress) a band of the trim colour
// `kHemBand` deep round the hem, so the skirt reads as cloth from any side. The cuts move all of it with the
// hem.
//
// A print laid over the dress (the garment shader's "_SecondaryTex", a square picture) goes on the front of the
// skirt as if pressed straight on from before it, `printPitch` degrees above level (where the finished look is
// seen from): its square, `printSize` on a side, is centred on the middle of the front at the height
// `printCentre`, so what is round in the picture is round on the dress as it faces the viewer, whatever the
// skirt's flare. The back and the trim (sash, bow, straps, the seams between tiers) take none of it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"
#include "game/art/garment_cut_line.h"

namespace game {

class GarmentRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Garment";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  float top = 1.22f;
  float waist = 0.95f;
  float hem = 0.15f;
  float topRadius = 0.155f;
  float waistRadius = 0.135f;
  float hemRadius = 0.42f;
  // Front-to-back depth of the cross-section against its width.
  float depth = 0.85f;
  int32_t columns = 64;
  int32_t rows = 54;
  float tornDepth = 0.0f;
  int32_t hemScallops = 0;  // arcs across the front (as many again behind)
  float hemScallopDepth = 0.0f;
  int32_t tiers = 0;  // 2 or more: seams between the tiers, from the waist to the hem
  engine::Color color = engine::Color::White();
  engine::Color trimColor{0.72f, 0.64f, 0.89f, 1.0f};
  float printCentre = 0.64f;
  float printSize = 0.95f;
  float printPitch = 7.0f;
  std::vector<GarmentCutLine> cutLines;

  static constexpr float kLiningInset = 0.007f;
  static constexpr float kHemBand = 0.03f;

  // The dress's radius (across its width) at `height`.
  float RadiusAt(float height) const;
  // The point of the surface at `angle` (radians, 0 the middle of the front, rising to the right) and
  // `height`, and its outward normal.
  glm::vec3 SurfacePoint(float angle, float height) const;
  glm::vec3 SurfaceNormal(float angle, float height) const;
  // The point on the front of the dress where `line` crosses `across` (from -1 to 1).
  glm::vec3 FrontPointOf(const GarmentCutLine& line, float across) const;
  // The index of the first blend shape of cutLines[line] in the built mesh.
  int FirstShapeOf(size_t line) const;
  // Where the print's square lies at a point of the skirt (x, y: 0 to 1 across the square, from its lower
  // left corner) and how much of it shows there (z).
  glm::vec3 PrintUvAt(float angle, float height) const;
  // Lays the print on a mesh this recipe built, as the print's fields stand now: only the mesh's
  // secondaryUvs change, so a print moved after the build (a cut skirt's, game/art/garment_print.h) costs no
  // new mesh.
  void LayPrint(engine::Mesh& mesh) const;

  // Where around the dress a point faces: the sine and cosine of its angle (the sine is where it lies across
  // the front, from -1 to 1; the cosine is above 0 on the front).
  struct Facing {
    float sin;
    float cos;
  };
  // Where each of the skirt's columns faces, in column order (from the middle of the back, round the front
  // and back to it).
  std::vector<Facing> ColumnFacings() const;
  // Where the inside's vertices start in a built mesh, and how its parts follow the skirt's.
  struct Inside {
    size_t lining = 0;  // one per skirt vertex, in the skirt's order
    size_t edge = 0;    // the hem row twice: on the cloth, then on the lining
    size_t band = 0;    // the hem row on the cloth, then the band's top row; none on a torn dress
    bool hasBand = false;
  };
  Inside InsideOf(const engine::Mesh& mesh) const;
  // How many vertices the skirt has: a built mesh lists them first, row after row from the hem up, each row
  // one vertex per column.
  size_t SkirtVertexCount() const;

 private:
  // The skirt's vertices, row after row from the hem up (SkirtVertexCount of them).
  void BuildSkirt(engine::Mesh& mesh) const;
  void BuildTrim(engine::Mesh& mesh) const;
  // The lining, the hem's rolled edge and its band, after the trim (InsideVertices of them).
  void BuildInside(engine::Mesh& mesh) const;
  void AddCutShapes(engine::Mesh& mesh) const;
  // The angle of skirt column `column`.
  float ColumnAngle(int32_t column) const;
  // SurfacePoint and SurfaceNormal for an angle whose sine and cosine are known: the skirt's columns work
  // them out once for every vertex up the column.
  glm::vec3 SurfacePointFacing(Facing facing, float height) const;
  glm::vec3 SurfaceNormalFacing(Facing facing, float height) const;
  // Where the print's square lies, the same for every vertex: its middle on the front of the skirt and the
  // viewer's up along it.
  struct PrintSquare {
    glm::vec3 centre;
    glm::vec3 up;
  };
  PrintSquare PrintPlacement() const;
  // PrintUvAt for the surface point `point`, which faces `facing`.
  glm::vec3 PrintUvOf(const PrintSquare& square, Facing facing, glm::vec3 point) const;
  float HemAt(float angle) const;
  // How much of the skirt at `height` is a seam between tiers, from 0 to 1 (on the seam's own row).
  float SeamAt(float height, float rowHeight) const;
};

}  // namespace game
