// A small physics world built by hand: nodes with colliders (and bodies) placed where a test needs them.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics_test {

// Builders that put posed nodes with one collider each into a world and hand back the component,
// so a test can go on adjusting it. The shape builders go through the same node placement, and a
// rigid body is added afterwards to the node of a collider already built. Time then moves only
// when a test steps the world, here in equal frames.
struct Pose {
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};  // degrees
  glm::vec3 scale{1.0f};
};

inline Node& Place(World& world, const std::string& name, const Pose& pose, int layer = 0) {
  Node& node = *world.CreateNode(name);
  node.SetLocalPosition(pose.position);
  node.SetLocalRotation(Euler(pose.euler.x, pose.euler.y, pose.euler.z));
  node.SetLocalScale(pose.scale);
  node.SetLayer(layer);
  return node;
}

inline BoxCollider& AddBox(World& world, const std::string& name, const Pose& pose, glm::vec3 size,
                           int layer = 0) {
  BoxCollider& box = *Place(world, name, pose, layer).AddComponent<BoxCollider>();
  box.SetSize(size);
  return box;
}

inline SphereCollider& AddSphere(World& world, const std::string& name, const Pose& pose, float radius,
                                 int layer = 0) {
  SphereCollider& sphere = *Place(world, name, pose, layer).AddComponent<SphereCollider>();
  sphere.SetRadius(radius);
  return sphere;
}

inline CapsuleCollider& AddCapsule(World& world, const std::string& name, const Pose& pose, float radius,
                                   float height, int layer = 0) {
  CapsuleCollider& capsule = *Place(world, name, pose, layer).AddComponent<CapsuleCollider>();
  capsule.SetRadius(radius);
  capsule.SetHeight(height);
  return capsule;
}

// The body goes on the collider's own node, so the shape and the body share one position.
inline RigidBody& AddBody(Collider& collider) {
  return *collider.GetNode()->AddComponent<RigidBody>();
}

// A wide static floor whose top face is at `top`, `thickness` thick.
inline BoxCollider& AddGround(World& world, float top = 0.0f, float thickness = 1.0f) {
  // A box is centred on its node, so the node sits half a thickness below the top: top 0 and
  // thickness 0.01 put it at y = -0.005.
  return AddBox(world, "Ground", {{0.0f, top - thickness * 0.5f, 0.0f}}, {20.0f, thickness, 20.0f});
}

inline void RunSeconds(World& world, float seconds, float fps = 60.0f) {
  // Rounding keeps a product that lands just under a whole number from losing a frame: 5.5 s at 60
  // fps is 330 frames.
  int frames = static_cast<int>(std::lround(seconds * fps));
  for (int i = 0; i < frames; ++i) world.Frame(1.0f / fps);
}

}  // namespace engine::physics_test
