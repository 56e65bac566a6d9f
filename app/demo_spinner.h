// The demo scene's one behaviour: a node that spins, and pops (and counts) when the screen is tapped. It
// proves the frame loop, input, tasks and reflection end to end until the game's own scene takes over.
#pragma once

#include "engine/core/component.h"

namespace app {

class DemoSpinner final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DemoSpinner";

  void Reflect(engine::Visitor& v) override {
    v("degreesPerSecond", degreesPerSecond);
    v("popScale", popScale);
    v("popSeconds", popSeconds);
    v("taps", taps);
  }

  float degreesPerSecond = 90.0f;
  float popScale = 1.25f;
  float popSeconds = 0.25f;

 private:
  void OnTick(float dt) override;
  engine::Task Pop();

  int32_t taps = 0;
};

}  // namespace app
