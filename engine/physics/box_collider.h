// BoxCollider: a box of `size` (full edge lengths, local units) about `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";

  void Reflect(Visitor& v) override;
  Shape WorldShape() const override;

  glm::vec3 Size() const { return size_; }
  void SetSize(glm::vec3 size) {
    size_ = size;
    ShapeChanged();
  }

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
