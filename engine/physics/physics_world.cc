#include "engine/physics/physics_world.h"

#include <cmath>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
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
      Shape shape = own->WorldShape();
      moved = MoveAndCollide(world, body, shape, motion);
      moved += PushOut(world, body, shape.Moved(moved));
    }
    if (moved != glm::vec3(0.0f)) node.SetPosition(node.Position() + moved);
  }
  // Each body met the others as they stood when it moved; going over the touches again lets the velocities
  // agree, so a body resting on a resting body is at rest too.
  for (int round = 0; round < kSettleRounds && !touches_.empty(); ++round) {
    for (const Touching& touch : touches_) Touch(*touch.body, DynamicBodyOf(*touch.other), touch.normal);
  }
}

glm::vec3 PhysicsWorld::MoveAndCollide(const World& world, RigidBody& body, const Shape& shape,
                                       glm::vec3 motion) {
  const std::vector<Collider*>& colliders = ComponentList<Collider>::Of(world);
  glm::vec3 done(0.0f);
  glm::vec3 remaining = motion;
  std::optional<glm::vec3> previousNormal;
  for (int touch = 0; touch < 4 && glm::dot(remaining, remaining) > 1e-18f; ++touch) {
    std::optional<Sweep> first;
    Collider* hit = nullptr;
    Shape from = shape.Moved(done);
    for (Collider* collider : colliders) {
      if (!Obstructs(*collider, body)) continue;
      std::optional<Sweep> sweep = SweepShape(from, remaining, collider->WorldShape());
      if (sweep && (!first || sweep->fraction < first->fraction)) {
        first = sweep;
        hit = collider;
      }
    }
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

glm::vec3 PhysicsWorld::PushOut(const World& world, RigidBody& body, const Shape& shape) {
  glm::vec3 pushed(0.0f);
  for (Collider* collider : ComponentList<Collider>::Of(world)) {
    if (!Obstructs(*collider, body)) continue;
    std::optional<Penetration> overlap = Penetrate(shape.Moved(pushed), collider->WorldShape());
    if (!overlap || overlap->depth <= kSlop) continue;
    RigidBody* other = DynamicBodyOf(*collider);
    // Two dynamic bodies share the way out by their masses; anything else does not give way.
    float share = other ? other->mass / (body.mass + other->mass) : 1.0f;
    pushed += overlap->normal * (overlap->depth * share);
    if (other) {
      Node& otherNode = *other->GetNode();
      otherNode.SetPosition(otherNode.Position() - overlap->normal * (overlap->depth * (1.0f - share)));
    }
    Touch(body, other, overlap->normal);
    touches_.push_back({&body, collider, overlap->normal});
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
  std::optional<RaycastHit> best;
  for (Collider* collider : ComponentList<Collider>::Of(world)) {
    if (!collider->Participates() || !mask.Contains(collider->GetNode()->Layer())) continue;
    Shape shape = collider->WorldShape();
    if (!shape.IsFinite()) continue;
    float reach = best ? best->distance : maxDistance;
    std::optional<ShapeRayHit> hit = RayCast(shape, origin, direction, reach);
    if (!hit || (best && hit->distance >= best->distance)) continue;
    best = RaycastHit{origin + direction * hit->distance, hit->normal, hit->distance, collider,
                      collider->GetNode()};
  }
  return best;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const World& world, glm::vec3 center, float radius,
                                                   LayerMask mask) {
  std::vector<Collider*> found;
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return found;
  for (Collider* collider : ComponentList<Collider>::Of(world)) {
    if (!collider->Participates() || !mask.Contains(collider->GetNode()->Layer())) continue;
    Shape shape = collider->WorldShape();
    if (shape.IsFinite() && SphereOverlaps(shape, center, radius)) found.push_back(collider);
  }
  return found;
}

}  // namespace engine
