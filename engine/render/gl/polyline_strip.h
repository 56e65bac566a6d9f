// The strip a polyline is drawn as: two vertices per point, one on each side (uv.y 0 and 1), joined by two
// triangles per segment. The sideways push happens on the GPU, which knows where the eye is (the Polyline
// shader); here each vertex gets the line's direction at its point, scaled by how far the join must reach out
// so that both segments keep their width (1 / cos of half the bend, at most kMaxReach). uv.x is the distance
// along the line in the points' units, so a texture repeats once per unit and scrolls with the main texture
// offset.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace engine::gl {

struct PolylineStrip {
  static constexpr float kMaxReach = 3.0f;

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> directions;  // uploaded as the normals
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  Bounds bounds;  // of the points
};

// Fewer than two distinct points make an empty strip.
PolylineStrip BuildPolylineStrip(std::span<const glm::vec3> points);

}  // namespace engine::gl
