/*
 * Moves its node towards a goal worked out afresh from the target's place. The start and the tick
 * share Goal, so the node begins where the easing would otherwise bring it.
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
  v("axes", axes);
  v("lowest", lowest);
  v("highest", highest);
  if (v.Reading()) {
    bool axesSound = true, boundsSound = true;
    for (int i = 0; i < 3; ++i) {
      axesSound = axesSound && (axes[i] == 0.0f || axes[i] == 1.0f);
      boundsSound = boundsSound && lowest[i] <= highest[i];
    }
    if (!axesSound) v.Fail("axes of 0 (stays) or 1 (follows)");
    if (!boundsSound) v.Fail("lowest no higher than highest on every axis");
  }
}

glm::vec3 FollowCamera::Goal(glm::vec3 from, glm::vec3 at) const {
  const glm::vec3 followed = glm::mix(from, at + offset, axes);
  // The bounds are applied after the mix, so they also hold an axis that does not follow.
  return glm::clamp(followed, lowest, highest);
}

void FollowCamera::OnStart() {
  if (target) GetNode()->SetPosition(Goal(GetNode()->Position(), target->Position()));
}

void FollowCamera::OnTick(float /*dt*/) {
  if (!target) return;
  engine::Node& node = *GetNode();
  // With sharpness 5 and a frame of 0.02 s, t is 1 - exp(-0.1), about 0.095 of the way.
  float t = 1.0f - std::exp(-sharpness * GetWorld().DeltaTime());
  node.SetPosition(glm::mix(node.Position(), Goal(node.Position(), target->Position()), t));
}

}  // namespace game
