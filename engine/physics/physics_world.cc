#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_set.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape.h"

namespace engine {
namespace {

// Overlaps shallower than this are left alone: they are contacts, and pushing them out would make resting
// bodies tremble.
constexpr float kSlop = 1e-4f;

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether `collider` can stop `body`: enabled on an active node, and not riding on the body's own node or
// below it (those move with it).
bool Obstructs(const Collider& collider, const RigidBody& body) {
  const Node* node = collider.GetNode();
  return collider.Participates() && node != body.GetNode() && !node->IsDescendantOf(body.GetNode());
}

// The sphere overlap's list of shapes touched, kept to save allocations (queries are static: no world
// object of the physics to keep it in).
std::vector<ColliderSet::Near>& OverlapScratch() {
  static thread_local std::vector<ColliderSet::Near> touched;
  return touched;
}

RigidBody* DynamicBodyOf(const Collider& collider) {
  RigidBody* body = collider.AttachedBody();
  return body && body->IsDynamic() ? body : nullptr;
}

// Takes away the velocity into the surface (normal from the other towards the body), shared by the masses
// when the other is dynamic too, and slows the sliding by friction.
void Touch(RigidBody& body, RigidBody* other, glm::vec3 normal) {
  glm::vec3 otherVelocity = other ? other->velocity : glm::vec3(0.0f);
  glm::vec3 relative = body.velocity - otherVelocity;
  float into = glm::dot(relative, normal);
  if (into >= 0.0f) return;
  float inverseBody = 1.0f / body.mass;
  float inverseOther = other ? 1.0f / other->mass : 0.0f;
  float impulse = -into / (inverseBody + inverseOther);
  glm::vec3 tangential = relative - normal * into;
  float sliding = glm::length(tangential);
  body.velocity += normal * (impulse * inverseBody);
  if (other) other->velocity -= normal * (impulse * inverseOther);
  if (sliding > 0.0f) {
    float friction = std::min(PhysicsWorld::kFriction * impulse, sliding / (inverseBody + inverseOther));
    glm::vec3 direction = tangential / sliding;
    body.velocity -= direction * (friction * inverseBody);
    if (other) other->velocity += direction * (friction * inverseOther);
  }
}

}  // namespace

void PhysicsWorld::RunPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::Physics) return;
  accumulator_ += world.DeltaTime();
  int steps = 0;
  // The tolerance keeps a frame of exactly two steps (dt = 1/60 in float) from leaving one for later.
  while (accumulator_ + 1e-6 >= kFixedStep && steps < kMaxStepsPerFrame) {
    Step(world, static_cast<float>(kFixedStep));
    accumulator_ -= kFixedStep;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, kFixedStep);
  accumulator_ = std::max(accumulator_, 0.0);
}

void PhysicsWorld::Step(World& world, float h) {
  touches_.clear();
  const std::vector<RigidBody*>& bodies = ComponentList<RigidBody>::Of(world);
  for (size_t i = 0; i < bodies.size(); ++i) {
    RigidBody& body = *bodies[i];
    if (!body.IsActiveAndEnabled() || body.IsDestroyed()) continue;
    if (body.isKinematic) {
      body.velocity = glm::vec3(0.0f);
      continue;
    }
    glm::vec3 acceleration = body.useGravity ? gravity : glm::vec3(0.0f);
    glm::vec3 motion = body.velocity * h + acceleration * (0.5f * h * h);
    body.velocity += acceleration * h;
    if (!Finite(motion) || !Finite(body.velocity)) {
      body.velocity = glm::vec3(0.0f);  // a body flung to infinity by game code stops rather than vanishing
      continue;
    }
    Node& node = *body.GetNode();
    Collider* own = body.OwnCollider();
    glm::vec3 moved = motion;
    if (own && own->Participates()) {
      ColliderSet& set = *ColliderSet::Of(world);  // there is one: the collider joined it
      set.Refresh();
      Shape shape = set.ShapeOf(*own);
      moved = MoveAndCollide(set, body, shape, motion);
      moved += PushOut(set, body, shape.Moved(moved));
    }
    if (moved != glm::vec3(0.0f)) node.SetPosition(node.Position() + moved);
  }
  // Each body met the others as they stood when it moved; going over the touches again lets the velocities
  // agree, so a body resting on a resting body is at rest too.
  for (int round = 0; round < kSettleRounds && !touches_.empty(); ++round) {
    for (const Touching& touch : touches_) Touch(*touch.body, DynamicBodyOf(*touch.other), touch.normal);
  }
}

