// What the autoplay bot can see of the screen: whether something is shown, and where a finger would have to
// go to press it. A thing the player cannot see (inactive, still fading in, off the screen, outside its
// scroll view's window, or under another element that would take the tap) has no tap point.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace game {

class BotView {
 public:
  // Shown: active in the hierarchy.
  static bool Shown(const engine::Node* node);
  // Where a tap would press the button on `node` (or its nearest button above it): its screen centre, when
  // the UI hit test there finds that very button and the element is drawn at least `minAlpha` opaque.
  static std::optional<glm::vec2> TapPointOf(const engine::World& world, const engine::Node& node,
                                             float minAlpha = 0.99f);
  // The first active, enabled button on `node` or under it, depth first; null when there is none.
  static engine::Node* FirstButtonUnder(engine::Node& node);
  // Where a finger can rest on `node` as the main camera shows it without pressing any button: its screen
  // point, or else `fallback`, when no button is there either; nullopt when both would press a button.
  static std::optional<glm::vec2> HoldPointOn(const engine::World& world, const engine::Node* node,
                                              glm::vec2 fallback);
  static bool OnScreen(const engine::World& world, glm::vec2 point);
  // How long this frame is, in frames at 60 a second: the bot's reaction times and finger speeds are written
  // in those, so a person's pace is the same at any frame rate (exactly 1 at 60 a second).
  static float FramesAt60(const engine::World& world) {
    return world.Clock().frameDeltaTime / (1.0f / 60.0f);
  }
};

}  // namespace game
