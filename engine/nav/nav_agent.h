// NavAgent: keeps its node on the scene's walkable floor (NavArea) as game code moves it.
//
// Move(delta) moves the node by a world offset across the floor (its y is ignored): the agent is a circle of
// `radius` seen from above, which stops at the floor's walls and slides along them, keeping its radius from
// every edge, and the node's height follows the floor under it. An agent never leaves the floor: a move that
// would end off it (only rounding could make one) leaves the node where it was.
//
// An agent whose node does not stand on the floor when it starts (its first frame, or its first Move if that
// comes earlier) is put at the nearest walkable point, with a warning naming the node; one that stands on the
// floor but too near an edge is moved in by its radius without one. With no floor in the scene the agent
// leaves its node alone and warns once.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class NavFloor;

class NavAgent final : public Component {
 public:
  static constexpr std::string_view kTypeName = "NavAgent";

  void Reflect(Visitor& v) override;

  float radius = 0.5f;

  // Moves the node by `delta` along the floor; returns the world offset it actually moved.
  glm::vec3 Move(glm::vec3 delta);
  // The way over the floor from the node to `target` (or the floor's point nearest it): the corners to walk
  // to in turn, ending at the target (see NavFloor::FindPath). Empty when there is no way.
  std::vector<glm::vec3> PathTo(glm::vec3 target);
  // Whether the agent has been put on the floor (its first frame or first move).
  bool Placed() const { return placed_; }

 private:
  void OnStart() override;
  // Puts the node on the floor where it belongs at its first frame; false when there is no floor.
  bool Place(const NavFloor& floor);

  bool placed_ = false;
  bool warnedNoFloor_ = false;
};

}  // namespace engine
