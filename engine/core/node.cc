/*
 * Keeps a tree of nodes that stores only local poses and works out world poses by walking up the
 * parents when asked. Changes of parent pass the owning pointer from DetachFromParent to AttachTo,
 * and RefreshActivation afterwards recomputes which nodes are active and has the world run the
 * creation hooks that have fallen due. Changes of pose go through PoseChanged, which tells a
 * watched subtree once and then stays silent until WatchPose is called again.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

// One counter serves all nodes and starts at 1, so a component added later has the larger index
// wherever it stands.
uint64_t NextCreationIndex() {
  static uint64_t next = 0;
  return ++next;
}

// Splits "Name[k]" into the name and k (k = -1 without a suffix).
std::pair<std::string_view, int> SplitIndexedName(std::string_view segment) {
  // "Lamp[2]" gives "Lamp" and 2. The number must fill the brackets: "Lamp[]" and "Lamp[2x]" come
  // back whole with -1.
  if (segment.size() >= 3 && segment.back() == ']') {
    size_t open = segment.rfind('[');
    if (open != std::string_view::npos) {
      int index = 0;
      auto digits = segment.substr(open + 1, segment.size() - open - 2);
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (error == std::errc() && end == digits.data() + digits.size())
        return {segment.substr(0, open), index};
    }
  }
  return {segment, -1};
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

std::unique_ptr<Node> Node::CreateHolder() {
  auto holder = std::make_unique<Node>("");
  holder->isHolder_ = true;
  // With the holder inactive, nothing attached below it becomes active, so no creation hooks run
  // there.
  holder->activeSelf_ = false;
  return holder;
}

Node::~Node() {
  // Components first: their destructors may still look at the node's children.
  components_.clear();
  children_.clear();
}

void Node::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "layers run from 0 to 31");
  layer_ = layer;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
  assert(parent_ && "only nodes inside a tree can be re-parented");
  if (!parent) parent = world_ ? &world_->SceneRoot() : nullptr;
  assert(parent && "a node outside any world needs an explicit parent");
  assert(parent != this && !parent->IsDescendantOf(this) && "a node cannot be parented under itself");
  // Leaving here keeps the node's place among its siblings; going on would move it to the end.
  if (parent == parent_) return;
  // The world pose must be read before the node is detached, because it is worked out through
  // parent_.
  glm::vec3 position = Position();
  glm::quat rotation = Rotation();
  glm::vec3 scale = LossyScale();
  AttachTo(parent, DetachFromParent());
  if (keepWorldPose) {
    SetPositionAndRotation(position, rotation);
    glm::vec3 parentScale = parent_->LossyScale();
    for (int axis = 0; axis < 3; ++axis) {
      // A world scale of 6 under a parent scale of 3 becomes a local 2. An axis the parent scales
      // to zero cannot be divided, so it takes the world value as it is.
      localScale_[axis] = parentScale[axis] != 0.0f ? scale[axis] / parentScale[axis] : scale[axis];
    }
  }
  // The loop above writes localScale_ directly, so a watcher that asked again during the move
  // hears of the new scale here.
  PoseChanged();
  RefreshActivation();
}

std::vector<Node*> Node::Children() const {
  std::vector<Node*> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.push_back(child.get());
  return children;
}

size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  // Searches through parent_ rather than Parent(), so top-level nodes are counted among the
  // children of their holder.
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == this; });
  return static_cast<size_t>(it - siblings.begin());
}

Node* Node::Find(std::string_view path) const {
  // An empty path gives the node itself, and the first segment without a match ends the search
  // with null.
  const Node* node = this;
  while (!path.empty() && node) {
    size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto [name, index] = SplitIndexedName(segment);
    const Node* next = nullptr;
    // An exact name wins, even one ending in "[k]" (a designer's "Lamp[2]"); then the k-th child of that
    // name.
    for (const auto& child : node->children_) {
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    }
    int seen = 0;
    for (size_t i = 0; !next && index >= 0 && i < node->children_.size(); ++i) {
      // k counts from 0, and seen advances only on a matching name: "Lamp[1]" passes the first
      // Lamp at seen 0 and takes the second.
      if (node->children_[i]->name_ == name && seen++ == index) next = node->children_[i].get();
    }
    node = next;
  }
  return const_cast<Node*>(node);
}

Node* Node::CreateChild(std::string name) {
  auto child = std::make_unique<Node>(std::move(name));
  Node* raw = child.get();
  raw->SetWorldRecursive(world_);
  raw->AttachTo(this, std::move(child));
  // A new node starts out inactive in the hierarchy; this makes it active when its parent is.
  raw->RefreshActivation();
  return raw;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* node = parent_; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

// --- transform ---------------------------------------------------------------------------------------------

glm::mat4 Node::LocalMatrix() const {
  return TRS(localPosition_, localRotation_, localScale_);
}

glm::mat4 Node::ParentToWorld() const {
  return parent_ ? parent_->LocalToWorld() : glm::mat4(1.0f);
}

glm::quat Node::ParentRotation() const {
  return parent_ ? parent_->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::mat4 Node::LocalToWorld() const {
  return ParentToWorld() * LocalMatrix();
}

glm::mat4 Node::WorldToLocal() const {
  return glm::inverse(LocalToWorld());
}

glm::vec3 Node::Position() const {
  return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Node::Rotation() const {
  glm::quat rotation = localRotation_;
  // Each ancestor multiplies from the left, so the topmost rotation is applied last.
  for (const Node* node = parent_; node; node = node->parent_) rotation = node->localRotation_ * rotation;
  return rotation;
}

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about z is really stretched along its own y, yet the result has the 2 on x.
glm::vec3 Node::LossyScale() const {
  glm::vec3 scale = localScale_;
  for (const Node* node = parent_; node; node = node->parent_) scale *= node->localScale_;
  return scale;
}

void Node::SetPosition(glm::vec3 position) {
  localPosition_ = parent_ ? glm::vec3(glm::inverse(ParentToWorld()) * glm::vec4(position, 1.0f)) : position;
  PoseChanged();
}

void Node::SetRotation(glm::quat rotation) {
  // World rotation is the parent's times the local one, so the parent's inverse on the left leaves
  // the local part.
  SetLocalRotation(glm::inverse(ParentRotation()) * rotation);
}

void Node::SetLocalRotation(glm::quat rotation) {
  // Rotations arrive unit-length up to rounding; renormalising only those that have drifted means a rotation
  // that is set is the rotation read back, bit for bit.
  float lengthSquared = glm::dot(rotation, rotation);
  localRotation_ = std::fabs(lengthSquared - 1.0f) < 1e-6f ? rotation : NormalizeRotation(rotation);
  PoseChanged();
}

void Node::WatchPose() const {
  // Stops at the first node already watched, since everything above it is watched too; asking
  // repeatedly is therefore cheap.
  for (const Node* node = this; node && !node->poseWatched_; node = node->parent_) node->poseWatched_ = true;
}

void Node::TellPoseChanged() {
  // Cleared before the callbacks, so a component can call WatchPose from OnPoseChanged and have
  // the request last until the next change.
  poseWatched_ = false;
  for (const auto& component : components_) component->OnPoseChanged();
  for (const auto& child : children_) child->PoseChanged();
}

void Node::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Node::TransformPoint(glm::vec3 local) const {
  // The fourth component of 1 lets the translation apply; TransformVector passes 0, which keeps
  // rotation and scale but drops the translation.
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::TransformVector(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 0.0f));
}

// --- components --------------------------------------------------------------------------------------------

Component* Node::AddComponent(const ComponentType& type) {
  assert(type.create && "this component type is abstract and cannot be added");
  std::unique_ptr<Component> component = type.create();
  Component* raw = component.get();
  // The links to node and type are set before any hook can run, because GetComponent on the
  // component goes through node_ and the typed lookups may compare the type.
  raw->node_ = this;
  raw->type_ = &type;
  raw->creationIndex_ = NextCreationIndex();
  components_.push_back(std::move(component));
  // On an inactive node the hooks wait: UpdateActiveInHierarchy gathers the component when the
  // node becomes active.
  if (activeInHierarchy_ && world_) {
    std::vector<Component*> due{raw};
    world_->RunCreationHooks(due);
  }
  return raw;
}

// --- hierarchy internals -----------------------------------------------------------------------------------

void Node::UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& due) {
  // The scene root has no active parent to inherit from, so its flag stands in for one. A
  // destroyed node counts as inactive whatever its own flag says.
  bool active = (parentActive || isSceneRoot_) && activeSelf_ && !IsDestroyed();
  // Only the step from inactive to active gathers components, a node's own before those of its
  // children, and those already created are left out.
  if (active && !activeInHierarchy_) {
    for (const auto& component : components_) {
      if (!component->created_ && !component->IsDestroyed()) due.push_back(component.get());
    }
  }
  const bool changed = active != activeInHierarchy_;
  // The flag is stored before RefreshTick, so the world finds the new state on the node.
  activeInHierarchy_ = active;
  if (changed && world_) {
    for (const auto& component : components_) world_->RefreshTick(*component);
  }
  for (const auto& child : children_) child->UpdateActiveInHierarchy(active, due);
}

void Node::RefreshActivation() {
  std::vector<Component*> due;
  UpdateActiveInHierarchy(parent_ && parent_->activeInHierarchy_, due);
  // Hooks run only after the whole subtree has its new flags, so a hook that looks at another node
  // below this one does not meet a stale state.
  if (world_ && !due.empty()) world_->RunCreationHooks(due);
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == this; });
  assert(it != siblings.end());
  // Ownership is moved out before the erase; erasing the entry while it still owned the node would
  // destroy it.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void Node::AttachTo(Node* parent, std::unique_ptr<Node> self) {
  assert(self.get() == this && parent);
  PoseChanged();  // also keeps a watched node from standing under a parent nobody watches
  parent_ = parent;
  // The subtree is walked only when the world really changes; CreateChild sets the world
  // beforehand and so skips this.
  if (parent->world_ != world_) SetWorldRecursive(parent->world_);
  parent->children_.push_back(std::move(self));
}

void Node::SetWorldRecursive(World* world) {
  world_ = world;
  for (const auto& child : children_) child->SetWorldRecursive(world);
}

}  // namespace engine
