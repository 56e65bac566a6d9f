// Keeps a camera (or any node) at `offset` from `target`, easing after it: each frame it closes the fraction
// 1 - exp(-sharpness · dt) of the way, so the follow feels the same at any frame rate and never overshoots.
// Its rotation stays as the scene sets it. It starts in place, and ticks after the character has moved.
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

 private:
  void OnStart() override;
  void OnTick(float dt) override;
};

}  // namespace game
