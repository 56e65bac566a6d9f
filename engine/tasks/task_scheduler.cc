#include "engine/tasks/task_scheduler.h"

#include <cassert>
#include <string>
#include <utility>

#include "engine/log/log.h"

namespace engine {

void TaskOwner::StopOwnedTasks() {
  if (tasks_.empty()) return;
  // A copy: stopping leaves the list, and a stopped task's locals may start or stop others meanwhile.
  std::vector<TaskId> tasks = tasks_;
  for (TaskId id : tasks) scheduler_->Stop(id);
}

namespace {

// Fixed time steps add up in floating point (sixty steps of 1/60 s may fall a hair short of one second); a
// timed wait counts as due within this slack so that it resumes in the frame a designer would expect.
constexpr double kTimeSlack = 1e-6;

TaskScheduler& SchedulerOf(Task::Handle waiting) {
  TaskScheduler* scheduler = waiting.promise().scheduler;
  assert(scheduler &&
         "a task waited before it was started: start it with Component::StartTask or co_await it");
  return *scheduler;
}

}  // namespace

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a frame task threw: ") + e.what());
  } catch (...) {
    Log::Error("a frame task threw an unknown exception");
  }
  std::terminate();
}

bool TaskHandle::IsRunning() const {
  return link_ && link_->scheduler && link_->scheduler->IsRunning(id_);
}

void TaskHandle::Stop() {
  if (link_ && link_->scheduler) link_->scheduler->Stop(id_);
}

void NextFrame::await_suspend(Task::Handle waiting) const {
  SchedulerOf(waiting).WaitNextFrame(waiting.promise().id, waiting);
}

void EndOfFrame::await_suspend(Task::Handle waiting) const {
  SchedulerOf(waiting).WaitEndOfFrame(waiting.promise().id, waiting);
}

void Seconds::await_suspend(Task::Handle waiting) const {
  SchedulerOf(waiting).WaitSeconds(waiting.promise().id, waiting, seconds);
}

// --- the table of tasks ------------------------------------------------------------------------------------

TaskScheduler::TaskScheduler() : link_(new TaskSchedulerLink{this, 1}) {}

TaskScheduler::~TaskScheduler() {
  // The world has stopped its components' tasks by now; anything left ends here, and its owner forgets us.
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].root) continue;
    Stop({i, slots_[i].generation});
  }
  link_->scheduler = nullptr;
  TaskSchedulerLink::Drop(link_);
}

TaskScheduler::Slot* TaskScheduler::LiveSlot(TaskId id) {
  if (id.slot >= slots_.size()) return nullptr;
  Slot& slot = slots_[id.slot];
  return slot.generation == id.generation && !slot.stopped ? &slot : nullptr;
}

const TaskScheduler::Slot* TaskScheduler::LiveSlot(TaskId id) const {
  return const_cast<TaskScheduler*>(this)->LiveSlot(id);
}

TaskHandle TaskScheduler::Start(TaskOwner* owner, Task task) {
  Task::Handle handle = task.Release();
  if (!handle) return {};
  assert((!owner->scheduler_ || owner->scheduler_ == this) && "an owner's tasks all run on one scheduler");
  owner->scheduler_ = this;
  uint32_t index = firstFree_;
  if (index == kNoSlot) {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    firstFree_ = slots_[index].nextFree;
  }
  Slot& slot = slots_[index];
  slot.root = handle;
  slot.owner = owner;
  slot.ownerIndex = static_cast<uint32_t>(owner->tasks_.size());
  slot.running = 0;
  slot.stopped = false;
  const TaskId id{index, slot.generation};
  handle.promise().scheduler = this;
  handle.promise().id = id;
  owner->tasks_.push_back(id);
  TaskHandle started(link_, id);
  Resume(id, handle);
  return started;
}

bool TaskScheduler::IsRunning(TaskId id) const {
  const Slot* slot = LiveSlot(id);
  return slot && slot->root && !slot->root.done();
}

void TaskScheduler::Stop(TaskId id) {
  Slot* slot = LiveSlot(id);
  if (!slot) return;
  slot->stopped = true;
  LeaveOwner(*slot);
  if (slot->running == 0) Retire(id.slot);
}

