// NavFloor: the walkable floor of a world at one moment, gathered from its NavAreas in world space, and the
// plane geometry navigation agents move by. Everything works in x and z (seen from above); heights come from
// the polygon under a point, interpolated over the triangles fanned from its first point.
//
// A floor is built once and kept (Current): agents move by the kept floor until an area changes. Its
// polygons and walls are filed in a grid of cells over the floor, so finding the polygon under a point and
// the walls a move may meet look at the cells the point or the move covers, not at every polygon and wall;
// the answers are those of looking at every one, in the same order.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class NavArea;
class World;

class NavFloor {
 public:
  struct Polygon {
    std::vector<glm::vec3> points;  // world space, counter-clockwise seen from above (x right, z up the page)
  };
  struct Wall {
    glm::vec2 a, b;  // an edge no other polygon shares
  };

  // The floor made of every active, enabled NavArea of the world, built now.
  static NavFloor Of(const World& world);
  // The floor made of these areas as they stand now (active or not; the caller picks them).
  static NavFloor Of(const std::vector<const NavArea*>& areas);
  // The same floor, kept: built again only when an area joined, left, was enabled or disabled, moved (its
  // node, an ancestor or its parent) or was given new polygons.
  static const NavFloor& Current(World& world);
  // Cells: polygons and walls filed in the grid. None: every question looks at every polygon and wall (what
  // the grid is compared with).
  enum class Filing { Cells, None };
  explicit NavFloor(std::vector<Polygon> polygons, Filing filing = Filing::Cells);

  bool Empty() const { return polygons_.empty(); }
  const std::vector<Polygon>& Polygons() const { return polygons_; }
  const std::vector<Wall>& Walls() const { return walls_; }

  // The index of the polygon the point lies in or on (seen from above), if any.
  std::optional<size_t> Locate(glm::vec2 p) const;
  // The floor's height at a point of polygon `polygon`.
  float HeightAt(size_t polygon, glm::vec2 p) const;
  // The point of the floor nearest to `p`, seen from above.
  glm::vec2 Nearest(glm::vec2 p) const;
  // Moves a point at least `radius` away from every wall it is closer to (a few rounds, for corners).
  glm::vec2 KeepClear(glm::vec2 p, float radius) const;
  // Moves a circle of `radius` from `from` by `motion`, stopping at walls and sliding along them (up to four
  // touches); returns where it ends.
  glm::vec2 Slide(glm::vec2 from, glm::vec2 motion, float radius) const;
  // The shortest way over the floor from `from` to `to` (or to the floor's point nearest `to`): the corners a
  // string pulled tight through the polygons turns at, then the end, with the floor's heights. A* over the
  // polygons joined by their shared edges, then the funnel pull. The way hugs corners; an agent walking it
  // with Move keeps its radius from them. Empty when `from` is off the floor or no polygons join the two.
  std::vector<glm::vec3> FindPath(glm::vec2 from, glm::vec2 to) const;

 private:
  struct Link {
    size_t neighbour;
    glm::vec2 a, b;  // the shared edge, counter-clockwise round this polygon
  };
  std::vector<size_t> PolygonRoute(size_t start, size_t goal) const;
  glm::vec3 OnFloor(glm::vec2 p) const;
  bool Contains(size_t polygon, glm::vec2 p) const;
  void FindLinksAndWalls();
  void FileInCells();
  void FileInOneCell();
  // The cells a box (seen from above) covers, clamped to the grid: x from, y from, x to, y to (inclusive).
  glm::ivec4 CellsOf(glm::vec2 low, glm::vec2 high) const;

  std::vector<Polygon> polygons_;
  std::vector<Wall> walls_;
  std::vector<std::vector<Link>> links_;  // by polygon

  // The grid: cell (x, y) lists, in ascending order, the polygons whose box (grown by what Locate's tolerance
  // reaches) and the walls whose box meets it. Polygons whose tolerance cannot be bounded are tried for every
  // point.
  glm::vec2 origin_{0.0f};
  float cell_ = 1.0f;
  glm::ivec2 cells_{0, 0};
  std::vector<uint32_t> polygonStart_, polygonIndex_;  // cell c's polygons: [start[c], start[c + 1])
  std::vector<uint32_t> wallStart_, wallIndex_;
  std::vector<uint32_t> everywhere_;
  mutable std::vector<uint32_t> wallSeen_;  // per wall: the last Slide round that tried it
  mutable uint32_t round_ = 0;
};

}  // namespace engine
