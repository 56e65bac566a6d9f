// Where a UI rectangle lies on its canvas: its own rectangle in its local units (the pivot at the origin) and
// the map from those units into canvas units. Canvas units are the reference-resolution units of a screen
// canvas (origin at the lower-left corner of the screen) or the local units of a world-space canvas's node.
#pragma once

#include <array>
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Canvas;

struct UiPlacement {
  const Canvas* canvas = nullptr;  // null: the rectangle is under no canvas
  glm::vec2 origin{0.0f};          // the pivot, in canvas units
  glm::vec2 axisX{1.0f, 0.0f};     // one local unit along x, in canvas units (rotation and scale included)
  glm::vec2 axisY{0.0f, 1.0f};
  glm::vec2 min{0.0f};   // lower-left corner of the rectangle, local units
  glm::vec2 size{0.0f};  // width and height, local units

  glm::vec2 ToCanvas(glm::vec2 local) const { return origin + VectorToCanvas(local); }
  glm::vec2 VectorToCanvas(glm::vec2 local) const { return local.x * axisX + local.y * axisY; }
  // The local vector that maps onto `v`; nullopt when the rectangle is squashed flat (a zero scale).
  std::optional<glm::vec2> VectorFromCanvas(glm::vec2 v) const {
    float det = axisX.x * axisY.y - axisX.y * axisY.x;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    return glm::vec2(v.x * axisY.y - v.y * axisY.x, axisX.x * v.y - axisX.y * v.x) / det;
  }
  std::optional<glm::vec2> FromCanvas(glm::vec2 point) const { return VectorFromCanvas(point - origin); }

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  // Lower-left, upper-left, upper-right, lower-right, in canvas units.
  std::array<glm::vec2, 4> CanvasCorners() const {
    glm::vec2 max = Max();
    return {ToCanvas(min), ToCanvas({min.x, max.y}), ToCanvas(max), ToCanvas({max.x, min.y})};
  }
  // Half-open on the upper edges, so two rectangles that share an edge never both hold a point on it.
  bool Contains(glm::vec2 local) const {
    glm::vec2 lo = glm::min(min, Max());
    glm::vec2 hi = glm::max(min, Max());
    return local.x >= lo.x && local.x < hi.x && local.y >= lo.y && local.y < hi.y;
  }
};

}  // namespace engine
