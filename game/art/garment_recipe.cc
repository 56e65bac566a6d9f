#include "game/art/garment_recipe.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

constexpr int32_t kMaxGrid = 512;
constexpr int32_t kMaxSectors = 64;
// How far over the cloth the hem's band lies.
constexpr float kBandLift = 0.0015f;

void GridField(engine::Visitor& v, std::string_view name, int32_t& value, int32_t least) {
  if (!v.BeginField(name)) return;
  engine::VisitValue(v, value);
  if (v.Reading() && (value < least || value > kMaxGrid)) {
    v.Fail("from " + std::to_string(least) + " to " + std::to_string(kMaxGrid));
  }
  v.EndField();
}

// A line the recipe can cut by: points rising across, a sensible number of sectors, and an earlier line (or
// none) to follow.
std::string LineProblem(const GarmentCutLine& line, size_t index) {
  if (line.points.size() < 2) return "at least two points";
  for (size_t i = 1; i < line.points.size(); ++i) {
    if (!(line.points[i].x > line.points[i - 1].x)) return "points whose across values rise";
  }
  if (line.sectors < 1 || line.sectors > kMaxSectors)
    return "from 1 to " + std::to_string(kMaxSectors) + " sectors";
  if (line.follows < -1 || line.follows >= static_cast<int32_t>(index)) {
    return "follows -1 or the index of an earlier line (" + std::to_string(index) + " lines come before it)";
  }
  if (line.scallops < 0) return "no negative number of scallops";
  return {};
}

}  // namespace

void GarmentRecipe::Reflect(engine::Visitor& v) {
  v("top", top);
  v("waist", waist);
  v("hem", hem);
  v("topRadius", topRadius);
  v("waistRadius", waistRadius);
  v("hemRadius", hemRadius);
  v("depth", depth);
  GridField(v, "columns", columns, 8);
  GridField(v, "rows", rows, 4);
  v("tornDepth", tornDepth);
  v("hemScallops", hemScallops);
  v("hemScallopDepth", hemScallopDepth);
  v("tiers", tiers);
  if (v.Reading() && (hemScallops < 0 || hemScallops > 32)) v.Fail("hemScallops from 0 to 32");
  if (v.Reading() && (tiers < 0 || tiers > 8)) v.Fail("tiers from 0 to 8");
  v("color", color);
  v("trimColor", trimColor);
  v("printCentre", printCentre);
  v("printSize", printSize);
  v("printPitch", printPitch);
  if (v.Reading() && !(printSize > 0.0f)) v.Fail("a printSize above 0");
  if (v.Reading() && !(std::abs(printPitch) < 60.0f)) v.Fail("a printPitch from -60 to 60 degrees");
  if (v.BeginField("cutLines")) {
    engine::VisitValue(v, cutLines);
    if (v.Reading()) {
      for (size_t i = 0; i < cutLines.size(); ++i) {
        std::string problem = LineProblem(cutLines[i], i);
        if (!problem.empty())
          v.Fail("cut line " + std::to_string(i) + " (\"" + cutLines[i].name + "\") with " + problem);
      }
    }
    v.EndField();
  }
  if (v.Reading() && !(hem < waist && waist < top)) v.Fail("hem below waist below top");
}

float GarmentRecipe::RadiusAt(float height) const {
  if (height >= waist) {
    float t = std::clamp((height - waist) / (top - waist), 0.0f, 1.0f);
    return waistRadius + (topRadius - waistRadius) * t * t * (3.0f - 2.0f * t);
  }
  float t = std::clamp((waist - height) / (waist - hem), 0.0f, 1.0f);
  return waistRadius + (hemRadius - waistRadius) * (1.0f - std::pow(1.0f - t, 1.6f));
}

glm::vec3 GarmentRecipe::SurfacePoint(float angle, float height) const {
  return SurfacePointFacing({std::sin(angle), std::cos(angle)}, height);
}

glm::vec3 GarmentRecipe::SurfaceNormal(float angle, float height) const {
  return SurfaceNormalFacing({std::sin(angle), std::cos(angle)}, height);
}

