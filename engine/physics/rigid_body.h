// RigidBody: makes its node's collider move under physics. A dynamic body (not kinematic) falls under the
// world's gravity when `useGravity` is set, keeps its `velocity`, and is stopped by every other collider it
// meets: it slides along what it touches (with friction) and comes to rest on it, without bouncing. A
// kinematic body is moved only by game code; it stands in the way of dynamic ones like any collider, and its
// velocity stays zero.
//
// The body's shape is the first enabled collider on its own node; a body without one moves but meets nothing.
// Rotation is frozen: physics moves a body's position only, never turns it.
//
// Game code may move a body's node at any time: physics reads the node's position at the start of each step,
// so a position written by game code (a tween, a drag) is where the body is for the rest of that frame and
// where the next step starts from. The velocity is kept across such a move.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Collider;

class RigidBody final : public Component {
 public:
  static constexpr std::string_view kTypeName = "RigidBody";

  ~RigidBody() override;
  void Reflect(Visitor& v) override;

  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 velocity{0.0f};  // world units per second; run-time state

  bool IsDynamic() const { return !isKinematic && IsActiveAndEnabled(); }
  // The collider that gives the body its shape (the first enabled one on its node), or null.
  Collider* OwnCollider() const;

 private:
  void OnCreate() override;
};

}  // namespace engine
