/*
 * Keeps each collider in the component list that the physics step, ray casts and sphere overlaps
 * walk, from its creation until its destruction, and holds the centre check the shapes share.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/component_list.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Collider::~Collider() {
  ComponentList<Collider>::Leave(*this);
}

void Collider::OnCreate() {
  ComponentList<Collider>::Join(*this);
}

RigidBody* Collider::AttachedBody() const {
  return GetComponent<RigidBody>();
}

void Collider::ReflectCenter(Visitor& v) {
  CheckedField(
      v, "center", center,
      [](glm::vec3 c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z); },
      "a finite centre [x, y, z]");
}

}  // namespace engine