glm::vec3 GarmentRecipe::SurfacePointFacing(Facing facing, float height) const {
  float r = RadiusAt(height);
  return {r * facing.sin, height, -r * depth * facing.cos};
}

glm::vec3 GarmentRecipe::SurfaceNormalFacing(Facing facing, float height) const {
  constexpr float kStep = 1e-3f;
  float slope = (RadiusAt(height + kStep) - RadiusAt(height - kStep)) / (2.0f * kStep);
  return glm::normalize(glm::vec3(facing.sin, -slope, -facing.cos / depth));
}

float GarmentRecipe::ColumnAngle(int32_t column) const {
  return glm::pi<float>() * (2.0f * static_cast<float>(column) / static_cast<float>(columns) - 1.0f);
}

size_t GarmentRecipe::SkirtVertexCount() const {
  return (static_cast<size_t>(columns) + 1) * (static_cast<size_t>(rows) + 1);
}

std::vector<GarmentRecipe::Facing> GarmentRecipe::ColumnFacings() const {
  std::vector<Facing> facings(static_cast<size_t>(columns) + 1);
  for (size_t j = 0; j < facings.size(); ++j) {
    float angle = ColumnAngle(static_cast<int32_t>(j));
    facings[j] = {std::sin(angle), std::cos(angle)};
  }
  return facings;
}

glm::vec3 GarmentRecipe::FrontPointOf(const GarmentCutLine& line, float across) const {
  across = std::clamp(across, -1.0f, 1.0f);
  return SurfacePoint(std::asin(across), line.HeightAt(across));
}

int GarmentRecipe::FirstShapeOf(size_t line) const {
  int first = 0;
  for (size_t i = 0; i < line && i < cutLines.size(); ++i) first += cutLines[i].sectors;
  return first;
}

float GarmentRecipe::HemAt(float angle) const {
  if (tornDepth <= 0.0f) {
    if (hemScallops <= 0 || hemScallopDepth <= 0.0f) return hem;
    // Arcs that dip to the hem in their middle and rise between them.
    float f = (angle / glm::pi<float>() + 1.0f) * static_cast<float>(hemScallops);
    return hem + hemScallopDepth * (1.0f - std::sin(glm::pi<float>() * (f - std::floor(f))));
  }
  // Fourteen ragged teeth around, two of them torn deeper.
  float teeth = angle * 7.0f / glm::pi<float>();
  float tooth = std::abs(teeth - std::floor(teeth) - 0.5f) * 2.0f;
  float deep = std::max(0.0f, 1.0f - std::abs(angle + 0.6f) * 4.0f) +
               std::max(0.0f, 1.0f - std::abs(angle - 1.1f) * 5.0f);
  return hem + tornDepth * (tooth + 1.6f * deep);
}

float GarmentRecipe::SeamAt(float height, float rowHeight) const {
  if (tiers < 2 || height >= waist) return 0.0f;
  // A seam one row wide at each boundary between two tiers.
  float tierHeight = (waist - hem) / static_cast<float>(tiers);
  float nearest = 1e9f;
  for (int32_t k = 1; k < tiers; ++k) {
    nearest = std::min(nearest, std::abs(height - (waist - tierHeight * static_cast<float>(k))));
  }
  return std::clamp(1.0f - nearest / rowHeight, 0.0f, 1.0f);
}

glm::vec3 GarmentRecipe::PrintUvAt(float angle, float height) const {
  const Facing facing{std::sin(angle), std::cos(angle)};
  return PrintUvOf(PrintPlacement(), facing, SurfacePointFacing(facing, height));
}

GarmentRecipe::PrintSquare GarmentRecipe::PrintPlacement() const {
  // Straight on from the viewer's side: the square's across and up are the viewer's, so the print keeps its
  // proportions as the dress faces them.
  const float pitch = glm::radians(printPitch);
  return {SurfacePointFacing({0.0f, 1.0f}, printCentre), glm::vec3(0.0f, std::cos(pitch), std::sin(pitch))};
}

