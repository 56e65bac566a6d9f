// PhysicsWorld: the physics phase of the frame, and the queries game code asks of the colliders.
//
// The step. Physics advances in fixed steps of kFixedStep (1/120 s), whatever the frame rate: each frame adds
// its dt to an accumulator and runs as many whole steps as it holds (at most kMaxStepsPerFrame; time beyond
// that is dropped, so a stalled frame cannot snowball). Results therefore do not depend on the frame rate: a
// drop played at 30, 60 or 144 frames per second ends at the same resting place. A node shows the position of
// the last whole step (no interpolation between steps).
//
// One step, for each dynamic body in creation order:
//   1. Gravity: velocity += gravity · h, and the motion over the step is v · h + ½ gravity · h² (exact for a
//      free fall, so a body released from rest has fallen ½ g t² after t).
//   2. Sweep: the body's shape moves along that motion and stops where it first touches another enabled
//      collider (static, kinematic or another body where it stands), however thin that is and however fast
//      the body goes: nothing is tunnelled through. At a touch, the velocity into the surface is taken away
//      (between two dynamic bodies, shared by their masses; nothing bounces), friction slows the sliding, and
//      the rest of the motion slides along the surface (up to four touches a step).
//   3. Overlaps left over (a kinematic body pushed in, a node placed inside another) push the body out.
// When every body has moved, the step's touches are gone over again a few times, so that bodies resting on
// bodies (a stack, a pile) settle to rest together rather than one passing its fall on to the next.
// A body at rest on a surface therefore stays exactly where it touches it: no sinking and no jitter.
//
// The queries look at enabled colliders on active nodes whose layer the mask holds; see shape.h for what
// touching, rays starting inside and bad input give. Results point at colliders and nodes that live at least
// until the end of the frame.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/math/ray.h"
#include "engine/physics/collider_set.h"

namespace engine {

class Collider;
class ColliderSet;
class RigidBody;
struct Shape;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // the surface's outward normal where the ray entered
  float distance = 0.0f;   // from the origin along the ray
  Collider* collider = nullptr;
  Node* node = nullptr;
};

class PhysicsWorld final : public WorldService, public FrameSystem {
 public:
  // How many times a step goes over its touches again (see above).
  static constexpr int kSettleRounds = 8;
  static constexpr double kFixedStep = 1.0 / 120.0;
  static constexpr int kMaxStepsPerFrame = 16;
  // How strongly sliding slows down (Coulomb friction: the tangential speed drops by up to this times the
  // speed the surface took away).
  static constexpr float kFriction = 0.5f;

  // World units per second squared; every dynamic body with useGravity falls by it.
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  void RunPhase(World& world, FramePhase phase) override;
  // One fixed step of `h` seconds (the physics phase runs these; tests may too).
  void Step(World& world, float h);

  // The closest collider the ray enters within maxDistance (infinity for no limit). The direction need not be
  // of unit length; a zero or non-finite direction, a non-finite origin, a negative or NaN distance: no hit.
  // Of two colliders at the same distance the earlier-created one is hit.
  static std::optional<RaycastHit> Raycast(const World& world, glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance, LayerMask mask = LayerMask::All());
  static std::optional<RaycastHit> Raycast(const World& world, const Ray& ray, float maxDistance,
                                           LayerMask mask = LayerMask::All()) {
    return Raycast(world, ray.origin, ray.direction, maxDistance, mask);
  }
  // Every collider the sphere touches or overlaps, in creation order. A negative or non-finite radius or a
  // non-finite centre finds nothing; radius 0 finds the colliders the point lies in or on.
  static std::vector<Collider*> OverlapSphere(const World& world, glm::vec3 center, float radius,
                                              LayerMask mask = LayerMask::All());

 private:
  struct Touching {
    RigidBody* body;
    Collider* other;
    glm::vec3 normal;  // from the other towards the body
  };
  glm::vec3 MoveAndCollide(ColliderSet& set, RigidBody& body, const Shape& shape, glm::vec3 motion);
  glm::vec3 PushOut(ColliderSet& set, RigidBody& body, const Shape& shape);

  double accumulator_ = 0.0;
  std::vector<Touching> touches_;        // this step's, kept to save allocations
  std::vector<ColliderSet::Near> near_;  // PushOut's, likewise
};

}  // namespace engine
