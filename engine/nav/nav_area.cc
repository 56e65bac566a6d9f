/*
 * Holds one area's polygons and stamps each change with a fresh revision, which the kept floor
 * compares to decide whether to rebuild. Loading, SetPolygons and pose changes all end in Changed.
 * OnCreate and the destructor keep the area in the component list from which floors are gathered.
 */
#include "engine/nav/nav_area.h"

#include <cmath>

#include "engine/core/component_list.h"

namespace engine {

namespace {

// One counter serves all areas, so a new area allocated at a destroyed one's address still cannot
// match the old pointer and revision pair.
uint64_t NextRevision() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace

NavArea::NavArea() : revision_(NextRevision()) {}

NavArea::~NavArea() {
  ComponentList<NavArea>::Leave(*this);
}

void NavArea::OnCreate() {
  ComponentList<NavArea>::Join(*this);
}

void NavArea::Reflect(Visitor& v) {
  v("polygons", polygons_);
  if (v.Reading()) Changed();
}

// Nothing is validated here; NavFloor::Of skips polygons for which Problem reports something.
void NavArea::SetPolygons(std::vector<NavPolygon> polygons) {
  polygons_ = std::move(polygons);
  Changed();
}

// The floor stores points already transformed by the node, so a new pose makes them stale.
void NavArea::OnPoseChanged() {
  Changed();
}

void NavArea::Changed() {
  revision_ = NextRevision();
}

void NavPolygon::Reflect(Visitor& v) {
  if (v.BeginField("points")) {
    VisitValue(v, points);
    if (v.Reading()) {
      if (std::string problem = Problem(points); !problem.empty()) v.Fail(problem);
    }
    v.EndField();
  }
}

std::string NavPolygon::Problem(const std::vector<glm::vec3>& points) {
  constexpr const char* kExpected = "at least three points [x, y, z] making a convex polygon seen from above";
  if (points.size() < 3) return kExpected;
  for (glm::vec3 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return kExpected;
  }
  // Convex: every turn goes the same way (straight runs are allowed), and it encloses some area.
  int sign = 0;
  double area = 0.0;
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    glm::dvec2 a(points[i].x, points[i].z);
    glm::dvec2 b(points[(i + 1) % n].x, points[(i + 1) % n].z);
    glm::dvec2 c(points[(i + 2) % n].x, points[(i + 2) % n].z);
    double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Sums to twice the signed area: a square of side 2 gives 8 or -8 depending on direction,
    // hence the abs below.
    area += a.x * b.y - b.x * a.y;
    // Straight runs and repeated points give no usable sign.
    if (std::abs(turn) < 1e-12) continue;
    int turnSign = turn > 0.0 ? 1 : -1;
    if (sign != 0 && turnSign != sign) return std::string(kExpected) + " (this one turns both ways)";
    sign = turnSign;
  }
  if (sign == 0 || std::abs(area) < 1e-9) return std::string(kExpected) + " (these points enclose no area)";
  // A convex polygon turns once: going round twice (a star) also turns one way only.
  double total = 0.0;
  for (size_t i = 0; i < n; ++i) {
    glm::dvec2 d1(points[(i + 1) % n].x - points[i].x, points[(i + 1) % n].z - points[i].z);
    glm::dvec2 d2(points[(i + 2) % n].x - points[(i + 1) % n].x,
                  points[(i + 2) % n].z - points[(i + 1) % n].z);
    // Adds the signed angle between successive edges. A square makes four quarter turns, 2π in
    // total, and passes; a five-pointed star makes five turns of 144 degrees, 4π, and is refused.
    total += std::atan2(d1.x * d2.y - d1.y * d2.x, d1.x * d2.x + d1.y * d2.y);
  }
  if (std::abs(std::abs(total) - 2.0 * 3.14159265358979) > 1e-3) {
    return std::string(kExpected) + " (this one winds round more than once)";
  }
  return {};
}

}  // namespace engine
