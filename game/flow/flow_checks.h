// What the game's flow needs of a scene as a whole, checked at load (engine/core/load_check.h), so that a
// level accepted is a level that can be played to its end:
// - every step of every level finds exactly one active station of its kind among what the level shows;
// - the services the game reaches from the first frame (the game manager, the UI manager, the level stage,
//   the hint layer) stand active;
// - one camera takes the pointer's rays at a time: the game manager's starting camera is the one active
//   main camera, and each camera the flow switches to is a main camera.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace game {

void RegisterFlowChecks();

// Whether `node` holds an enabled Camera marked main that draws to the screen.
bool HoldsMainCamera(const engine::Node* node);

// Why the main camera on `camera` does not show the world point `point` on a phone held upright (9:16 and
// the taller 9:19.5), so that a finger could not reach what lies there: "" when it shows it (or there is no
// such camera, which the station's own check refuses).
std::string OutOfView(const engine::Node* camera, glm::vec3 point);

}  // namespace game
