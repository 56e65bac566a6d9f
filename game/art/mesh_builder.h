// MeshBuilder: what the game's mesh recipes share. It appends vertices (position, normal, uv, colour) and
// triangles to a mesh, and builds the few solids the art is made of: surfaces of revolution about any axis
// (bodies, heads, limbs, handles, a stand), ellipsoids and rounded boxes, each in one flat vertex colour so a
// single material tints the whole figure while the recipe's colours tell its parts apart.
//
// Triangles are wound by the engine's rule (clockwise seen from their front, (b - a) × (c - a) out of the
// front); Triangle() works the front out from the corners' normals, so the solids never have to care.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh.h"

namespace game {

// One point of a revolved profile: `along` the axis and `radius` away from it.
struct ProfilePoint {
  float along = 0.0f;
  float radius = 0.0f;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(engine::Mesh& mesh);

  uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, engine::Color color);
  // A triangle facing the way its corners' normals point.
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // Two triangles over the corners a, b, c, d in order around the quad.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // Rows of `columns + 1` vertices each (the first column repeated at the end): quads between neighbours.
  void Grid(uint32_t first, int rows, int columns);

  // The profile turned about the axis from `base` along `axis` (unit length): `segments` columns around,
  // starting on `side` (unit, at right angles to the axis). `squash` scales the cross-section along
  // cross(axis, side), so an upright body can be deeper than wide or flatter. Points with a zero radius close
  // the ends.
  void Revolve(glm::vec3 base, glm::vec3 axis, glm::vec3 side, const std::vector<ProfilePoint>& profile,
               int segments, float squash, engine::Color color);
  // An ellipsoid about `centre` with the given radii along x, y and z.
  void Ellipsoid(glm::vec3 centre, glm::vec3 radii, int segments, engine::Color color);
  // A tube from `from` to `to` with rounded ends.
  void Capsule(glm::vec3 from, glm::vec3 to, float radius, int segments, engine::Color color);
  // A box of `size` about `centre` whose edges are rounded by `radius` (at most half the smallest side).
  void RoundedBox(glm::vec3 centre, glm::vec3 size, float radius, int segments, engine::Color color);

  // Turns and moves every vertex added since `first` (normals turned with it).
  void Transform(uint32_t first, const glm::mat4& transform);
  uint32_t VertexCount() const { return static_cast<uint32_t>(mesh_.positions.size()); }

  // A half circle of profile points from radius 0 at `from` to radius 0 at `to` (a sphere's outline along
  // its axis), `steps` pieces.
  static std::vector<ProfilePoint> Arc(float from, float to, int steps);

 private:
  engine::Mesh& mesh_;
};

}  // namespace game
