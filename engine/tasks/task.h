// Frame tasks: routines that run across frames, written as C++20 coroutines.
//
//   engine::Task Blink(engine::Ref<engine::Node> node) {
//     for (int i = 0; i < 3; ++i) {
//       co_await engine::Seconds(0.5f);
//       if (!node) co_return;            // the node may be destroyed while we wait
//       node->SetActive(!node->ActiveSelf());
//     }
//   }
//   component->StartTask(Blink(node));
//
// The rules, in one place:
// - A Task does nothing until it is started. `Component::StartTask` runs it at once, inside the caller's
//   call, up to its first wait. `co_await SomeTask()` inside a task runs the inner task as a nested task at
//   once; the outer one resumes the moment the inner one ends, in the same phase of the same frame.
// - `co_await NextFrame()` resumes in the task phase of the next frame (the first task phase of a later frame
//   than the one in which the wait began; a wait begun before the first frame resumes in frame 0).
// - `co_await Seconds(s)` resumes in the task phase of the first frame whose game time is at or past the game
//   time at which the wait began, plus s (with 1e-6 s of slack for the float sums of fixed time steps); never
//   in the very task phase in which it began, so `Seconds(0)` from a task phase waits one frame.
// - `co_await EndOfFrame()` resumes in the end-of-frame phase, after the frame has rendered; a wait begun in
//   that phase resumes at the end of the next frame.
// - Within each kind, waits resume in the order they began; next-frame waits before timed ones.
// - Here a frame is a step of the world's frame loop: a long frame played in several steps (world.h) resumes
//   next-frame and end-of-frame waits once a step, and its end-of-frame phases after the last step only
//   follow a drawn picture.
// - A started task belongs to the component that started it. `StopAllTasks()`, `TaskHandle::Stop()` and
//   destroying the component end the task and every nested task it waits on: their frames are destroyed
//   (locals' destructors run) and they are never resumed. A task stopped while it runs ends at its next wait.
// - Task functions take every parameter by value: a coroutine outlives its caller's references. Pointers to
//   scene objects are values too; hold a Ref<T> for anything that may be destroyed while the task waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/tasks/coroutine.h"

namespace engine {

class TaskOwner;
class TaskScheduler;

// How a finished nested task hands control back to the task that awaits it. Natively the awaiters transfer
// symmetrically (an awaiter returns the coroutine to run next, so deep chains do not grow the stack). On
// WebAssembly that transfer needs wasm tail calls, and Debian's clang 14 miscompiles other code when they are
// turned on (-mtail-call), so there the awaiters resume the next coroutine by a plain call instead: the same
// order of events, with a stack as deep as the chain of nested tasks.
namespace task_transfer {
#if defined(__wasm__) && !defined(__wasm_tail_call__)
using FinalResult = void;
using NestedResult = bool;
// The awaiting task may destroy the finished task's frame while it runs; nothing touches the frame after.
inline void Finish(coro::coroutine_handle<> next) {
  if (next) next.resume();
}
// Runs the inner task up to its first wait. When it has already ended, the outer task goes on at once
// (false); otherwise the inner task resumes the outer one when it ends.
inline bool Enter(coro::coroutine_handle<> inner, coro::coroutine_handle<>& continuation,
                  coro::coroutine_handle<> outer) {
  inner.resume();
  if (inner.done()) return false;
  continuation = outer;
  return true;
}
#else
using FinalResult = coro::coroutine_handle<>;
using NestedResult = coro::coroutine_handle<>;
inline coro::coroutine_handle<> Finish(coro::coroutine_handle<> next) {
  return next ? next : coro::noop_coroutine();
}
inline coro::coroutine_handle<> Enter(coro::coroutine_handle<> inner, coro::coroutine_handle<>& continuation,
                                      coro::coroutine_handle<> outer) {
  continuation = outer;
  return inner;
}
#endif
}  // namespace task_transfer

// A started task as the scheduler knows it: its place in the scheduler's table of tasks and that place's
// generation, which changes when the task ends, so an id of an ended task never names the next one there.
struct TaskId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  friend bool operator==(const TaskId&, const TaskId&) = default;
};

