/*
 * Ties a collider's lifetime and changes to its world's collider set, joining on creation and
 * leaving on destruction.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/collider_set.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Collider::~Collider() {
  if (set_) set_->Leave(*this);
}

void Collider::OnCreate() {
  GetWorld().Service<ColliderSet>().Join(*this);
}

void Collider::ShapeChanged() {
  if (set_) set_->Queue(*this);
}

RigidBody* Collider::AttachedBody() const {
  return GetComponent<RigidBody>();
}

void Collider::ReflectCenter(Visitor& v) {
  CheckedField(
      v, "center", center_,
      [](glm::vec3 c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z); },
      "a finite centre [x, y, z]");
  // Queuing before the derived fields are read is fine, since the shape is worked out later, in
  // Refresh.
  if (v.Reading()) ShapeChanged();
}

}  // namespace engine
