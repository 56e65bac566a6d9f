/*
 * Keeps a rigid body listed from creation to destruction, checks its reflected fields and finds
 * the collider that shapes it.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

RigidBody::~RigidBody() {
  ComponentList<RigidBody>::Leave(*this);
}

void RigidBody::OnCreate() {
  ComponentList<RigidBody>::Join(*this);
  GetWorld().Service<PhysicsWorld>();
}

void RigidBody::Reflect(Visitor& v) {
  // Zero is refused along with NaN and infinity, because touching dynamic bodies share velocity by
  // their masses.
  CheckedField(
      v, "mass", mass, [](float m) { return std::isfinite(m) && m > 0.0f; }, "a finite mass above 0");
  v("isKinematic", isKinematic);
  v("useGravity", useGravity);
  CheckedField(
      v, "velocity", velocity,
      [](glm::vec3 u) { return std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z); },
      "a finite velocity [x, y, z]");
}

// Searched afresh on each call, so disabling the first collider hands the shape to the next
// enabled one.
Collider* RigidBody::OwnCollider() const {
  for (Collider* collider : GetNode()->GetComponents<Collider>()) {
    if (collider->Enabled()) return collider;
  }
  return nullptr;
}

}  // namespace engine
