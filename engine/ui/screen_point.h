// Where a node is on screen, for tools that tap things by name (the input script's `tap PATH`, tests, the
// bot).
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Node;

// The screen centre of the node's UiRect (when it is under a canvas and on screen); else the main camera's
// projection of the node's position (when there is a main camera and the node is in front of it); else
// nullopt.
std::optional<glm::vec2> ScreenPointOf(const Node& node);

}  // namespace engine
