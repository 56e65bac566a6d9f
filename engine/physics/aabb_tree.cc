/*
 * Keeps a binary tree of boxes in one array of nodes linked by index, where an inner node's box is
 * the union of its two children's and unused nodes form a list threaded through their parent
 * links. Adding, removing or moving a leaf relinks the nodes beside it, then mends boxes and
 * heights from there up to the root, rotating where one side has grown too tall. A rebuild frees
 * the inner nodes and joins the same leaves again from the top down. Allocating may move the
 * array, so references into it must be taken afterwards.
 */
#include "engine/physics/aabb_tree.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

int32_t AabbTree::Allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    return static_cast<int32_t>(nodes_.size() - 1);
  }
  int32_t node = free_;
  free_ = nodes_[static_cast<size_t>(node)].parent;
  nodes_[static_cast<size_t>(node)] = Node{};
  return node;
}

// The height of -1 is what lets Rebuild tell a free node from a leaf (0) or an inner node (above
// 0).
void AabbTree::Free(int32_t node) {
  Node& freed = nodes_[static_cast<size_t>(node)];
  freed.parent = free_;
  freed.height = -1;
  free_ = node;
}

int32_t AabbTree::Insert(const Aabb& bounds, uint32_t item) {
  int32_t leaf = Allocate();
  Node& node = nodes_[static_cast<size_t>(leaf)];
  node.bounds = bounds;
  node.item = item;
  InsertLeaf(leaf);
  ++leaves_;
  return leaf;
}

void AabbTree::Remove(int32_t leaf) {
  assert(nodes_[static_cast<size_t>(leaf)].IsLeaf() && nodes_[static_cast<size_t>(leaf)].height == 0);
  RemoveLeaf(leaf);
  Free(leaf);
  --leaves_;
}

// The leaf's node is not freed in between, so its id holds; the parent RemoveLeaf frees is the
// first one InsertLeaf's Allocate takes back.
void AabbTree::Move(int32_t leaf, const Aabb& bounds) {
  RemoveLeaf(leaf);
  nodes_[static_cast<size_t>(leaf)].bounds = bounds;
  InsertLeaf(leaf);
}

void AabbTree::InsertLeaf(int32_t leaf) {
  if (root_ == kNone) {
    root_ = leaf;
    nodes_[static_cast<size_t>(leaf)].parent = kNone;
    return;
  }
  // The sibling: walk down taking the side where the new box adds least to the area of the boxes above it.
  const Aabb bounds = nodes_[static_cast<size_t>(leaf)].bounds;
  int32_t index = root_;
  while (!nodes_[static_cast<size_t>(index)].IsLeaf()) {
    const Node& node = nodes_[static_cast<size_t>(index)];
    float area = node.bounds.Cost();
    float combined = Aabb::Union(node.bounds, bounds).Cost();
    // With a node of 1 x 1 x 1 (cost 3) that the new box would stretch to 2 x 1 x 1 (cost 5),
    // stopping here costs 10 and going further down starts at 4.
    float here = 2.0f * combined;                // a new parent for this node and the leaf
    float inherited = 2.0f * (combined - area);  // what going further down adds to this node
    auto descend = [&](int32_t child) {
      const Node& c = nodes_[static_cast<size_t>(child)];
      float grown = Aabb::Union(c.bounds, bounds).Cost();
      // A leaf child would need a new parent as large as the union, so the whole union counts; an
      // inner child only grows, so only the growth does.
      return (c.IsLeaf() ? grown : grown - c.bounds.Cost()) + inherited;
    };
    float left = descend(node.left);
    float right = descend(node.right);
    if (here < left && here < right) break;
    index = left <= right ? node.left : node.right;
  }
  int32_t sibling = index;
  int32_t oldParent = nodes_[static_cast<size_t>(sibling)].parent;
  int32_t parent = Allocate();
  Node& made = nodes_[static_cast<size_t>(parent)];
  made.parent = oldParent;
  made.bounds = Aabb::Union(bounds, nodes_[static_cast<size_t>(sibling)].bounds);
  // The descent may stop at an inner node, so the sibling can be taller than the new leaf but
  // never shorter.
  made.height = nodes_[static_cast<size_t>(sibling)].height + 1;
  made.left = sibling;
  made.right = leaf;
  if (oldParent == kNone) {
    root_ = parent;
  } else {
    Node& above = nodes_[static_cast<size_t>(oldParent)];
    (above.left == sibling ? above.left : above.right) = parent;
  }
  nodes_[static_cast<size_t>(sibling)].parent = parent;
  nodes_[static_cast<size_t>(leaf)].parent = parent;
  Refit(parent);
}

