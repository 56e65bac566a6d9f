// Components: the behaviour and data attached to a node. The engine drives them through three optional
// hooks:
//   OnCreate — once, when its node is first active in the hierarchy (at scene load, instantiation or
//              activation);
//   OnStart  — once, at the start of the first frame in which it is active and enabled, before its first
//              tick;
//   OnTick   — every frame while its node is active in the hierarchy and it is enabled, with the frame's dt.
//              Only types that override it are visited at all; an override never calls Component::OnTick
//              (that is how the world learns that a type does not tick).
// Hooks of one kind run by the type's order (kOrder, lower first, default 0), then by creation order.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/type_registry.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_owner.h"

namespace engine {

class LoadCheck;
class Node;
class World;

class Component : public Object, public TaskOwner {
 public:
  static constexpr std::string_view kTypeName = "Component";

  Component();
  ~Component() override;

  Node* GetNode() const { return node_; }
  World& GetWorld() const;
  const ComponentType& Type() const { return *type_; }
  std::string_view TypeName() const { return type_->name; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // The component's fields, for files, copies and dumps.
  virtual void Reflect(Visitor&) {}
  // What it needs of those fields to play, checked when a scene file with it has been read
  // (engine/core/load_check.h).
  virtual void CheckLoaded(LoadCheck&) const {}

  // Runs `task` now up to its first wait; it belongs to this component from then on.
  TaskHandle StartTask(Task task);
  // Ends every task this component started, and the tasks they wait on.
  void StopAllTasks();

  template <class T>
  T* GetComponent() const;

  // The hook order: by type order, then creation order.
  bool RunsBefore(const Component& other) const {
    return type_->order != other.type_->order ? type_->order < other.type_->order
                                              : creationIndex_ < other.creationIndex_;
  }

 protected:
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnTick(float dt);
  // The node's world pose changed since the node was last asked to watch it (Node::WatchPose).
  virtual void OnPoseChanged() {}

 private:
  friend class Node;
  friend class World;

  Node* node_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint64_t creationIndex_ = 0;
  static constexpr uint32_t kNotTicking = UINT32_MAX;
  uint32_t tickSlot_ = kNotTicking;  // its entry in the world's tick list
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
};

}  // namespace engine
