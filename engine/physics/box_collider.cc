#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/node.h"

namespace engine {

void BoxCollider::Reflect(Visitor& v) {
  ReflectCenter(v);
  CheckedField(
      v, "size", size,
      [](glm::vec3 s) {
        return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x >= 0.0f && s.y >= 0.0f &&
               s.z >= 0.0f;
      },
      "a size [x, y, z] of finite lengths, none negative");
}

Shape BoxCollider::WorldShape() const {
  const Node& node = *GetNode();
  glm::mat4 toWorld = node.LocalToWorld();
  glm::mat3 axes = glm::mat3_cast(node.Rotation());
  glm::vec3 half;
  for (int i = 0; i < 3; ++i) half[i] = std::abs(size[i]) * 0.5f * glm::length(glm::vec3(toWorld[i]));
  return Shape::Box(glm::vec3(toWorld * glm::vec4(center, 1.0f)), axes, half);
}

}  // namespace engine
