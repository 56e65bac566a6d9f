// NavArea: walkable ground made in the scene, as convex polygons with heights. Each polygon's points are in
// the node's local space (x and z across the ground, y the height) and go round it in either direction;
// polygons that share a whole edge (the same two end points) are joined there, and every other edge is a
// wall that navigation agents slide along. The ground is seen from above: polygons must not overlap in x and
// z. Every active, enabled area of the scene makes up one walkable floor. Polygons are given with SetPolygons,
// so that the floor the agents keep (NavFloor::Current) is built again.
//
// A polygon with fewer than three points, a point that is not finite, or points that do not make a convex
// polygon seen from above is refused with the scene file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

struct NavPolygon {
  std::vector<glm::vec3> points;

  void Reflect(Visitor& v);
  // What is wrong with the points as a walkable polygon, or empty when nothing is.
  static std::string Problem(const std::vector<glm::vec3>& points);
};

class NavArea final : public Component {
 public:
  static constexpr std::string_view kTypeName = "NavArea";

  NavArea();
  ~NavArea() override;
  void Reflect(Visitor& v) override;

  const std::vector<NavPolygon>& Polygons() const { return polygons_; }
  void SetPolygons(std::vector<NavPolygon> polygons);
  // A number that changes whenever the area's polygons or its node's world pose change (unique across
  // areas), so a kept floor knows when to build again.
  uint64_t Revision() const { return revision_; }

 private:
  void OnCreate() override;
  void OnPoseChanged() override;
  void Changed();

  std::vector<NavPolygon> polygons_;
  uint64_t revision_ = 0;
};

}  // namespace engine
