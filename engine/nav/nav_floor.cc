#include "engine/nav/nav_floor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <tuple>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/nav/nav_area.h"

namespace engine {
namespace {

// Points this close count as the same, so that polygons placed edge to edge join.
constexpr float kJoin = 1e-4f;
// Slides stop this far short of a wall, so that the next move starts clear of it.
constexpr float kSkin = 1e-4f;

glm::vec2 Plan(glm::vec3 p) {
  return {p.x, p.z};
}

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

glm::vec2 ClosestOnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  glm::vec2 ab = b - a;
  float lengthSquared = glm::dot(ab, ab);
  if (lengthSquared <= 0.0f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
}

// The wall's normal towards the floor (walls run counter-clockwise, so the floor lies to their left).
glm::vec2 Inward(const NavFloor::Wall& wall) {
  glm::vec2 along = wall.b - wall.a;
  float length = glm::length(along);
  return length > 0.0f ? glm::vec2(-along.y, along.x) / length : glm::vec2(0.0f);
}

struct Contact {
  float fraction;
  glm::vec2 normal;  // away from the wall, towards the circle
};

// When a ray from p along d first comes within `radius` of the point c.
std::optional<Contact> RayCircle(glm::vec2 p, glm::vec2 d, glm::vec2 c, float radius) {
  glm::vec2 m = p - c;
  float a = glm::dot(d, d);
  float b = glm::dot(m, d);
  float k = glm::dot(m, m) - radius * radius;
  if (b >= 0.0f) return std::nullopt;  // not approaching
  float discriminant = b * b - a * k;
  if (discriminant < 0.0f) return std::nullopt;
  float t = std::max((-b - std::sqrt(discriminant)) / a, 0.0f);
  glm::vec2 normal = p + d * t - c;
  float length = glm::length(normal);
  if (length <= 0.0f) return std::nullopt;
  return Contact{t, normal / length};
}

// When a circle of `radius` at p moving by d first touches the wall.
std::optional<Contact> SweepCircle(glm::vec2 p, glm::vec2 d, float radius, const NavFloor::Wall& wall) {
  glm::vec2 closest = ClosestOnSegment(wall.a, wall.b, p);
  glm::vec2 away = p - closest;
  float distance = glm::length(away);
  if (distance < radius - 1e-5f) {
    // Already too close (a start inside the radius): only moving closer is stopped.
    glm::vec2 normal = distance > 1e-9f ? away / distance : Inward(wall);
    if (glm::dot(d, normal) < 0.0f) return Contact{0.0f, normal};
    return std::nullopt;
  }
  std::optional<Contact> best;
  auto consider = [&best](std::optional<Contact> contact) {
    if (contact && contact->fraction <= 1.0f && (!best || contact->fraction < best->fraction)) best = contact;
  };
  consider(RayCircle(p, d, wall.a, radius));
  consider(RayCircle(p, d, wall.b, radius));
  glm::vec2 side = Inward(wall);
  if (glm::dot(p - wall.a, side) < 0.0f) side = -side;
  float approach = glm::dot(d, side);
  if (approach < 0.0f) {
    float t = std::max((radius - glm::dot(p - wall.a, side)) / approach, 0.0f);
    glm::vec2 at = p + d * t;
    glm::vec2 along = wall.b - wall.a;
    float s = glm::dot(at - wall.a, along) / glm::dot(along, along);
    if (s >= 0.0f && s <= 1.0f) consider(Contact{t, side});
  }
  return best;
}

}  // namespace

NavFloor NavFloor::Of(const World& world) {
  std::vector<const NavArea*> areas;
  for (const NavArea* area : ComponentList<NavArea>::Of(world)) {
    if (area->IsActiveAndEnabled()) areas.push_back(area);
  }
  return Of(areas);
}

NavFloor NavFloor::Of(const std::vector<const NavArea*>& areas) {
  std::vector<Polygon> polygons;
  for (const NavArea* area : areas) {
    const Node& node = *area->GetNode();
    for (const NavPolygon& polygon : area->Polygons()) {
      if (!NavPolygon::Problem(polygon.points).empty())
        continue;  // changed by code into something unwalkable
      Polygon placed;
      for (glm::vec3 point : polygon.points) placed.points.push_back(node.TransformPoint(point));
      polygons.push_back(std::move(placed));
    }
  }
  return NavFloor(std::move(polygons));
}

namespace {

// The world's kept floor, and what it was built from: each area's revision and whether it took part.
class KeptFloor final : public WorldService {
 public:
  struct Source {
    const NavArea* area;
    uint64_t revision;
    bool active;
    bool operator==(const Source&) const = default;
  };

