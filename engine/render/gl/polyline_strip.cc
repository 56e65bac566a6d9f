/*
 * Turns a list of points into the vertices and indices of a ribbon that the shader widens.
 * Near-duplicates are dropped first, then each kept point emits two vertices with the same
 * position and direction but different sides.
 */
#include "engine/render/gl/polyline_strip.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Compared with a squared length, so points within 1e-6 units of the last kept one are dropped.
constexpr float kSamePoint = 1e-12f;

}  // namespace

PolylineStrip BuildPolylineStrip(std::span<const glm::vec3> points) {
  PolylineStrip strip;
  // Repeated points would make segments without a direction: leave them out.
  std::vector<glm::vec3> kept;
  kept.reserve(points.size());
  for (glm::vec3 p : points) {
    if (kept.empty() || glm::dot(p - kept.back(), p - kept.back()) > kSamePoint) kept.push_back(p);
  }
  if (kept.size() < 2) return strip;

  strip.bounds = {kept.front(), kept.front()};
  float distance = 0.0f;
  for (size_t i = 0; i < kept.size(); ++i) {
    glm::vec3 in = i > 0 ? glm::normalize(kept[i] - kept[i - 1]) : glm::vec3(0.0f);
    glm::vec3 out = i + 1 < kept.size() ? glm::normalize(kept[i + 1] - kept[i]) : glm::vec3(0.0f);
    glm::vec3 direction = in + out;
    float reach = 1.0f;
    // An end point has only one neighbour, so its sum has length 1; only a reversal brings it near
    // zero, where normalising would fail.
    if (glm::dot(direction, direction) < 1e-8f) {
      direction = out != glm::vec3(0.0f) ? out : in;  // a full turn back: no join to speak of
    } else {
      direction = glm::normalize(direction);
      // At a right-angle bend the dot product is 0.707 and reach 1.414; the floor of 1/3 caps
      // sharp bends at 3.
      if (i > 0 && i + 1 < kept.size())
        reach = 1.0f / std::max(glm::dot(direction, out), 1.0f / PolylineStrip::kMaxReach);
    }
    if (i > 0) distance += glm::length(kept[i] - kept[i - 1]);
    for (float side : {0.0f, 1.0f}) {
      strip.positions.push_back(kept[i]);
      strip.directions.push_back(direction * reach);
      strip.uvs.push_back({distance, side});
    }
    strip.bounds.min = glm::min(strip.bounds.min, kept[i]);
    strip.bounds.max = glm::max(strip.bounds.max, kept[i]);
  }
  for (uint32_t i = 0; i + 1 < kept.size(); ++i) {
    uint32_t a = 2 * i;
    // Segment 1 starts at vertex 2 and gives 2, 3, 4 and 3, 5, 4, sharing the edge 3-4.
    strip.indices.insert(strip.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  return strip;
}

}  // namespace engine::gl