void AabbTree::RemoveLeaf(int32_t leaf) {
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  int32_t parent = nodes_[static_cast<size_t>(leaf)].parent;
  const Node& p = nodes_[static_cast<size_t>(parent)];
  // Read before Free(parent), which overwrites the parent link with the next free node.
  int32_t grandParent = p.parent;
  int32_t sibling = p.left == leaf ? p.right : p.left;
  if (grandParent == kNone) {
    root_ = sibling;
    nodes_[static_cast<size_t>(sibling)].parent = kNone;
    Free(parent);
    return;
  }
  Node& g = nodes_[static_cast<size_t>(grandParent)];
  (g.left == parent ? g.left : g.right) = sibling;
  nodes_[static_cast<size_t>(sibling)].parent = grandParent;
  Free(parent);
  Refit(grandParent);
}

// Children must be right before their parent is worked out, hence the walk from the bottom up.
// Balance may put another node in this place, so the walk goes on from the node it returns.
void AabbTree::Refit(int32_t index) {
  while (index != kNone) {
    index = Balance(index);
    Node& node = nodes_[static_cast<size_t>(index)];
    const Node& left = nodes_[static_cast<size_t>(node.left)];
    const Node& right = nodes_[static_cast<size_t>(node.right)];
    node.height = 1 + std::max(left.height, right.height);
    node.bounds = Aabb::Union(left.bounds, right.bounds);
    index = node.parent;
  }
}

int32_t AabbTree::Balance(int32_t ia) {
  Node& a = nodes_[static_cast<size_t>(ia)];
  // The height may still be the one from before the change. That does no harm: a node of height 1
  // had two leaves, and one insertion raises a side by one level at most.
  if (a.IsLeaf() || a.height < 2) return ia;
  int32_t ib = a.left;
  int32_t ic = a.right;
  int32_t balance = nodes_[static_cast<size_t>(ic)].height - nodes_[static_cast<size_t>(ib)].height;
  if (balance >= -1 && balance <= 1) return ia;
  // The taller child rises to a's place; a takes the taller child's shorter grandchild.
  bool rightTaller = balance > 1;
  int32_t itall = rightTaller ? ic : ib;
  int32_t ishort = rightTaller ? ib : ic;
  // A difference of 2 or more means the taller child has height 2 or more, so both its children
  // exist.
  Node& tall = nodes_[static_cast<size_t>(itall)];
  int32_t ix = tall.left;
  int32_t iy = tall.right;
  Node& x = nodes_[static_cast<size_t>(ix)];
  Node& y = nodes_[static_cast<size_t>(iy)];
  Node& shortChild = nodes_[static_cast<size_t>(ishort)];

  tall.parent = a.parent;
  a.parent = itall;
  if (tall.parent == kNone) {
    root_ = itall;
  } else {
    Node& above = nodes_[static_cast<size_t>(tall.parent)];
    (above.left == ia ? above.left : above.right) = itall;
  }
  // The taller grandchild stays with `tall`; the shorter goes down under a, beside a's shorter child.
  int32_t ikeep = x.height > y.height ? ix : iy;
  int32_t igive = x.height > y.height ? iy : ix;
  Node& keep = nodes_[static_cast<size_t>(ikeep)];
  Node& give = nodes_[static_cast<size_t>(igive)];
  if (rightTaller) {
    tall.left = ia;
    tall.right = ikeep;
    a.right = igive;
  } else {
    tall.right = ia;
    tall.left = ikeep;
    a.left = igive;
  }
  give.parent = ia;
  a.bounds = Aabb::Union(shortChild.bounds, give.bounds);
  // The node a now hangs below `tall`, so its box and height come first. With a short child of 0
  // and grandchildren of 1 and 0, a becomes 1 and `tall` 2, where a stood at 3.
  a.height = 1 + std::max(shortChild.height, give.height);
  tall.bounds = Aabb::Union(a.bounds, keep.bounds);
  tall.height = 1 + std::max(a.height, keep.height);
  return itall;
}