glm::vec3 GarmentRecipe::PrintUvOf(const PrintSquare& square, Facing facing, glm::vec3 point) const {
  const glm::vec3 fromCentre = point - square.centre;
  // The back would take the same picture mirrored; it takes none.
  const float front = facing.cos >= -1e-6f ? 1.0f : 0.0f;
  return {0.5f + fromCentre.x / printSize, 0.5f + glm::dot(fromCentre, square.up) / printSize, front};
}

void GarmentRecipe::BuildSkirt(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const float rowHeight = (top - hem) / static_cast<float>(rows);
  std::vector<float> hemAt(static_cast<size_t>(columns) + 1);
  const std::vector<Facing> facing = ColumnFacings();
  for (int32_t j = 0; j <= columns; ++j) hemAt[static_cast<size_t>(j)] = HemAt(ColumnAngle(j));
  for (int32_t i = 0; i <= rows; ++i) {
    for (int32_t j = 0; j <= columns; ++j) {
      float bottom = hemAt[static_cast<size_t>(j)];
      float height = bottom + (top - bottom) * static_cast<float>(i) / static_cast<float>(rows);
      Facing at = facing[static_cast<size_t>(j)];
      engine::Color cloth = engine::Mix(color, trimColor, SeamAt(height, rowHeight));
      cloth.a = color.a;
      builder.Vertex(SurfacePointFacing(at, height), SurfaceNormalFacing(at, height),
                     {static_cast<float>(j) / static_cast<float>(columns),
                      static_cast<float>(i) / static_cast<float>(rows)},
                     cloth);
    }
  }
  builder.Grid(0, rows + 1, columns);
}

void GarmentRecipe::LayPrint(engine::Mesh& mesh) const {
  const size_t stride = static_cast<size_t>(columns) + 1;
  const size_t skirt = std::min(mesh.positions.size(), SkirtVertexCount());
  const float rowHeight = (top - hem) / static_cast<float>(rows);
  const PrintSquare square = PrintPlacement();
  const std::vector<Facing> facing = ColumnFacings();
  // The sash, the bow and the straps take no print.
  mesh.secondaryUvs.assign(mesh.positions.size(), glm::vec3(0.0f));
  for (size_t v = 0; v < skirt; ++v) {
    // A skirt vertex lies on the surface at its own height, as it was built.
    const glm::vec3 point = mesh.positions[v];
    glm::vec3 print = PrintUvOf(square, facing[v % stride], point);
    // A seam is trim: it stays over the print.
    mesh.secondaryUvs[v] = {print.x, print.y, print.z * (1.0f - SeamAt(point.y, rowHeight))};
  }
}

void GarmentRecipe::BuildTrim(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  // The sash: a tube round the waist.
  constexpr float kTube = 0.022f;
  std::vector<ProfilePoint> sash;
  for (int i = 0; i <= 12; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
    sash.push_back({waist + kTube * std::sin(a), waistRadius + 0.006f + kTube * std::cos(a)});
  }
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, sash, columns, depth, trimColor);

  // A bow on the front left of the sash.
  float front = -(waistRadius + 0.006f + kTube) * depth - 0.006f;
  glm::vec3 knot(-0.05f, waist, front);
  builder.Ellipsoid(knot + glm::vec3(-0.032f, 0.006f, 0.004f), {0.03f, 0.02f, 0.012f}, 14, trimColor);
  builder.Ellipsoid(knot + glm::vec3(0.032f, 0.006f, 0.004f), {0.03f, 0.02f, 0.012f}, 14, trimColor);
  builder.Ellipsoid(knot, glm::vec3(0.013f), 12, trimColor);
  builder.Capsule(knot, knot + glm::vec3(-0.018f, -0.07f, -0.012f), 0.007f, 8, trimColor);
  builder.Capsule(knot, knot + glm::vec3(0.014f, -0.075f, -0.012f), 0.007f, 8, trimColor);

  // Shoulder straps, front to back over each shoulder.
  for (float side : {-1.0f, 1.0f}) {
    float x = side * topRadius * 0.55f;
    float z = -topRadius * depth * std::cos(std::asin(0.55f)) - 0.004f;
    glm::vec3 frontEnd(x, top - 0.01f, z), apex(side * 0.1f, top + 0.11f, 0.0f), backEnd(x, top - 0.01f, -z);
    builder.Capsule(frontEnd, apex, 0.011f, 8, color);
    builder.Capsule(apex, backEnd, 0.011f, 8, color);
  }
}

