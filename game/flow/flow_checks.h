// What the game's flow needs of a scene as a whole, checked at load (engine/core/load_check.h), so that a
// level accepted is a level that can be played to its end:
// - every step of every level finds exactly one active station of its kind among what the level shows;
// - the services the game reaches from the first frame (the game manager, the UI manager, the level stage,
//   the hint layer) stand active;
// - one camera takes the pointer's rays at a time: the game manager's starting camera is the one active
//   main camera, and each camera the flow switches to is a main camera.
#pragma once

namespace engine {
class Node;
}

namespace game {

void RegisterFlowChecks();

// Whether `node` holds an enabled Camera marked main that draws to the screen.
bool HoldsMainCamera(const engine::Node* node);

}  // namespace game
