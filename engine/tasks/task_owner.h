// What owns frame tasks: the list of the tasks it has started, which the scheduler keeps (a component is one;
// engine/core/component.h). Stopping every task of an owner stops the tasks they wait on as well.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tasks/task.h"

namespace engine {

class TaskOwner {
 public:
  TaskOwner() = default;
  TaskOwner(const TaskOwner&) = delete;
  TaskOwner& operator=(const TaskOwner&) = delete;

  size_t RunningTaskCount() const { return tasks_.size(); }

 protected:
  ~TaskOwner() = default;
  // Stops every task this owner started (a copy of the list: stopping leaves it).
  void StopOwnedTasks();

 private:
  friend class TaskScheduler;
  std::vector<std::shared_ptr<TaskState>> tasks_;
};

}  // namespace engine
