// The world's task scheduler: starts tasks, keeps their waits and resumes them in the frame's task and
// end-of-frame phases. The semantics of each wait are written down in engine/tasks/task.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/tasks/task_owner.h"

namespace engine {

class TaskScheduler {
 public:
  // Runs `task` at once up to its first wait; it belongs to `owner` from now on.
  std::shared_ptr<TaskState> Start(TaskOwner* owner, Task task);
  // Ends a task and its nested tasks; a task that is running right now ends when it next waits.
  void Stop(const std::shared_ptr<TaskState>& state);

  // Frame phases.
  void BeginFrame(int64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  void RunTaskPhase();
  void RunEndOfFramePhase();
  // Drops every wait (the scene is being torn down; the owners stop their tasks themselves).
  void Clear();

  // Called by the waits.
  void WaitNextFrame(TaskState* state, coro::coroutine_handle<> waiting);
  void WaitSeconds(TaskState* state, coro::coroutine_handle<> waiting, float seconds);
  void WaitEndOfFrame(TaskState* state, coro::coroutine_handle<> waiting);

  size_t PendingWaitCount() const { return nextFrame_.size() + timed_.size() + endOfFrame_.size(); }

 private:
  struct Wait {
    std::shared_ptr<TaskState> state;
    coro::coroutine_handle<> waiting;
    int64_t frameBegun;
    double due;
    bool begunInTaskPhase;
  };
  Wait MakeWait(TaskState* state, coro::coroutine_handle<> waiting, double due) const;
  void Resume(const std::shared_ptr<TaskState>& state, coro::coroutine_handle<> waiting);
  void Finish(TaskState& state);
  static void LeaveOwner(TaskState& state);

  std::vector<Wait> nextFrame_;
  std::vector<Wait> timed_;
  std::vector<Wait> endOfFrame_;
  int64_t frame_ = -1;
  double time_ = 0;
  bool inTaskPhase_ = false;
};

}  // namespace engine
