#include "engine/physics/collider_set.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {
namespace {

// How far past a shape its box reaches: past rounding, past the touching tolerance of shape.cc, and a
// twentieth of the shape's size past the point where the contact tests' candidate axes (exact for boxes, from
// the closest core features for round shapes) could still fail to part two shapes that are apart.
float Slack(const Aabb& tight) {
  glm::vec3 size = tight.max - tight.min;
  float largest = std::max({std::abs(tight.min.x), std::abs(tight.min.y), std::abs(tight.min.z),
                            std::abs(tight.max.x), std::abs(tight.max.y), std::abs(tight.max.z)});
  return 1e-4f + 1e-5f * largest + 0.05f * std::max({size.x, size.y, size.z});
}

// A leaf's box reaches this much further, so that a collider moving a little keeps its place in the tree.
float Room(const Aabb& bounds) {
  glm::vec3 size = bounds.max - bounds.min;
  return 0.005f + 0.02f * std::max({size.x, size.y, size.z});
}

bool Finite(const Aabb& box) {
  return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
         std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

}  // namespace

Aabb ColliderSet::BoundsOf(const Shape& shape) {
  Aabb tight;
  switch (shape.kind) {
    case Shape::Kind::Box: {
      glm::vec3 reach(0.0f);
      for (int i = 0; i < 3; ++i) reach += glm::abs(shape.axes[i]) * shape.halfExtents[i];
      tight = {shape.center - reach, shape.center + reach};
      break;
    }
    case Shape::Kind::Sphere:
      tight = {shape.center - glm::vec3(shape.radius), shape.center + glm::vec3(shape.radius)};
      break;
    case Shape::Kind::Capsule:
      tight = {glm::min(shape.a, shape.b) - glm::vec3(shape.radius),
               glm::max(shape.a, shape.b) + glm::vec3(shape.radius)};
      break;
  }
  return tight.Grown(Slack(tight));
}

void ColliderSet::Join(Collider& collider) {
  uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Entry& entry = entries_[slot];
  entry = Entry{};
  entry.collider = &collider;
  entry.order = nextOrder_++;
  collider.set_ = this;
  collider.slot_ = slot;
  members_.push_back(&collider);
  Queue(collider);
}

void ColliderSet::Leave(Collider& collider) {
  uint32_t slot = collider.slot_;
  Entry& entry = entries_[slot];
  if (entry.leaf != AabbTree::kNone) tree_.Remove(entry.leaf);
  if (entry.unbounded) std::erase(unbounded_, slot);
  if (entry.queued) std::erase(queued_, slot);
  entry = Entry{};
  freeSlots_.push_back(slot);
  std::erase(members_, &collider);
  collider.set_ = nullptr;
}

void ColliderSet::Queue(Collider& collider) {
  Entry& entry = entries_[collider.slot_];
  if (entry.queued) return;
  entry.queued = true;
  queued_.push_back(collider.slot_);
}

void ColliderSet::Refresh() {
  if (queued_.empty()) return;
  size_t inserted = 0;
  for (uint32_t slot : queued_) {
    Entry& entry = entries_[slot];
    entry.queued = false;
    entry.shape = entry.collider->WorldShape();
    entry.collider->GetNode()->WatchPose();
    Aabb bounds = BoundsOf(entry.shape);
    entry.finite = entry.shape.IsFinite();
    if (!entry.finite || !Finite(bounds)) {
      if (entry.leaf != AabbTree::kNone) tree_.Remove(entry.leaf);
      entry.leaf = AabbTree::kNone;
      if (!entry.unbounded) unbounded_.push_back(slot);
      entry.unbounded = true;
      continue;
    }
    if (entry.unbounded) std::erase(unbounded_, slot);
    entry.unbounded = false;
    if (entry.leaf == AabbTree::kNone) {
      entry.leaf = tree_.Insert(bounds.Grown(Room(bounds)), slot);
      ++inserted;
    } else if (!tree_.Bounds(entry.leaf).Contains(bounds)) {
      tree_.Move(entry.leaf, bounds.Grown(Room(bounds)));
    }
  }
  queued_.clear();
  // A scene's worth of colliders at once (a load, a big instantiation): built top down, the tree is better.
  if (inserted > 32 && inserted * 2 > tree_.LeafCount()) tree_.Rebuild();
}

void ColliderSet::AroundInOrder(const Aabb& box, std::vector<Near>& out) const {
  out.clear();
  Around(box, [&out](const Near& near) { out.push_back(near); });
  std::sort(out.begin(), out.end(), [](const Near& a, const Near& b) { return a.order < b.order; });
}

}  // namespace engine
