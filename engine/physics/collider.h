// Collider: the physical shape of a node, seen by ray casts, sphere overlaps and rigid bodies. Its `center`
// and size live in the node's local space (set them through the setters, so that the physics sees the change); the shape follows the node's world position, rotation and scale
// (a box scales with each axis; a sphere's radius with the largest axis; a capsule's height with its own axis
// and its radius with the larger of the other two). The node's layer decides which masks see it.
//
// A collider takes part only while it is enabled and its node is active in the hierarchy; a disabled one is
// passed through by every query and body, as if it were not there.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/shape.h"

namespace engine {

class ColliderSet;
class RigidBody;

class Collider : public Component {
 public:
  static constexpr std::string_view kTypeName = "Collider";

  ~Collider() override;

  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
  }

  // The shape where the node stands now, worked out from the node (queries use the world's copy of it,
  // ColliderSet, kept until the node moves or a field changes).
  virtual Shape WorldShape() const = 0;
  // Whether queries and bodies see it now: enabled, on an active node.
  bool Participates() const { return IsActiveAndEnabled(); }
  // The rigid body on the same node, if any.
  RigidBody* AttachedBody() const;

 protected:
  void OnCreate() override;
  void OnPoseChanged() override { ShapeChanged(); }
  // The centre field with the file's checks; each shape reflects it first.
  void ReflectCenter(Visitor& v);
  // Tells the world's collider set that the shape must be worked out again (a field changed).
  void ShapeChanged();

 private:
  friend class ColliderSet;

  glm::vec3 center_{0.0f};
  ColliderSet* set_ = nullptr;  // the world's, once created
  uint32_t slot_ = 0;           // its entry there
};

}  // namespace engine
