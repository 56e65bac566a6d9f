// ColliderSet: a world's colliders with their world shapes, kept from one query to the next, and a bounding
// volume tree over them (aabb_tree.h), so a query or a body's move tests the colliders near it rather than
// every one.
//
// A collider's shape is worked out again only when it may have changed: its node, an ancestor or its parent
// moved (Node::WatchPose), or one of its fields was set. A change marks the collider; the next query works out
// the marked shapes before it looks (Refresh), so a query always sees every collider where it stands, exactly
// as its WorldShape() gives it.
//
// The near colliders come in no particular order; the queries pick the first hit by distance and then by
// creation order, and list overlaps in creation order, so their results are those of testing every collider
// in creation order (tests compare the two over random scenes: SetBroadphase(false) tests every one).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/aabb_tree.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"

namespace engine {

class ColliderSet final : public WorldService {
 public:
  // What a query is given of a collider near it.
  struct Near {
    Collider* collider;
    const Shape* shape;
    uint64_t order;  // creation order: lower joined first
    bool finite;     // the shape is finite (Shape::IsFinite)
  };

  // The world's set, or null before any collider joined.
  static ColliderSet* Of(const World& world) { return world.FindService<ColliderSet>(); }

  void Join(Collider& collider);
  void Leave(Collider& collider);
  // Marks the collider's shape to be worked out again before the next query.
  void Queue(Collider& collider);
  // Works out every marked shape and brings the tree up to date.
  void Refresh();

  // Every collider, in creation order.
  const std::vector<Collider*>& Members() const { return members_; }
  // The collider's shape as of the last Refresh.
  const Shape& ShapeOf(const Collider& collider) const { return entries_[collider.slot_].shape; }

  // Calls visit(near) for every collider whose shape may come within `box` (and those whose shape has no
  // finite bounds). Refresh first.
  template <class Visit>
  void Around(const Aabb& box, Visit&& visit) const;
  // Calls visit(near) for every collider whose shape the ray (unit `direction`) may meet within `reach`;
  // visit returns the reach from then on. Refresh first.
  template <class Visit>
  void Along(glm::vec3 origin, glm::vec3 direction, float reach, Visit&& visit) const;
  // The colliders Around `box` in creation order, into `out` (cleared first).
  void AroundInOrder(const Aabb& box, std::vector<Near>& out) const;

  // Off, every query tests every collider: what the tree is compared with.
  void SetBroadphase(bool on) { broadphase_ = on; }
  // How many shapes the queries have tested (each narrow test of a collider that came near), for benchmarks.
  uint64_t ShapesTested() const { return tested_; }
  void CountTested(uint64_t n) const { tested_ += n; }

  // The box round a shape, grown a little past it: every test of shape.h that finds the shape (touching
  // included) finds it inside this box.
  static Aabb BoundsOf(const Shape& shape);

 private:
  struct Entry {
    Collider* collider = nullptr;  // null for a free slot
    Shape shape;
    uint64_t order = 0;
    int32_t leaf = AabbTree::kNone;
    bool queued = false;
    bool finite = false;
    bool unbounded = false;  // a shape with no finite bounds: near every query
  };
  static Near NearOf(const Entry& entry) { return {entry.collider, &entry.shape, entry.order, entry.finite}; }
  Near NearOf(uint32_t slot) const { return NearOf(entries_[slot]); }

  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Collider*> members_;
  std::vector<uint32_t> queued_;
  std::vector<uint32_t> unbounded_;
  AabbTree tree_;
  uint64_t nextOrder_ = 1;
  bool broadphase_ = true;
  mutable uint64_t tested_ = 0;
};

template <class Visit>
void ColliderSet::Around(const Aabb& box, Visit&& visit) const {
  if (!broadphase_) {
    for (const Entry& entry : entries_) {
      if (entry.collider) visit(NearOf(entry));
    }
    return;
  }
  for (uint32_t slot : unbounded_) visit(NearOf(slot));
  tree_.Query(box, [&](uint32_t slot) { visit(NearOf(slot)); });
}

template <class Visit>
void ColliderSet::Along(glm::vec3 origin, glm::vec3 direction, float reach, Visit&& visit) const {
  if (!broadphase_) {
    for (const Entry& entry : entries_) {
      if (entry.collider) reach = visit(NearOf(entry));
    }
    return;
  }
  for (uint32_t slot : unbounded_) reach = visit(NearOf(slot));
  glm::vec3 inverse = 1.0f / direction;
  tree_.Ray(origin, inverse, reach, [&](uint32_t slot) { return visit(NearOf(slot)); });
}

}  // namespace engine
