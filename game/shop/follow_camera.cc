/*
 * Starts the node at the target plus offset, then closes part of the remaining gap each tick.
 */
#include "game/shop/follow_camera.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace game {

void FollowCamera::Reflect(engine::Visitor& v) {
  v("target", target);
  v("offset", offset);
  v("sharpness", sharpness);
}

void FollowCamera::OnStart() {
  if (target) GetNode()->SetPosition(target->Position() + offset);
}

void FollowCamera::OnTick(float /*dt*/) {
  if (!target) return;
  engine::Node& node = *GetNode();
  // The exponential makes the pace independent of frame rate: for a still target, two ticks of dt
  // leave the same gap as one of 2 dt.
  float t = 1.0f - std::exp(-sharpness * GetWorld().DeltaTime());
  node.SetPosition(glm::mix(node.Position(), target->Position() + offset, t));
}

}  // namespace game
