// Draws a line through a list of points, given in the node's local space, with a width and a colour (times
// the material's). The line is shown while the component is enabled and its node active in the hierarchy.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class PolylineRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "PolylineRenderer";

  void Reflect(Visitor& v) override;

  float width = 0.1f;  // world units
  Color color = Color::White();

  int PositionCount() const { return static_cast<int>(points_.size()); }
  // New points start at the origin.
  void SetPositionCount(int count);
  // The point at `index`, from 0 to PositionCount() - 1.
  void SetPosition(int index, glm::vec3 position);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::span<const glm::vec3> positions);
  const std::vector<glm::vec3>& Points() const { return points_; }
  // Grows with every change of the points, so a backend rebuilds the line only then.
  uint64_t PointsVersion() const { return pointsVersion_; }

 private:
  std::vector<glm::vec3> points_;
  uint64_t pointsVersion_ = 0;
};

}  // namespace engine
