// Turns a world-space canvas (a coin marker) to face the main camera each frame: it takes the camera's own
// rotation, so the marker lies flat on the screen however the camera moves. It ticks after the camera.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game {

class FaceCamera final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FaceCamera";
  static constexpr int kOrder = 20;

  void Reflect(engine::Visitor& /*v*/) override {}

 private:
  void OnStart() override { Face(); }
  void OnTick(float /*dt*/) override { Face(); }
  void Face();
};

}  // namespace game
