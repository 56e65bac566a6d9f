// AabbTree: a dynamic bounding-volume tree of axis-aligned boxes, for finding the colliders near a ray or a
// box without visiting the others. Each leaf holds a box a little larger than what it bounds, so a collider
// that moves a little stays where it is in the tree; one that leaves its box is taken out and put back. The
// tree keeps itself balanced (rotations as leaves go in and out), so a query visits about log n nodes and
// the colliders it comes near.
//
// A query reports every leaf whose box meets the ray or box, in no particular order: callers that need an
// order (the first hit, creation order) sort out ties themselves.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
  }
  bool Contains(const Aabb& other) const {
    return min.x <= other.min.x && min.y <= other.min.y && min.z <= other.min.z && other.max.x <= max.x &&
           other.max.y <= max.y && other.max.z <= max.z;
  }
  Aabb Grown(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
  static Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
  // Half the surface area, the cost a box adds to the queries that pass through it.
  float Cost() const {
    glm::vec3 d = max - min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
};

class AabbTree {
 public:
  static constexpr int32_t kNone = -1;

  // Adds a leaf with the box `bounds` for the caller's `item`; returns the leaf's id.
  int32_t Insert(const Aabb& bounds, uint32_t item);
  void Remove(int32_t leaf);
  // Gives the leaf a new box (the leaf keeps its id).
  void Move(int32_t leaf, const Aabb& bounds);
  const Aabb& Bounds(int32_t leaf) const { return nodes_[static_cast<size_t>(leaf)].bounds; }
  // Builds the tree again from its leaves, top down (each level split at the median of the longest side):
  // after many leaves went in at once, a better tree than one grown a leaf at a time. Leaves keep their ids.
  void Rebuild();
  size_t LeafCount() const { return leaves_; }

  // Calls visit(item) for every leaf whose box overlaps `box`.
  template <class Visit>
  void Query(const Aabb& box, Visit&& visit) const;
  // Calls visit(item) for every leaf whose box the segment origin + t · direction, 0 ≤ t ≤ reach, meets,
  // where `inverse` is 1 / direction per axis. visit returns the reach from then on (a closer hit found
  // shortens it), nearer subtrees first.
  template <class Visit>
  void Ray(glm::vec3 origin, glm::vec3 inverse, float reach, Visit&& visit) const;

 private:
  struct Node {
    Aabb bounds;
    int32_t parent = kNone;  // or the next free node
    int32_t left = kNone;    // kNone for a leaf
    int32_t right = kNone;
    int32_t height = 0;  // a leaf's is 0; -1 for a free node
    uint32_t item = 0;
    bool IsLeaf() const { return left == kNone; }
  };

  int32_t Allocate();
  void Free(int32_t node);
  void InsertLeaf(int32_t leaf);
  void RemoveLeaf(int32_t leaf);
  // Rotates the subtree at `a` if one side is two levels taller; returns the subtree's new root.
  int32_t Balance(int32_t a);
  // Walks up from `node` mending heights and boxes, balancing on the way.
  void Refit(int32_t index);
  // The distance along the ray at which it enters the box, if within reach; negative when it misses.
  static float Enter(const Aabb& box, glm::vec3 origin, glm::vec3 inverse, float reach);
  // Builds a subtree over leaves[begin, end); returns its root.
  int32_t Build(std::vector<int32_t>& leaves, size_t begin, size_t end);

  std::vector<Node> nodes_;
  int32_t root_ = kNone;
  int32_t free_ = kNone;
  size_t leaves_ = 0;
  mutable std::vector<int32_t> stack_;  // queries' work list, kept to save allocations
};

template <class Visit>
void AabbTree::Query(const Aabb& box, Visit&& visit) const {
  if (root_ == kNone) return;
  size_t base = stack_.size();  // a visit may query again
  stack_.push_back(root_);
  while (stack_.size() > base) {
    const Node& node = nodes_[static_cast<size_t>(stack_.back())];
    stack_.pop_back();
    if (!node.bounds.Overlaps(box)) continue;
    if (node.IsLeaf()) {
      visit(node.item);
    } else {
      stack_.push_back(node.right);
      stack_.push_back(node.left);
    }
  }
}

template <class Visit>
void AabbTree::Ray(glm::vec3 origin, glm::vec3 inverse, float reach, Visit&& visit) const {
  if (root_ == kNone || Enter(nodes_[static_cast<size_t>(root_)].bounds, origin, inverse, reach) < 0.0f)
    return;
  size_t base = stack_.size();
  stack_.push_back(root_);
  while (stack_.size() > base) {
    const Node& node = nodes_[static_cast<size_t>(stack_.back())];
    stack_.pop_back();
    if (node.IsLeaf()) {
      // Its box was entered within the reach when it was pushed; a hit since may have shortened the reach.
      if (Enter(node.bounds, origin, inverse, reach) >= 0.0f) reach = visit(node.item);
      continue;
    }
    float left = Enter(nodes_[static_cast<size_t>(node.left)].bounds, origin, inverse, reach);
    float right = Enter(nodes_[static_cast<size_t>(node.right)].bounds, origin, inverse, reach);
    int32_t near = node.left;
    int32_t far = node.right;
    if (right >= 0.0f && (left < 0.0f || right < left)) std::swap(near, far), std::swap(left, right);
    if (right >= 0.0f) stack_.push_back(far);
    if (left >= 0.0f) stack_.push_back(near);
  }
}

}  // namespace engine
