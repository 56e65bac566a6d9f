/*
 * Keeps a node on the floor that NavFloor::Current returns, fetched anew by each call. Placement
 * comes first, from OnStart, Move or PathTo, whichever finds the agent unplaced, and placed_ stops
 * it from being repeated. Floor queries work in plan coordinates, so a glm::vec2 here holds world
 * x and z, and the height is looked up afterwards.
 */
#include "engine/nav/nav_agent.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/nav/nav_floor.h"

namespace engine {
namespace {

std::string Describe(glm::vec3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.3g, %.3g, %.3g)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

}  // namespace

void NavAgent::Reflect(Visitor& v) {
  CheckedField(
      v, "radius", radius, [](float r) { return std::isfinite(r) && r >= 0.0f; },
      "a finite radius of 0 or more");
}

void NavAgent::OnStart() {
  if (!placed_) Place(NavFloor::Current(GetWorld()));
}

bool NavAgent::Place(const NavFloor& floor) {
  Node& node = *GetNode();
  // placed_ stays false here, so a later Move or PathTo tries again and succeeds once an area
  // exists.
  if (floor.Empty()) {
    if (!warnedNoFloor_) {
      Log::Warning("NavAgent on \"" + GetWorld().PathOf(&node) +
                   "\": the scene has no walkable area (NavArea), so the agent cannot move");
      warnedNoFloor_ = true;
    }
    return false;
  }
  placed_ = true;
  glm::vec3 position = node.Position();
  glm::vec2 plan(position.x, position.z);
  // Taken before the point is shifted, so that a shift made only for clearance gives no warning.
  bool onFloor = floor.Locate(plan).has_value();
  glm::vec2 nearest = floor.Nearest(plan);
  glm::vec2 clear = floor.KeepClear(nearest, radius);
  // Where the floor is narrower than the agent, keeping clear of one wall may push it off: stand at the
  // nearest point then.
  std::optional<size_t> polygon = floor.Locate(clear);
  if (!polygon) {
    clear = nearest;
    polygon = floor.Locate(clear);
  }
  glm::vec3 placed(clear.x, polygon ? floor.HeightAt(*polygon, clear) : position.y, clear.y);
  if (!onFloor) {
    Log::Warning("NavAgent on \"" + GetWorld().PathOf(&node) + "\": placed off the walkable area at " +
                 Describe(position) + "; moved to the nearest walkable point " + Describe(placed));
  }
  node.SetPosition(placed);
  return true;
}

glm::vec3 NavAgent::Move(glm::vec3 delta) {
  // One NaN here would spread into the node's position; y is not tested because it is never used.
  if (!std::isfinite(delta.x) || !std::isfinite(delta.z)) return glm::vec3(0.0f);
  const NavFloor& floor = NavFloor::Current(GetWorld());
  if (!placed_ && !Place(floor)) return glm::vec3(0.0f);
  if (floor.Empty()) return glm::vec3(0.0f);
  Node& node = *GetNode();
  glm::vec3 start = node.Position();
  glm::vec2 from(start.x, start.z);
  // With radius 0.5, a wall 2 units ahead and a move of 3 straight at it, contact comes at
  // fraction 0.5: the node advances 1.5 less a 0.0001 gap, and the remainder is dropped.
  glm::vec2 to = floor.Slide(from, {delta.x, delta.z}, radius);
  std::optional<size_t> polygon = floor.Locate(to);
  if (!polygon) return glm::vec3(0.0f);
  glm::vec3 end(to.x, floor.HeightAt(*polygon, to), to.y);
  node.SetPosition(end);
  // Includes the height change, so y can be nonzero though delta.y was ignored.
  return end - start;
}

std::vector<glm::vec3> NavAgent::PathTo(glm::vec3 target) {
  const NavFloor& floor = NavFloor::Current(GetWorld());
  // Placing may move the node, so its position is read only afterwards.
  if (!placed_ && !Place(floor)) return {};
  glm::vec3 at = GetNode()->Position();
  return floor.FindPath({at.x, at.z}, {target.x, target.z});
}

}  // namespace engine
