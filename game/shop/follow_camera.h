// Keeps a camera (or any node) at `offset` from `target`, easing after it: each frame it closes the fraction
// 1 - exp(-sharpness · dt) of the way, so the follow feels the same at any frame rate and never overshoots.
// Its rotation stays as the scene sets it. It starts in place, and ticks after the character has moved.
//
// `axes` says which of the target's moves it follows (1 follows, 0 keeps the camera's own place on that
// axis), and the place it goes to is held within `lowest` and `highest`: a camera that follows the shopper
// only up and down the room and stops where the room's far end is in view never swings or tilts the room
// as she walks across it, and never shows past its walls.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class FollowCamera final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FollowCamera";
  static constexpr int kOrder = 10;

  void Reflect(engine::Visitor& v) override;

  engine::Ref<engine::Node> target;
  glm::vec3 offset{0.0f, 5.0f, -6.0f};
  float sharpness = 5.0f;
  glm::vec3 axes{1.0f, 1.0f, 1.0f};
  glm::vec3 lowest{-1e6f};
  glm::vec3 highest{1e6f};

  // Where the camera goes for the target standing at `at`, from `from` (its place now).
  glm::vec3 Goal(glm::vec3 from, glm::vec3 at) const;

 private:
  void OnStart() override;
  void OnTick(float dt) override;
};

}  // namespace game
