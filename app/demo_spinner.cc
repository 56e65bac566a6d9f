/*
 * Turns its node each tick by the world's frame time and, on a press, logs the tap and starts Pop,
 * which swells the node and brings it back.
 */
#include "app/demo_spinner.h"

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/rotation.h"

namespace app {

void DemoSpinner::OnTick(float /*dt*/) {
  engine::World& world = GetWorld();
  engine::Node& node = *GetNode();
  node.SetLocalRotation(engine::Euler(0.0f, degreesPerSecond * world.DeltaTime(), 0.0f) *
                        node.LocalRotation());
  const engine::Pointer& pointer = world.Input().Pointer();
  if (pointer.Pressed()) {
    ++taps;
    engine::Log::Info("demo: tap " + std::to_string(taps) + " at (" +
                      std::to_string(static_cast<int>(pointer.Position().x)) + ", " +
                      std::to_string(static_cast<int>(pointer.Position().y)) + ")");
    // Ends a Pop still running, so two tasks do not set the scale against each other.
    StopAllTasks();
    StartTask(Pop());
  }
}

engine::Task DemoSpinner::Pop() {
  engine::Node* node = GetNode();
  float elapsed = 0.0f;
  while (elapsed < popSeconds) {
    float t = elapsed / popSeconds;
    // A parabola, 0 at both ends and 1 at t = 0.5: popScale 1.25 takes the scale from 1 to 1.25
    // and back.
    node->SetLocalScale(glm::vec3(1.0f + (popScale - 1.0f) * 4.0f * t * (1.0f - t)));
    co_await engine::NextFrame();
    elapsed += GetWorld().DeltaTime();
  }
  node->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace app
