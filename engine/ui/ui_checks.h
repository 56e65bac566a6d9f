// What the UI of a scene needs as a whole, checked at load (engine/core/load_check.h): the places a finger
// taps (a Button, a ScrollView, a TouchStick) on a screen canvas lie apart, on every phone held upright (9:16,
// the taller 9:19.5) and on a 3:4 tablet. One over another would take the other's taps: a mute button moved
// onto the shop button, a next-step button over the choice strip, a strip grown over the button above it.
//
// Each target has its middle on the screen. Two targets are compared when they can show together: under the same panel (the nearest PanelGroup above
// them, which shows or hides as one) or both under none, and neither inside the other.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Component;
class Node;
class SceneCheck;

// The screens, in pixels, that the UI is laid out on to be checked.
inline constexpr glm::vec2 kCheckedScreens[] = {{1080.0f, 1920.0f}, {1080.0f, 2340.0f}, {1440.0f, 1920.0f}};

void CheckTapTargetsApart(const SceneCheck& scene);

// The enabled Button, ScrollView or TouchStick on `node` (a place a finger taps), or null.
const Component* TapPlaceOn(const Node& node);

}  // namespace engine