GarmentRecipe::Inside GarmentRecipe::InsideOf(const engine::Mesh& mesh) const {
  const size_t stride = static_cast<size_t>(columns) + 1;
  Inside inside;
  inside.hasBand = tornDepth <= 0.0f;
  inside.band = mesh.positions.size() - (inside.hasBand ? 2 * stride : 0);
  inside.edge = inside.band - 2 * stride;
  inside.lining = inside.edge - SkirtVertexCount();
  return inside;
}

void GarmentRecipe::BuildInside(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const size_t stride = static_cast<size_t>(columns) + 1;
  const size_t skirt = SkirtVertexCount();
  engine::Color lining = engine::Mix(color, engine::Color{0.42f, 0.3f, 0.48f, 1.0f}, 0.3f);
  lining.a = color.a;
  const uint32_t first = builder.VertexCount();
  for (size_t v = 0; v < skirt; ++v) {
    const glm::vec3 p = mesh.positions[v], n = mesh.normals[v];
    builder.Vertex(p - n * kLiningInset, -n, mesh.uvs[v], lining);
  }
  builder.Grid(first, rows + 1, columns);
  // The rolled edge: the hem row on the cloth and on the lining, facing down and out.
  const uint32_t edge = builder.VertexCount();
  for (float inset : {0.0f, kLiningInset}) {
    for (size_t j = 0; j < stride; ++j) {
      const glm::vec3 p = mesh.positions[j], n = mesh.normals[j];
      builder.Vertex(p - n * inset, glm::normalize(n * 0.4f - glm::vec3(0.0f, 1.0f, 0.0f)), mesh.uvs[j],
                     trimColor);
    }
  }
  builder.Grid(edge, 2, columns);
  if (tornDepth > 0.0f) return;
  // The band, just over the cloth from the hem up.
  const uint32_t band = builder.VertexCount();
  const std::vector<Facing> facing = ColumnFacings();
  for (int row = 0; row < 2; ++row) {
    for (size_t j = 0; j < stride; ++j) {
      const float height = mesh.positions[j].y + (row == 0 ? 0.0f : kHemBand);
      const glm::vec3 n = SurfaceNormalFacing(facing[j], height);
      builder.Vertex(SurfacePointFacing(facing[j], height) + n * kBandLift, n, mesh.uvs[j], trimColor);
    }
  }
  builder.Grid(band, 2, columns);
}

