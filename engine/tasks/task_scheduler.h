// The world's task scheduler: starts tasks, keeps their waits and resumes them in the frame's task and
// end-of-frame phases. The semantics of each wait are written down in engine/tasks/task.h.
//
// Started tasks live in a table of slots, each with a generation that changes when its task ends; a wait
// names its task by slot and generation, so a wait of a task that has ended is seen for what it is without
// any shared state. Ended tasks' slots are used again, and the wait lists keep their capacity from frame to
// frame: once the game has run a while, starting, waiting and ending allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/tasks/task_owner.h"

namespace engine {

class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs `task` at once up to its first wait; it belongs to `owner` from now on. An empty task gives an
  // empty handle.
  TaskHandle Start(TaskOwner* owner, Task task);
  // Ends a task and its nested tasks; a task that is running right now ends when it next waits. An id of a
  // task that has ended does nothing.
  void Stop(TaskId id);
  // Whether the task has neither ended nor been stopped.
  bool IsRunning(TaskId id) const;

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
  void WaitNextFrame(TaskId id, coro::coroutine_handle<> waiting);
  void WaitSeconds(TaskId id, coro::coroutine_handle<> waiting, float seconds);
  void WaitEndOfFrame(TaskId id, coro::coroutine_handle<> waiting);

  size_t PendingWaitCount() const { return nextFrame_.size() + timed_.size() + endOfFrame_.size(); }

 private:
  struct Slot {
    coro::coroutine_handle<> root;  // empty while the slot is free
    TaskOwner* owner = nullptr;
    uint32_t ownerIndex =
        0;  // its place in the owner's list, so that leaving it costs the same for any count
    uint32_t generation = 0;
    uint32_t nextFree = 0;
    int running = 0;  // depth of resumptions in progress (a task may be stopped from inside itself)
    bool stopped = true;
  };
  struct Wait {
    TaskId id;
    coro::coroutine_handle<> waiting;
    int64_t frameBegun;
    double due;
    bool begunInTaskPhase;
  };

  // The slot of a task that has neither ended nor been stopped, else nullptr.
  Slot* LiveSlot(TaskId id);
  const Slot* LiveSlot(TaskId id) const;
  void AddWait(std::vector<Wait>& list, TaskId id, coro::coroutine_handle<> waiting, double due);
  void Resume(TaskId id, coro::coroutine_handle<> waiting);
  // Destroys an ended or stopped task's frames and frees its slot.
  void Retire(uint32_t index);
  void LeaveOwner(Slot& slot);

  std::vector<Slot> slots_;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  uint32_t firstFree_ = kNoSlot;
  TaskSchedulerLink* link_;

  std::vector<Wait> nextFrame_;
  std::vector<Wait> timed_;
  std::vector<Wait> endOfFrame_;
  // The lists a phase works through, and the waits it keeps for later; their capacity is kept.
  std::vector<Wait> due_;
  std::vector<Wait> later_;
  int64_t frame_ = -1;
  double time_ = 0;
  bool inTaskPhase_ = false;
};

}  // namespace engine