  const NavFloor& Current(const World& world) {
    const std::vector<NavArea*>& areas = ComponentList<NavArea>::Of(world);
    bool same = built_ && areas.size() == sources_.size();
    for (size_t i = 0; same && i < areas.size(); ++i) same = SourceOf(*areas[i]) == sources_[i];
    if (!same) {
      sources_.clear();
      for (const NavArea* area : areas) {
        sources_.push_back(SourceOf(*area));
        area->GetNode()->WatchPose();
      }
      floor_ = NavFloor::Of(world);
      built_ = true;
    }
    return floor_;
  }

 private:
  static Source SourceOf(const NavArea& area) { return {&area, area.Revision(), area.IsActiveAndEnabled()}; }

  NavFloor floor_{{}};
  std::vector<Source> sources_;
  bool built_ = false;
};

}  // namespace

const NavFloor& NavFloor::Current(World& world) {
  return world.Service<KeptFloor>().Current(world);
}

NavFloor::NavFloor(std::vector<Polygon> polygons, Filing filing) : polygons_(std::move(polygons)) {
  for (Polygon& polygon : polygons_) {
    float area = 0.0f;
    for (size_t i = 0; i < polygon.points.size(); ++i) {
      area += Cross(Plan(polygon.points[i]), Plan(polygon.points[(i + 1) % polygon.points.size()]));
    }
    if (area < 0.0f) std::reverse(polygon.points.begin(), polygon.points.end());
  }
  FindLinksAndWalls();
  if (filing == Filing::Cells) {
    FileInCells();
  } else {
    FileInOneCell();
  }
}

void NavFloor::FileInOneCell() {
  for (size_t k = 0; k < polygons_.size(); ++k) everywhere_.push_back(static_cast<uint32_t>(k));
  cells_ = glm::ivec2(1, 1);
  polygonStart_ = {0, 0};
  wallStart_ = {0, static_cast<uint32_t>(walls_.size())};
  for (size_t w = 0; w < walls_.size(); ++w) wallIndex_.push_back(static_cast<uint32_t>(w));
  wallSeen_.assign(walls_.size(), 0);
}

void NavFloor::FindLinksAndWalls() {
  // Walls: the edges no other polygon shares. A shared edge runs the other way round in its neighbour, and
  // links the two: edge i is shared with the first edge j whose end is i's start and whose start is i's end
  // (each within kJoin). The edges' ends are filed by square cells wider than kJoin, so the ends within kJoin
  // of a point lie in its cell or the eight round it.
  struct Edge {
    size_t polygon;
    Wall line;
  };
  std::vector<Edge> edges;
  for (size_t k = 0; k < polygons_.size(); ++k) {
    const std::vector<glm::vec3>& points = polygons_[k].points;
    for (size_t i = 0; i < points.size(); ++i) {
      edges.push_back({k, {Plan(points[i]), Plan(points[(i + 1) % points.size()])}});
    }
  }
  struct Filed {
    int64_t x, y;
    size_t edge;
    bool operator<(const Filed& other) const {
      return std::tie(x, y, edge) < std::tie(other.x, other.y, other.edge);
    }
  };
  auto cellOf = [](glm::vec2 p) {
    constexpr double kCell = 4.0 * kJoin;
    auto index = [](float v) {
      return static_cast<int64_t>(std::clamp(std::floor(static_cast<double>(v) / kCell), -1e15, 1e15));
    };
    return std::pair<int64_t, int64_t>(index(p.x), index(p.y));
  };
  std::vector<Filed> ends;
  ends.reserve(edges.size());
  for (size_t j = 0; j < edges.size(); ++j) {
    auto [x, y] = cellOf(edges[j].line.b);
    ends.push_back({x, y, j});
  }
  std::sort(ends.begin(), ends.end());
  links_.resize(polygons_.size());
  auto same = [](glm::vec2 p, glm::vec2 q) { return glm::length(p - q) <= kJoin; };
  for (size_t i = 0; i < edges.size(); ++i) {
    const Wall& line = edges[i].line;
    if (same(line.a, line.b)) continue;
    auto [cx, cy] = cellOf(line.a);
    size_t match = edges.size();
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        auto it = std::lower_bound(ends.begin(), ends.end(), Filed{cx + dx, cy + dy, 0});
        // Ascending within a cell: past the best match so far, none can come first.
        for (; it != ends.end() && it->x == cx + dx && it->y == cy + dy && it->edge < match; ++it) {
          size_t j = it->edge;
          if (j != i && same(line.a, edges[j].line.b) && same(line.b, edges[j].line.a)) match = j;
        }
      }
    }
    if (match < edges.size()) {
      links_[edges[i].polygon].push_back({edges[match].polygon, line.a, line.b});
    } else {
      walls_.push_back(line);
    }
  }
}