// Where coroutine frames come from: a free list per size class (each free frame's first word links the
// next), so that starting a task allocates nothing once the game has run a while. The lists belong to the
// world's thread, where tasks run (engine/tasks/task_frames.cc has the rest).
namespace task_frames {
constexpr size_t kGranule = 64;
constexpr size_t kClasses = 16;  // frames up to 1 KiB; larger ones go to the general allocator
inline void* freeFrames[kClasses] = {};
void* AllocateSlow(size_t size);
void FreeSlow(void* frame, size_t size);
#if defined(__SANITIZE_ADDRESS__)
#define SNIP_TASK_FRAMES_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIP_TASK_FRAMES_ASAN 1
#endif
#endif
#ifdef SNIP_TASK_FRAMES_ASAN
// Under AddressSanitizer every frame goes to the general allocator and back, so that the sanitizer sees a
// frame used after its task ended.
inline void* Allocate(size_t size) {
  return AllocateSlow(size);
}
inline void Free(void* frame, size_t size) {
  FreeSlow(frame, size);
}
#else
inline void* Allocate(size_t size) {
  const size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
  if (sizeClass < kClasses && freeFrames[sizeClass]) {
    void* frame = freeFrames[sizeClass];
    freeFrames[sizeClass] = *static_cast<void**>(frame);
    return frame;
  }
  return AllocateSlow(size);
}
inline void Free(void* frame, size_t size) {
  const size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
  if (sizeClass >= kClasses) return FreeSlow(frame, size);
  *static_cast<void**>(frame) = freeFrames[sizeClass];
  freeFrames[sizeClass] = frame;
}
#endif
}  // namespace task_frames

class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    TaskScheduler* scheduler = nullptr;  // set when the task is started, or awaited by a started one
    TaskId id;
    coro::coroutine_handle<> continuation;

    static void* operator new(size_t size) { return task_frames::Allocate(size); }
    static void operator delete(void* frame, size_t size) { task_frames::Free(frame, size); }

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      task_transfer::FinalResult await_suspend(Handle finished) noexcept {
        return task_transfer::Finish(finished.promise().continuation);
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    [[noreturn]] void unhandled_exception();
  };

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  // Awaiting a task runs it as a nested task of the awaiting one.
  struct NestedAwaiter {
    Handle inner;
    bool await_ready() const noexcept { return !inner || inner.done(); }
    task_transfer::NestedResult await_suspend(Handle outer) noexcept {
      inner.promise().scheduler = outer.promise().scheduler;
      inner.promise().id = outer.promise().id;
      return task_transfer::Enter(inner, inner.promise().continuation, outer);
    }
    void await_resume() noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }

  // Hands the coroutine frame over (to the task's owner); the Task is empty afterwards.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a TaskHandle holds on to: its scheduler while that lives. The scheduler and every handle share it
// (a plain count: tasks run on one thread), and the last of them frees it.
struct TaskSchedulerLink {
  TaskScheduler* scheduler = nullptr;
  uint32_t holders = 0;
  static void Hold(TaskSchedulerLink* link) {
    if (link) ++link->holders;
  }
  static void Drop(TaskSchedulerLink* link) {
    if (link && --link->holders == 0) delete link;
  }
};

// A handle to a started task: tells whether it still runs and can stop it. It may outlive the task and the
// world: then it reads as not running.
class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(TaskSchedulerLink* link, TaskId id) : link_(link), id_(id) { TaskSchedulerLink::Hold(link_); }
  TaskHandle(const TaskHandle& other) : link_(other.link_), id_(other.id_) { TaskSchedulerLink::Hold(link_); }
  TaskHandle(TaskHandle&& other) noexcept : link_(std::exchange(other.link_, nullptr)), id_(other.id_) {}
  TaskHandle& operator=(TaskHandle other) noexcept {
    std::swap(link_, other.link_);
    std::swap(id_, other.id_);
    return *this;
  }
  ~TaskHandle() { TaskSchedulerLink::Drop(link_); }

  bool IsRunning() const;
  void Stop();

 private:
  TaskSchedulerLink* link_ = nullptr;
  TaskId id_;
};

// --- Waits -------------------------------------------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle waiting) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle waiting) const;
  void await_resume() const noexcept {}
};

struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle waiting) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
