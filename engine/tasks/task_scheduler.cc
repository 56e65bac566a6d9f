#include "engine/tasks/task_scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/log/log.h"

namespace engine {

void TaskOwner::StopOwnedTasks() {
  for (auto& state : std::vector(tasks_)) state->scheduler->Stop(state);
}

namespace {

// Fixed time steps add up in floating point (sixty steps of 1/60 s may fall a hair short of one second); a
// timed wait counts as due within this slack so that it resumes in the frame a designer would expect.
constexpr double kTimeSlack = 1e-6;

TaskState* StateOf(Task::Handle waiting) {
  TaskState* state = waiting.promise().state;
  assert(state && "a task waited before it was started: start it with Component::StartTask or co_await it");
  return state;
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
  std::shared_ptr<TaskState> state = state_.lock();
  return state && !state->stopped && state->root && !state->root.done();
}

void TaskHandle::Stop() {
  if (std::shared_ptr<TaskState> state = state_.lock(); state && !state->stopped)
    state->scheduler->Stop(state);
}

void NextFrame::await_suspend(Task::Handle waiting) const {
  TaskState* state = StateOf(waiting);
  state->scheduler->WaitNextFrame(state, waiting);
}

void EndOfFrame::await_suspend(Task::Handle waiting) const {
  TaskState* state = StateOf(waiting);
  state->scheduler->WaitEndOfFrame(state, waiting);
}

void Seconds::await_suspend(Task::Handle waiting) const {
  TaskState* state = StateOf(waiting);
  state->scheduler->WaitSeconds(state, waiting, seconds);
}

std::shared_ptr<TaskState> TaskScheduler::Start(TaskOwner* owner, Task task) {
  Task::Handle handle = task.Release();
  if (!handle) return nullptr;
  auto state = std::make_shared<TaskState>();
  state->root = handle;
  state->owner = owner;
  state->scheduler = this;
  handle.promise().state = state.get();
  state->ownerSlot = owner->tasks_.size();
  owner->tasks_.push_back(state);
  Resume(state, handle);
  return state;
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& state) {
  if (state->stopped) return;
  state->stopped = true;
  LeaveOwner(*state);
  if (state->running == 0 && state->root) {
    state->root.destroy();
    state->root = {};
  }
}

TaskScheduler::Wait TaskScheduler::MakeWait(TaskState* state, coro::coroutine_handle<> waiting,
                                            double due) const {
  // A wait shares the task's state so that a stop made while it waits is seen when it comes due.
  return {state->shared_from_this(), waiting, frame_, due, inTaskPhase_};
}

void TaskScheduler::WaitNextFrame(TaskState* state, coro::coroutine_handle<> waiting) {
  if (state->stopped) return;
  nextFrame_.push_back(MakeWait(state, waiting, 0));
}

void TaskScheduler::WaitSeconds(TaskState* state, coro::coroutine_handle<> waiting, float seconds) {
  if (state->stopped) return;
  timed_.push_back(MakeWait(state, waiting, time_ + seconds));
}

void TaskScheduler::WaitEndOfFrame(TaskState* state, coro::coroutine_handle<> waiting) {
  if (state->stopped) return;
  endOfFrame_.push_back(MakeWait(state, waiting, 0));
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& state, coro::coroutine_handle<> waiting) {
  ++state->running;
  waiting.resume();
  --state->running;
  if (state->running > 0) return;
  if (state->stopped) {
    if (state->root) state->root.destroy();
    state->root = {};
  } else if (state->root.done()) {
    Finish(*state);
  }
}

void TaskScheduler::Finish(TaskState& state) {
  state.root.destroy();
  state.root = {};
  state.stopped = true;
  LeaveOwner(state);
}

void TaskScheduler::LeaveOwner(TaskState& state) {
  if (!state.owner) return;
  // Swap with the last entry and pop: the owner's list has no order to keep.
  auto& tasks = state.owner->tasks_;
  if (state.ownerSlot >= tasks.size() || tasks[state.ownerSlot].get() != &state) return;
  std::shared_ptr<TaskState> keepAlive =
      std::move(tasks[state.ownerSlot]);  // the list may hold the last owner
  if (state.ownerSlot + 1 != tasks.size()) {
    tasks[state.ownerSlot] = std::move(tasks.back());
    tasks[state.ownerSlot]->ownerSlot = state.ownerSlot;
  }
  tasks.pop_back();
}

void TaskScheduler::RunTaskPhase() {
  inTaskPhase_ = true;

  std::vector<Wait> due = std::move(nextFrame_);
  nextFrame_.clear();
  std::vector<Wait> later;
  for (Wait& wait : due) {
    if (wait.state->stopped) continue;
    if (wait.frameBegun < frame_) {
      Resume(wait.state, wait.waiting);
    } else {
      later.push_back(std::move(wait));
    }
  }
  // Waits begun while resuming go after the ones that were already waiting.
  later.insert(later.end(), std::make_move_iterator(nextFrame_.begin()),
               std::make_move_iterator(nextFrame_.end()));
  nextFrame_ = std::move(later);

  std::vector<Wait> timed = std::move(timed_);
  timed_.clear();
  std::vector<Wait> notYet;
  for (Wait& wait : timed) {
    if (wait.state->stopped) continue;
    bool begunThisPhase = wait.frameBegun == frame_ && wait.begunInTaskPhase;
    if (!begunThisPhase && time_ + kTimeSlack >= wait.due) {
      Resume(wait.state, wait.waiting);
    } else {
      notYet.push_back(std::move(wait));
    }
  }
  notYet.insert(notYet.end(), std::make_move_iterator(timed_.begin()), std::make_move_iterator(timed_.end()));
  timed_ = std::move(notYet);

  inTaskPhase_ = false;
}

void TaskScheduler::RunEndOfFramePhase() {
  std::vector<Wait> due = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (Wait& wait : due) {
    if (!wait.state->stopped) Resume(wait.state, wait.waiting);
  }
}

void TaskScheduler::Clear() {
  nextFrame_.clear();
  timed_.clear();
  endOfFrame_.clear();
}

}  // namespace engine