void NavFloor::FileInCells() {
  // How far outside a polygon Locate still counts a point in: kJoin from each edge's line, which at a corner
  // of angle θ reaches kJoin / sin(θ / 2) from the corner. Polygons with edges too short or corners too sharp
  // for that to be small are tried for every point instead.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<glm::vec4> boxes;  // low x, low z, high x, high z
  std::vector<bool> filed;
  glm::vec2 low(kInf);
  glm::vec2 high(-kInf);
  for (size_t k = 0; k < polygons_.size(); ++k) {
    const std::vector<glm::vec3>& points = polygons_[k].points;
    size_t n = points.size();
    float reach = 0.0f;
    bool bounded = true;
    glm::vec2 boxLow(kInf);
    glm::vec2 boxHigh(-kInf);
    for (size_t i = 0; i < n && bounded; ++i) {
      glm::vec2 at = Plan(points[i]);
      glm::vec2 in = Plan(points[(i + n - 1) % n]) - at;
      glm::vec2 out = Plan(points[(i + 1) % n]) - at;
      float lengths = glm::length(in) * glm::length(out);
      float sineHalf = std::sqrt((1.0f - std::clamp(glm::dot(in, out) / lengths, -1.0f, 1.0f)) * 0.5f);
      bounded = glm::length(out) >= 1e-5f && lengths > 0.0f && sineHalf >= 1e-2f;
      reach = std::max(reach, kJoin / sineHalf);
      boxLow = glm::min(boxLow, at);
      boxHigh = glm::max(boxHigh, at);
    }
    float margin = 2.0f * reach + 1e-5f * std::max({std::abs(boxLow.x), std::abs(boxLow.y),
                                                    std::abs(boxHigh.x), std::abs(boxHigh.y), 1.0f});
    boxes.emplace_back(boxLow - glm::vec2(margin), boxHigh + glm::vec2(margin));
    filed.push_back(bounded);
    if (bounded) {
      low = glm::min(low, boxLow - glm::vec2(margin));
      high = glm::max(high, boxHigh + glm::vec2(margin));
    } else {
      everywhere_.push_back(static_cast<uint32_t>(k));
    }
  }
  for (const Wall& wall : walls_) {
    low = glm::min(low, glm::min(wall.a, wall.b));
    high = glm::max(high, glm::max(wall.a, wall.b));
  }
  wallSeen_.assign(walls_.size(), 0);
  if (!(low.x <= high.x && low.y <= high.y)) return;  // nothing to file
  // About two cells a polygon, at most 512 a side.
  glm::vec2 size = glm::max(high - low, glm::vec2(1e-6f));
  float count =
      (static_cast<float>(polygons_.size()) + static_cast<float>(walls_.size()) * 0.25f + 1.0f) * 2.0f;
  cell_ = std::max({std::sqrt(size.x * size.y / count), size.x / 512.0f, size.y / 512.0f});
  if (!(cell_ > 0.0f) || !std::isfinite(cell_)) return;
  origin_ = low;
  cells_ = glm::ivec2(std::clamp(static_cast<int>(std::ceil(size.x / cell_)), 1, 512),
                      std::clamp(static_cast<int>(std::ceil(size.y / cell_)), 1, 512));
  size_t total = static_cast<size_t>(cells_.x) * static_cast<size_t>(cells_.y);
  // Each kind twice over: count per cell, then fill, so each cell's list is in ascending order.
  auto file = [&](size_t items, auto boxOf, std::vector<uint32_t>& start, std::vector<uint32_t>& index) {
    start.assign(total + 1, 0);
    std::vector<uint32_t> fill;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t item = 0; item < items; ++item) {
        std::optional<glm::vec4> box = boxOf(item);
        if (!box) continue;
        glm::ivec4 c = CellsOf({box->x, box->y}, {box->z, box->w});
        for (int y = c.y; y <= c.w; ++y) {
          for (int x = c.x; x <= c.z; ++x) {
            size_t cell = static_cast<size_t>(y) * static_cast<size_t>(cells_.x) + static_cast<size_t>(x);
            if (pass == 0) {
              ++start[cell + 1];
            } else {
              index[fill[cell]++] = static_cast<uint32_t>(item);
            }
          }
        }
      }
      if (pass == 0) {
        for (size_t cell = 0; cell < total; ++cell) start[cell + 1] += start[cell];
        index.assign(start.back(), 0);
        fill.assign(start.begin(), start.end() - 1);
      }
    }
  };
  file(
      polygons_.size(),
      [&](size_t k) { return filed[k] ? std::optional<glm::vec4>(boxes[k]) : std::nullopt; }, polygonStart_,
      polygonIndex_);
  file(
      walls_.size(),
      [&](size_t w) {
        return std::optional<glm::vec4>(
            glm::vec4(glm::min(walls_[w].a, walls_[w].b), glm::max(walls_[w].a, walls_[w].b)));
      },
      wallStart_, wallIndex_);
}

