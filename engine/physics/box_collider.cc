#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/node.h"

namespace engine {

void BoxCollider::Reflect(Visitor& v) {
  ReflectCenter(v);
  CheckedField(
      v, "size", size_,
      [](glm::vec3 s) {
        return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x >= 0.0f && s.y >= 0.0f &&
               s.z >= 0.0f;
      },
      "a size [x, y, z] of finite lengths, none negative");
}

Shape BoxCollider::WorldShape() const {
  const Node& node = *GetNode();
  glm::mat4 toWorld = node.LocalToWorld();
  // The box's axes are the matrix's columns and its half extents their lengths. A rotated parent scaled
  // unevenly shears the box; it is then taken square to its node's own rotation.
  glm::mat3 axes;
  glm::vec3 half;
  bool square = true;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 column(toWorld[i]);
    float length = glm::length(column);
    half[i] = std::abs(size_[i]) * 0.5f * length;
    square = square && length > 0.0f;
    axes[i] = square ? column / length : glm::vec3(0.0f);
  }
  square = square && std::abs(glm::dot(axes[0], axes[1])) < 1e-4f &&
           std::abs(glm::dot(axes[1], axes[2])) < 1e-4f && std::abs(glm::dot(axes[0], axes[2])) < 1e-4f;
  if (!square) axes = glm::mat3_cast(node.Rotation());
  return Shape::Box(glm::vec3(toWorld * glm::vec4(Center(), 1.0f)), axes, half);
}

}  // namespace engine
