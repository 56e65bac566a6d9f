// Nodes: scene objects and their transforms in one. A node has a name, an active flag, a layer, a parent,
// ordered children, a local position, rotation and scale, and its components. The scene owns every node: a
// node owns its children and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace engine {

class World;

class Node final : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;
  // A hidden, inactive root for top-level nodes outside the world (a scene being loaded).
  static std::unique_ptr<Node> CreateHolder();

  // --- identity and activation -----------------------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  bool ActiveSelf() const { return activeSelf_; }
  // Active when it and all its ancestors are (and it stands in the scene, not among the templates).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  World* GetWorld() const { return world_; }

  // --- hierarchy -------------------------------------------------------------------------------------------
  // The parent node; nullptr at the top of the scene or of a template.
  Node* Parent() const { return parent_ && !parent_->isHolder_ ? parent_ : nullptr; }
  // Moves the node under `parent` (nullptr: the top of the scene), as its last child. With keepWorldPose the
  // world position and rotation stay exactly, and the scale as far as a scale can be kept.
  void SetParent(Node* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const { return children_[index].get(); }
  std::vector<Node*> Children() const;
  size_t SiblingIndex() const;
  // A descendant by a path of child names ("Arm/Hand"); "Name[k]" picks the k-th child of that name.
  Node* Find(std::string_view path) const;
  Node* CreateChild(std::string name);
  // Makes room for this many children and components at once (a copy knows how many it will have).
  void Reserve(size_t children, size_t components) {
    children_.reserve(children);
    components_.reserve(components);
  }
  bool IsDescendantOf(const Node* ancestor) const;

  // --- transform -------------------------------------------------------------------------------------------
  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    PoseChanged();
  }
  void SetLocalRotation(glm::quat rotation);
  void SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    PoseChanged();
  }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // The world scale as far as one vector can tell it (exact without rotated non-uniform parents).
  glm::vec3 LossyScale() const;
  void SetPosition(glm::vec3 position);
  void SetRotation(glm::quat rotation);
  void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
  glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }
  glm::vec3 TransformVector(glm::vec3 local) const;
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  // Asks to hear of the next change of the node's world pose (its own local position, rotation or scale, an
  // ancestor's, or its parent): when it comes, each component of the node is told once
  // (Component::OnPoseChanged), and asking again waits for the one after. Costs nothing while nobody asks.
  void WatchPose() const;

  // --- components ------------------------------------------------------------------------------------------
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(ComponentTypeOf<T>()));
  }
  Component* AddComponent(const ComponentType& type);
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = As<T>(component.get()); typed && !typed->IsDestroyed()) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* typed = As<T>(component.get()); typed && !typed->IsDestroyed()) found.push_back(typed);
    }
    return found;
  }
  // This node's first T, else the first in its subtree, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;

  // `component` as a T, or null. A component of a final type is one exactly when its type is T's, which
  // every component added to a node carries: one pointer compared, where dynamic_cast walks the class
  // hierarchy comparing type names (the UI's layout asks each rect's parent for its rect every frame).
  template <class T>
  static T* As(Component* component) {
    using Exact = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Exact> && requires { Exact::kTypeName; }) {
      return &component->Type() == &ComponentTypeOf<Exact>() ? static_cast<T*>(component) : nullptr;
    } else {
      return dynamic_cast<T*>(component);
    }
  }

  // Tells the node's components and its watched descendants that their world pose changed, if they asked.
  void PoseChanged() {
    if (poseWatched_) TellPoseChanged();
  }
  void TellPoseChanged();
  glm::mat4 ParentToWorld() const;
  glm::quat ParentRotation() const;
  // Recomputes the hierarchy flag below this node and gathers the components that are now due to be created.
  void UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& due);
  void RefreshActivation();
  std::unique_ptr<Node> DetachFromParent();
  void AttachTo(Node* parent, std::unique_ptr<Node> self);
  void SetWorldRecursive(World* world);

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  // The scene's hidden root is always active; the template root and detached trees never are.
  bool isSceneRoot_ = false;
  // The hidden roots that hold top-level nodes (the scene's, the templates', a staged scene's).
  bool isHolder_ = false;
  // Someone asked to hear of the next pose change (WatchPose). A watched node's parent is watched too, so a
  // change stops at the first node nobody watches.
  mutable bool poseWatched_ = false;
  int layer_ = 0;
  Node* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}

}  // namespace engine