glm::ivec4 NavFloor::CellsOf(glm::vec2 low, glm::vec2 high) const {
  auto column = [this](float v, int count, float from) {
    float at = std::floor((v - from) / cell_);
    return at >= static_cast<float>(count - 1) ? count - 1 : (at > 0.0f ? static_cast<int>(at) : 0);
  };
  return {column(low.x, cells_.x, origin_.x), column(low.y, cells_.y, origin_.y),
          column(high.x, cells_.x, origin_.x), column(high.y, cells_.y, origin_.y)};
}

bool NavFloor::Contains(size_t polygon, glm::vec2 p) const {
  const std::vector<glm::vec3>& points = polygons_[polygon].points;
  for (size_t i = 0; i < points.size(); ++i) {
    glm::vec2 a = Plan(points[i]);
    glm::vec2 b = Plan(points[(i + 1) % points.size()]);
    float length = glm::length(b - a);
    if (!(Cross(b - a, p - a) >= -kJoin * std::max(length, 1e-6f))) return false;
  }
  return true;
}

std::optional<size_t> NavFloor::Locate(glm::vec2 p) const {
  // The first polygon (by index) that holds p: the first of p's cell, unless one tried everywhere comes
  // before it. Outside the grid only those can.
  std::optional<size_t> found;
  for (uint32_t k : everywhere_) {
    if (Contains(k, p)) {
      found = k;
      break;
    }
  }
  glm::vec2 far = origin_ + cell_ * glm::vec2(cells_);
  if (cells_.x == 0 || !(p.x >= origin_.x && p.y >= origin_.y && p.x <= far.x && p.y <= far.y)) return found;
  glm::ivec4 c = CellsOf(p, p);
  size_t cell = static_cast<size_t>(c.y) * static_cast<size_t>(cells_.x) + static_cast<size_t>(c.x);
  for (uint32_t i = polygonStart_[cell]; i < polygonStart_[cell + 1]; ++i) {
    uint32_t k = polygonIndex_[i];
    if (found && k > *found) break;
    if (Contains(k, p)) return k;
  }
  return found;
}