void GarmentRecipe::AddCutShapes(engine::Mesh& mesh) const {
  const size_t stride = static_cast<size_t>(columns) + 1;
  // A cut moves each skirt vertex below its line up the vertex's column, onto the line (or from where the
  // earlier cuts left it): where the line and those cuts cross a column is the column's alone, so it is
  // worked out once per column, and a vertex the earlier cuts did not move starts from its own point and
  // normal, which the skirt was built with.
  struct Column {
    Facing facing;     // its sine is where the column lies across the front, from -1 to 1
    float earlierCut;  // the highest earlier cut across this column, or -infinity without one
    float cut;         // this line across the column
    size_t sector;
    glm::vec3 earlierPoint, earlierNormal, cutPoint, cutNormal;
  };
  std::vector<Column> column(stride);
  const Inside inside = InsideOf(mesh);
  const std::vector<Facing> facings = ColumnFacings();
  for (size_t j = 0; j < stride; ++j) column[j].facing = facings[j];
  for (size_t li = 0; li < cutLines.size(); ++li) {
    const GarmentCutLine& line = cutLines[li];
    // The earlier cuts this one starts from, the first of them first.
    std::vector<const GarmentCutLine*> earlier;
    for (int32_t at = line.follows; at >= 0; at = cutLines[static_cast<size_t>(at)].follows) {
      earlier.insert(earlier.begin(), &cutLines[static_cast<size_t>(at)]);
    }
    for (Column& c : column) {
      c.earlierCut = -std::numeric_limits<float>::infinity();
      for (const GarmentCutLine* cut : earlier)
        c.earlierCut = std::max(c.earlierCut, cut->HeightAt(c.facing.sin));
      c.cut = line.HeightAt(c.facing.sin);
      c.sector = static_cast<size_t>(line.SectorOf(c.facing.sin));
      c.cutPoint = SurfacePointFacing(c.facing, c.cut);
      c.cutNormal = SurfaceNormalFacing(c.facing, c.cut);
      if (!earlier.empty()) {
        c.earlierPoint = SurfacePointFacing(c.facing, c.earlierCut);
        c.earlierNormal = SurfaceNormalFacing(c.facing, c.earlierCut);
      }
    }
    // One shape per sector, each listing only the vertices it moves (in ascending order, as they are met).
    std::vector<engine::BlendShape> shapes(static_cast<size_t>(line.sectors));
    for (size_t k = 0; k < shapes.size(); ++k) {
      shapes[k].name = line.name + "_" + std::to_string(k);
      shapes[k].hasNormals = true;
    }
    // Each skirt vertex's move, then (in the order of the mesh, as a shape lists its vertices) the lining's
    // under it and the hem's edge, which go with it.
    struct Moved {
      glm::vec3 position, normal, lining;
    };
    std::vector<std::optional<Moved>> moved(SkirtVertexCount());
    for (size_t v = 0; v < moved.size(); ++v) {
      const Column& c = column[v % stride];
      const bool fromOwn = mesh.positions[v].y >= c.earlierCut;
      const float from = fromOwn ? mesh.positions[v].y : c.earlierCut;
      if (c.cut <= from) continue;
      const glm::vec3 point = fromOwn ? mesh.positions[v] : c.earlierPoint;
      const glm::vec3 normal = fromOwn ? mesh.normals[v] : c.earlierNormal;
      moved[v] = Moved{c.cutPoint - point, c.cutNormal - normal,
                       (c.cutPoint - c.cutNormal * kLiningInset) - (point - normal * kLiningInset)};
      shapes[c.sector].Move(static_cast<uint32_t>(v), moved[v]->position, moved[v]->normal);
    }
    for (size_t v = 0; v < moved.size(); ++v) {
      if (moved[v])
        shapes[column[v % stride].sector].Move(static_cast<uint32_t>(inside.lining + v), moved[v]->lining,
                                               -moved[v]->normal);
    }
    for (int side = 0; side < 2; ++side) {
      for (size_t j = 0; j < stride; ++j) {
        if (moved[j])
          shapes[column[j].sector].Move(static_cast<uint32_t>(inside.edge + side * stride + j),
                                        side == 0 ? moved[j]->position : moved[j]->lining);
      }
    }
    // The band rises with the hem to lie above the cut, the same depth.
    for (int row = 0; inside.hasBand && row < 2; ++row) {
      const float rise = row == 0 ? 0.0f : kHemBand;
      for (size_t j = 0; j < stride; ++j) {
        const Column& c = column[j];
        const float from = std::max(mesh.positions[j].y, c.earlierCut);
        if (c.cut <= from) continue;
        const glm::vec3 was = SurfacePointFacing(c.facing, from + rise);
        const glm::vec3 wasNormal = SurfaceNormalFacing(c.facing, from + rise);
        const glm::vec3 now = SurfacePointFacing(c.facing, c.cut + rise);
        const glm::vec3 nowNormal = SurfaceNormalFacing(c.facing, c.cut + rise);
        shapes[c.sector].Move(static_cast<uint32_t>(inside.band + static_cast<size_t>(row) * stride + j),
                              (now + nowNormal * kBandLift) - (was + wasNormal * kBandLift),
                              nowNormal - wasNormal);
      }
    }
    for (engine::BlendShape& shape : shapes) mesh.AddBlendShape(std::move(shape));
  }
}

void GarmentRecipe::Build(engine::Mesh& mesh) const {
  BuildSkirt(mesh);
  assert(mesh.positions.size() == SkirtVertexCount() && "the skirt's vertices come first");
  BuildTrim(mesh);
  BuildInside(mesh);
  LayPrint(mesh);
  AddCutShapes(mesh);
}

}  // namespace game
