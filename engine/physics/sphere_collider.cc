/*
 * Checks the ball's radius during reflection and computes its world sphere afresh from the node's
 * transform on each call.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

void SphereCollider::Reflect(Visitor& v) {
  ReflectCenter(v);
  CheckedField(
      v, "radius", radius_, [](float r) { return std::isfinite(r) && r >= 0.0f; },
      "a finite radius of 0 or more");
}

Shape SphereCollider::WorldShape() const {
  glm::mat4 toWorld = GetNode()->LocalToWorld();
  float scale = 0.0f;
  // A sphere has one radius, so the longest transformed axis sets it: scale (1, 2, 3) turns 0.5
  // into 1.5.
  for (int i = 0; i < 3; ++i) scale = std::max(scale, glm::length(glm::vec3(toWorld[i])));
  return Shape::Sphere(glm::vec3(toWorld * glm::vec4(Center(), 1.0f)), radius_ * scale);
}

}  // namespace engine