glm::vec3 PhysicsWorld::MoveAndCollide(ColliderSet& set, RigidBody& body, const Shape& shape,
                                       glm::vec3 motion) {
  glm::vec3 done(0.0f);
  glm::vec3 remaining = motion;
  std::optional<glm::vec3> previousNormal;
  for (int touch = 0; touch < 4 && glm::dot(remaining, remaining) > 1e-18f; ++touch) {
    std::optional<Sweep> first;
    Collider* hit = nullptr;
    uint64_t hitOrder = 0;
    Shape from = shape.Moved(done);
    Aabb swept = Aabb::Union(ColliderSet::BoundsOf(from), ColliderSet::BoundsOf(from.Moved(remaining)));
    // The first touch, and of touches at the same moment the earliest-created collider's.
    set.Around(swept, [&](const ColliderSet::Near& near) {
      if (!Obstructs(*near.collider, body)) return;
      set.CountTested(1);
      std::optional<Sweep> sweep = SweepShape(from, remaining, *near.shape);
      if (sweep && (!first || sweep->fraction < first->fraction ||
                    (sweep->fraction == first->fraction && near.order < hitOrder))) {
        first = sweep;
        hit = near.collider;
        hitOrder = near.order;
      }
    });
    if (!first) {
      done += remaining;
      break;
    }
    done += remaining * first->fraction;
    Touch(body, DynamicBodyOf(*hit), first->normal);
    touches_.push_back({&body, hit, first->normal});
    remaining *= 1.0f - first->fraction;
    float into = glm::dot(remaining, first->normal);
    if (into < 0.0f) remaining -= first->normal * into;
    // Between two surfaces (a wedge, a corner) the motion can only go along the crease where they meet.
    if (previousNormal && glm::dot(remaining, *previousNormal) < 0.0f) {
      glm::vec3 crease = glm::cross(*previousNormal, first->normal);
      float length = glm::length(crease);
      remaining =
          length > 1e-6f ? crease * (glm::dot(remaining, crease) / (length * length)) : glm::vec3(0.0f);
    }
    previousNormal = first->normal;
  }
  return done;
}

glm::vec3 PhysicsWorld::PushOut(ColliderSet& set, RigidBody& body, const Shape& shape) {
  // The colliders in creation order, each met where the body stands after the pushes before it: after a
  // push (which may move another body too) the rest are looked up again around the body's new place.
  glm::vec3 pushed(0.0f);
  uint64_t after = 0;
  for (bool again = true; again;) {
    again = false;
    set.Refresh();
    set.AroundInOrder(ColliderSet::BoundsOf(shape.Moved(pushed)), near_);
    for (const ColliderSet::Near& near : near_) {
      if (near.order <= after) continue;
      after = near.order;
      Collider& collider = *near.collider;
      if (!Obstructs(collider, body)) continue;
      set.CountTested(1);
      std::optional<Penetration> overlap = Penetrate(shape.Moved(pushed), *near.shape);
      if (!overlap || overlap->depth <= kSlop) continue;
      RigidBody* other = DynamicBodyOf(collider);
      // Two dynamic bodies share the way out by their masses; anything else does not give way.
      float share = other ? other->mass / (body.mass + other->mass) : 1.0f;
      pushed += overlap->normal * (overlap->depth * share);
      if (other) {
        Node& otherNode = *other->GetNode();
        otherNode.SetPosition(otherNode.Position() - overlap->normal * (overlap->depth * (1.0f - share)));
      }
      Touch(body, other, overlap->normal);
      touches_.push_back({&body, &collider, overlap->normal});
      again = true;
      break;
    }
  }
  return pushed;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const World& world, glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, LayerMask mask) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
    return std::nullopt;
  float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  direction /= length;
  ColliderSet* set = ColliderSet::Of(world);
  if (!set) return std::nullopt;
  set->Refresh();
  std::optional<RaycastHit> best;
  uint64_t bestOrder = 0;
  uint64_t tested = 0;
  // The closest hit, and of hits at the same distance the earliest-created collider's.
  set->Along(origin, direction, maxDistance, [&](const ColliderSet::Near& near) {
    float reach = best ? best->distance : maxDistance;
    if (!near.finite) return reach;
    ++tested;
    std::optional<ShapeRayHit> hit = RayCast(*near.shape, origin, direction, reach);
    if (!hit || (best && (hit->distance > best->distance ||
                          (hit->distance == best->distance && near.order > bestOrder)))) {
      return reach;
    }
    Collider& collider = *near.collider;
    if (!collider.Participates() || !mask.Contains(collider.GetNode()->Layer())) return reach;
    best = RaycastHit{origin + direction * hit->distance, hit->normal, hit->distance, &collider,
                      collider.GetNode()};
    bestOrder = near.order;
    return best->distance;
  });
  set->CountTested(tested);
  return best;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const World& world, glm::vec3 center, float radius,
                                                   LayerMask mask) {
  std::vector<Collider*> found;
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return found;
  ColliderSet* set = ColliderSet::Of(world);
  if (!set) return found;
  set->Refresh();
  uint64_t tested = 0;
  std::vector<ColliderSet::Near>& touched = OverlapScratch();
  touched.clear();
  set->Around(ColliderSet::BoundsOf(Shape::Sphere(center, radius)), [&](const ColliderSet::Near& near) {
    if (!near.finite) return;
    ++tested;
    if (SphereOverlaps(*near.shape, center, radius)) touched.push_back(near);
  });
  set->CountTested(tested);
  std::sort(touched.begin(), touched.end(),
            [](const ColliderSet::Near& a, const ColliderSet::Near& b) { return a.order < b.order; });
  for (const ColliderSet::Near& near : touched) {
    if (near.collider->Participates() && mask.Contains(near.collider->GetNode()->Layer()))
      found.push_back(near.collider);
  }
  return found;
}

}  // namespace engine
