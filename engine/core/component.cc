#include "engine/core/component.h"

#include <cassert>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  StopOwnedTasks();
}

World& Component::GetWorld() const {
  assert(node_ && node_->world_ && "this component is not in a world yet");
  return *node_->world_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_ && node_->world_) node_->world_->RefreshTick(*this);
}

void Component::OnTick(float /*dt*/) {
  // Reached only for a type that does not override the tick: it leaves the tick list, and its kind never
  // joins it again.
  type_->ticks = false;
  if (node_ && node_->world_) node_->world_->DropTickless();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy_ && !IsDestroyed();
}

TaskHandle Component::StartTask(Task task) {
  if (IsDestroyed()) return {};
  return GetWorld().Scheduler().Start(this, std::move(task));
}

void Component::StopAllTasks() {
  StopOwnedTasks();
}

}  // namespace engine