float NavFloor::HeightAt(size_t polygon, glm::vec2 p) const {
  const std::vector<glm::vec3>& points = polygons_[polygon].points;
  // The fan triangle that holds p best (the one whose smallest barycentric weight is largest).
  float bestWorst = -std::numeric_limits<float>::infinity();
  float height = points[0].y;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    glm::vec2 a = Plan(points[0]);
    glm::vec2 b = Plan(points[i]);
    glm::vec2 c = Plan(points[i + 1]);
    float area = Cross(b - a, c - a);
    if (std::abs(area) < 1e-12f) continue;
    float wb = Cross(p - a, c - a) / area;
    float wc = Cross(b - a, p - a) / area;
    float wa = 1.0f - wb - wc;
    float worst = std::min({wa, wb, wc});
    if (worst > bestWorst) {
      bestWorst = worst;
      height = wa * points[0].y + wb * points[i].y + wc * points[i + 1].y;
    }
  }
  return height;
}

glm::vec2 NavFloor::Nearest(glm::vec2 p) const {
  if (Locate(p)) return p;
  glm::vec2 best = p;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Wall& wall : walls_) {
    glm::vec2 candidate = ClosestOnSegment(wall.a, wall.b, p);
    float distance = glm::length(candidate - p);
    if (distance < bestDistance) bestDistance = distance, best = candidate;
  }
  return best;
}

glm::vec2 NavFloor::KeepClear(glm::vec2 p, float radius) const {
  for (int round = 0; round < 8; ++round) {
    bool moved = false;
    for (const Wall& wall : walls_) {
      glm::vec2 closest = ClosestOnSegment(wall.a, wall.b, p);
      glm::vec2 away = p - closest;
      float distance = glm::length(away);
      if (distance >= radius) continue;
      glm::vec2 normal = distance > 1e-6f ? away / distance : Inward(wall);
      p = closest + normal * (radius + kSkin);
      moved = true;
    }
    if (!moved) break;
  }
  return p;
}

glm::vec2 NavFloor::Slide(glm::vec2 from, glm::vec2 motion, float radius) const {
  glm::vec2 p = from;
  glm::vec2 rest = motion;
  for (int touch = 0; touch < 4; ++touch) {
    float length = glm::length(rest);
    if (!(length > 1e-7f)) break;
    // The walls within the radius of the move: those filed in the cells its box covers, each tried once; of
    // two touched at the same moment, the first.
    std::optional<Contact> first;
    uint32_t firstWall = 0;
    if (cells_.x > 0) {
      float reach = radius + 1e-4f +
                    1e-5f * std::max({std::abs(p.x), std::abs(p.y), std::abs(p.x + rest.x),
                                      std::abs(p.y + rest.y), 1.0f});
      glm::ivec4 c =
          CellsOf(glm::min(p, p + rest) - glm::vec2(reach), glm::max(p, p + rest) + glm::vec2(reach));
      if (++round_ == 0) {
        std::fill(wallSeen_.begin(), wallSeen_.end(), 0);
        round_ = 1;
      }
      for (int y = c.y; y <= c.w; ++y) {
        for (int x = c.x; x <= c.z; ++x) {
          size_t cell = static_cast<size_t>(y) * static_cast<size_t>(cells_.x) + static_cast<size_t>(x);
          for (uint32_t i = wallStart_[cell]; i < wallStart_[cell + 1]; ++i) {
            uint32_t w = wallIndex_[i];
            if (wallSeen_[w] == round_) continue;
            wallSeen_[w] = round_;
            std::optional<Contact> contact = SweepCircle(p, rest, radius, walls_[w]);
            if (contact && (!first || contact->fraction < first->fraction ||
                            (contact->fraction == first->fraction && w < firstWall))) {
              first = contact;
              firstWall = w;
            }
          }
        }
      }
    }
    if (!first) {
      p += rest;
      break;
    }
    float travel = std::max(first->fraction * length - kSkin, 0.0f);
    p += rest * (travel / length);
    rest *= 1.0f - first->fraction;
    float into = glm::dot(rest, first->normal);
    if (into < 0.0f) rest -= first->normal * into;
  }
  return p;
}

glm::vec3 NavFloor::OnFloor(glm::vec2 p) const {
  std::optional<size_t> polygon = Locate(p);
  return {p.x, polygon ? HeightAt(*polygon, p) : 0.0f, p.y};
}