void TaskScheduler::Retire(uint32_t index) {
  // Out of the slot first: destroying the frames runs the locals' destructors, which may start tasks (the
  // table may grow) or stop this one again (it is stopped already, so that does nothing).
  coro::coroutine_handle<> root = std::exchange(slots_[index].root, {});
  if (root) root.destroy();
  Slot& slot = slots_[index];
  ++slot.generation;
  slot.owner = nullptr;
  slot.nextFree = firstFree_;
  firstFree_ = index;
}

void TaskScheduler::LeaveOwner(Slot& slot) {
  TaskOwner* owner = std::exchange(slot.owner, nullptr);
  if (!owner) return;
  // Swap with the last entry and pop: the owner's list has no order to keep.
  std::vector<TaskId>& tasks = owner->tasks_;
  const uint32_t at = slot.ownerIndex;
  if (at + 1 != tasks.size()) {
    tasks[at] = tasks.back();
    slots_[tasks[at].slot].ownerIndex = at;
  }
  tasks.pop_back();
}

// --- waits -------------------------------------------------------------------------------------------------

void TaskScheduler::AddWait(std::vector<Wait>& list, TaskId id, coro::coroutine_handle<> waiting,
                            double due) {
  // A task stopped while it runs ends at its next wait: that wait is never kept.
  if (!LiveSlot(id)) return;
  list.push_back({id, waiting, frame_, due, inTaskPhase_});
}

void TaskScheduler::WaitNextFrame(TaskId id, coro::coroutine_handle<> waiting) {
  AddWait(nextFrame_, id, waiting, 0);
}

void TaskScheduler::WaitSeconds(TaskId id, coro::coroutine_handle<> waiting, float seconds) {
  AddWait(timed_, id, waiting, time_ + seconds);
}

void TaskScheduler::WaitEndOfFrame(TaskId id, coro::coroutine_handle<> waiting) {
  AddWait(endOfFrame_, id, waiting, 0);
}

void TaskScheduler::Resume(TaskId id, coro::coroutine_handle<> waiting) {
  ++slots_[id.slot].running;
  waiting.resume();
  // By index again: the resumption may have started tasks and grown the table. The slot is still this
  // task's: a running task is never retired.
  Slot& slot = slots_[id.slot];
  if (--slot.running > 0) return;
  if (slot.stopped) {
    Retire(id.slot);
  } else if (slot.root.done()) {
    slot.stopped = true;
    LeaveOwner(slot);
    Retire(id.slot);
  }
}

void TaskScheduler::RunTaskPhase() {
  inTaskPhase_ = true;

  // Next-frame waits: those begun in an earlier frame resume; waits begun while resuming go after the ones
  // that were already waiting.
  due_.swap(nextFrame_);
  for (size_t i = 0; i < due_.size(); ++i) {
    const Wait wait = due_[i];
    if (!LiveSlot(wait.id)) continue;
    if (wait.frameBegun < frame_) {
      Resume(wait.id, wait.waiting);
    } else {
      later_.push_back(wait);
    }
  }
  due_.clear();
  later_.insert(later_.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.swap(later_);
  later_.clear();

  // Timed waits, never in the very phase in which they began.
  due_.swap(timed_);
  for (size_t i = 0; i < due_.size(); ++i) {
    const Wait wait = due_[i];
    if (!LiveSlot(wait.id)) continue;
    const bool begunThisPhase = wait.frameBegun == frame_ && wait.begunInTaskPhase;
    if (!begunThisPhase && time_ + kTimeSlack >= wait.due) {
      Resume(wait.id, wait.waiting);
    } else {
      later_.push_back(wait);
    }
  }
  due_.clear();
  later_.insert(later_.end(), timed_.begin(), timed_.end());
  timed_.swap(later_);
  later_.clear();

  inTaskPhase_ = false;
}

void TaskScheduler::RunEndOfFramePhase() {
  // Waits begun in this phase go to the fresh list and resume at the end of the next frame.
  due_.swap(endOfFrame_);
  for (size_t i = 0; i < due_.size(); ++i) {
    const Wait wait = due_[i];
    if (LiveSlot(wait.id)) Resume(wait.id, wait.waiting);
  }
  due_.clear();
}

void TaskScheduler::Clear() {
  nextFrame_.clear();
  timed_.clear();
  endOfFrame_.clear();
}

}  // namespace engine
