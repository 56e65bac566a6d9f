/*
 * Turns the capsule's local fields into a world-space segment and radius, scaling the length by
 * its own axis and the radius by the larger of the other two.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

void CapsuleCollider::Reflect(Visitor& v) {
  ReflectCenter(v);
  CheckedField(
      v, "radius", radius_, [](float r) { return std::isfinite(r) && r >= 0.0f; },
      "a finite radius of 0 or more");
  CheckedField(
      v, "height", height_, [](float h) { return std::isfinite(h) && h >= 0.0f; },
      "a finite height of 0 or more");
  v("direction", direction_);
}

Shape CapsuleCollider::WorldShape() const {
  glm::mat4 toWorld = GetNode()->LocalToWorld();
  int along = static_cast<int>(direction_);
  float axisScale = glm::length(glm::vec3(toWorld[along]));
  float radiusScale = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (i != along) radiusScale = std::max(radiusScale, glm::length(glm::vec3(toWorld[i])));
  }
  float worldRadius = radius_ * radiusScale;
  // The height includes the round ends, so the radius comes off each half: at scale 1, height 2
  // and radius 0.5 leave 0.5, while height 0.8 gives -0.1, clamped to 0.
  float segmentHalf = std::max(height_ * 0.5f * axisScale - worldRadius, 0.0f);
  glm::vec3 mid = glm::vec3(toWorld * glm::vec4(Center(), 1.0f));
  glm::vec3 axis = glm::vec3(toWorld[along]);
  axis = axisScale > 0.0f ? axis / axisScale : glm::vec3(0.0f);
  return Shape::Capsule(mid - axis * segmentHalf, mid + axis * segmentHalf, worldRadius);
}

}  // namespace engine
