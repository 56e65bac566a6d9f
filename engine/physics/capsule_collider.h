// CapsuleCollider: a cylinder with round ends along one local axis (`direction`), `height` from end to end
// including the ends, `radius` about the axis. A height below twice the radius makes it a ball.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider final : public Collider {
 public:
  static constexpr std::string_view kTypeName = "CapsuleCollider";

  void Reflect(Visitor& v) override;
  Shape WorldShape() const override;

  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  float Height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    ShapeChanged();
  }
  CapsuleAxis Direction() const { return direction_; }
  void SetDirection(CapsuleAxis direction) {
    direction_ = direction;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleAxis direction_ = CapsuleAxis::Y;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::CapsuleAxis, {"x", 0}, {"y", 1}, {"z", 2});