std::vector<size_t> NavFloor::PolygonRoute(size_t start, size_t goal) const {
  auto centre = [this](size_t k) {
    glm::vec2 sum(0.0f);
    for (glm::vec3 p : polygons_[k].points) sum += Plan(p);
    return sum / static_cast<float>(polygons_[k].points.size());
  };
  glm::vec2 target = centre(goal);
  std::vector<float> cost(polygons_.size(), std::numeric_limits<float>::infinity());
  std::vector<size_t> cameFrom(polygons_.size(), polygons_.size());
  using Entry = std::pair<float, size_t>;  // estimated total, polygon
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[start] = 0.0f;
  open.push({glm::length(target - centre(start)), start});
  while (!open.empty()) {
    auto [estimate, k] = open.top();
    open.pop();
    if (k == goal) break;
    if (estimate > cost[k] + glm::length(target - centre(k)) + 1e-6f) continue;  // a stale entry
    for (const Link& link : links_[k]) {
      float through = cost[k] + glm::length(centre(link.neighbour) - centre(k));
      if (through >= cost[link.neighbour]) continue;
      cost[link.neighbour] = through;
      cameFrom[link.neighbour] = k;
      open.push({through + glm::length(target - centre(link.neighbour)), link.neighbour});
    }
  }
  if (start != goal && cameFrom[goal] == polygons_.size()) return {};
  std::vector<size_t> route{goal};
  while (route.back() != start) route.push_back(cameFrom[route.back()]);
  std::reverse(route.begin(), route.end());
  return route;
}

std::vector<glm::vec3> NavFloor::FindPath(glm::vec2 from, glm::vec2 to) const {
  std::optional<size_t> start = Locate(from);
  glm::vec2 end = Nearest(to);
  std::optional<size_t> goal = Locate(end);
  if (!start || !goal) return {};
  std::vector<size_t> route = PolygonRoute(*start, *goal);
  if (route.empty()) return {};
  // The portals crossed, as (left, right) seen by the walker; a polygon's edges run counter-clockwise with
  // the polygon on their left, so leaving it across a → b the walker has b on the left.
  std::vector<std::pair<glm::vec2, glm::vec2>> portals{{from, from}};
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    for (const Link& link : links_[route[i]]) {
      if (link.neighbour == route[i + 1]) {
        portals.push_back({link.b, link.a});
        break;
      }
    }
  }
  portals.push_back({end, end});
  // The funnel: widen while the portals stay inside it; where one side crosses the other, its apex is a
  // corner of the way.
  auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return Cross(b - a, c - a); };
  std::vector<glm::vec3> path;
  // A corner the funnel meets twice (the end, as the last portal narrows to it) is walked to once.
  auto add = [this, &path, from](glm::vec2 corner) {
    glm::vec2 last = path.empty() ? from : Plan(path.back());
    if (glm::length(corner - last) > kJoin) path.push_back(OnFloor(corner));
  };
  glm::vec2 apex = from;
  glm::vec2 left = from;
  glm::vec2 right = from;
  size_t apexIndex = 0;
  size_t leftIndex = 0;
  size_t rightIndex = 0;
  for (size_t i = 1; i < portals.size(); ++i) {
    auto [portalLeft, portalRight] = portals[i];
    if (side(apex, right, portalRight) >= 0.0f) {
      if (apex == right || side(apex, left, portalRight) < 0.0f) {
        right = portalRight;
        rightIndex = i;
      } else {
        add(left);
        apex = left;
        apexIndex = leftIndex;
        right = left = apex;
        rightIndex = leftIndex = apexIndex;
        i = apexIndex;
        continue;
      }
    }
    if (side(apex, left, portalLeft) <= 0.0f) {
      if (apex == left || side(apex, right, portalLeft) > 0.0f) {
        left = portalLeft;
        leftIndex = i;
      } else {
        add(right);
        apex = right;
        apexIndex = rightIndex;
        right = left = apex;
        rightIndex = leftIndex = apexIndex;
        i = apexIndex;
        continue;
      }
    }
  }
  add(end);
  if (path.empty()) path.push_back(OnFloor(end));  // already there
  return path;
}

}  // namespace engine
