// The shop hub's types: the character, the till and the items, the camera follow, the markers' facing and
// the game scene's door to it.
#pragma once

namespace game {

void RegisterShop();

}  // namespace game