void AabbTree::Rebuild() {
  std::vector<int32_t> leaves;
  leaves.reserve(leaves_);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = nodes_[i];
    if (node.height == 0) {
      leaves.push_back(static_cast<int32_t>(i));
    } else if (node.height > 0) {
      Free(static_cast<int32_t>(i));
    }
  }
  root_ = leaves.empty() ? kNone : Build(leaves, 0, leaves.size());
  // A lone leaf comes back from Build with the parent link it had before, which now names a freed
  // node.
  if (root_ != kNone) nodes_[static_cast<size_t>(root_)].parent = kNone;
}

// Needs at least one leaf in the range. The inner nodes come from those Rebuild has just freed, so
// the array does not grow.
int32_t AabbTree::Build(std::vector<int32_t>& leaves, size_t begin, size_t end) {
  if (end - begin == 1) return leaves[begin];
  auto centre = [this](int32_t leaf) {
    const Aabb& box = nodes_[static_cast<size_t>(leaf)].bounds;
    return (box.min + box.max) * 0.5f;
  };
  glm::vec3 low = centre(leaves[begin]);
  glm::vec3 high = low;
  for (size_t i = begin + 1; i < end; ++i) {
    low = glm::min(low, centre(leaves[i]));
    high = glm::max(high, centre(leaves[i]));
  }
  glm::vec3 extent = high - low;
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  // Splitting by count keeps both halves non-empty even when all centres coincide: 5 leaves part
  // into 2 and 3.
  size_t middle = begin + (end - begin) / 2;
  std::nth_element(leaves.begin() + static_cast<std::ptrdiff_t>(begin),
                   leaves.begin() + static_cast<std::ptrdiff_t>(middle),
                   leaves.begin() + static_cast<std::ptrdiff_t>(end),
                   [&](int32_t a, int32_t b) { return centre(a)[axis] < centre(b)[axis]; });
  int32_t left = Build(leaves, begin, middle);
  int32_t right = Build(leaves, middle, end);
  int32_t parent = Allocate();
  Node& node = nodes_[static_cast<size_t>(parent)];
  node.left = left;
  node.right = right;
  const Node& l = nodes_[static_cast<size_t>(left)];
  const Node& r = nodes_[static_cast<size_t>(right)];
  node.bounds = Aabb::Union(l.bounds, r.bounds);
  node.height = 1 + std::max(l.height, r.height);
  nodes_[static_cast<size_t>(left)].parent = parent;
  nodes_[static_cast<size_t>(right)].parent = parent;
  return parent;
}

// Narrows [0, reach] to the part of the ray inside all three slabs. A slab from 2 to 4 seen from 0
// with inverse 0.5 gives 1 to 2. An origin inside the box gives 0, so a miss needs a negative
// value.
float AabbTree::Enter(const Aabb& box, glm::vec3 origin, glm::vec3 inverse, float reach) {
  float enter = 0.0f;
  float leave = reach;
  for (int i = 0; i < 3; ++i) {
    float t1 = (box.min[i] - origin[i]) * inverse[i];
    float t2 = (box.max[i] - origin[i]) * inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    // A NaN (0 · ∞: the origin on a face of a slab the ray runs along) leaves the interval as it is.
    if (t1 > enter) enter = t1;
    if (t2 < leave) leave = t2;
  }
  return enter <= leave ? enter : -1.0f;
}

}  // namespace engine
