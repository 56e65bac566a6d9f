// SphereCollider: a ball of `radius` (local units) about `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";

  void Reflect(Visitor& v) override;
  Shape WorldShape() const override;

  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
