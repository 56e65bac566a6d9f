// What owns frame tasks: the list of the tasks it has started, which the scheduler keeps (a component is one;
// engine/core/component.h). Stopping every task of an owner stops the tasks they wait on as well.
#pragma once

#include <cstddef>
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
  // Stops every task this owner started, in the order of the list as it stands when the call begins.
  void StopOwnedTasks();

 private:
  friend class TaskScheduler;
  TaskScheduler* scheduler_ = nullptr;  // the scheduler of its tasks, set at the first start
  std::vector<TaskId> tasks_;
};

}  // namespace engine
