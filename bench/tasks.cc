// A frame task's whole life: started (it runs at once up to its first wait), resumed once by the next frame's
// task phase, finished. Beside it, the least a coroutine costs: a bare coroutine type with no scheduler and
// the default allocation, made, run to its one suspension, resumed once and destroyed, which is the figure
// the tasks are held to (at most twice it); the same bare coroutine with its frame from the same free lists
// the tasks use (engine/tasks/task_frames.cc), so that the comparison is not of allocators; and a
// hand-written state machine doing the same one-frame wait from a plain list of waiting machines, which is
// what the game would have to write without tasks.
//
// The argument is the number of tasks started per frame. With 1, the cost of an otherwise empty World::Frame
// is in the figure; with 1000 it is spread thin and the per-task cost shows.
#include <exception>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tasks/coroutine.h"
#include "engine/tasks/task.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TaskOwner final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BenchTaskOwner";
};

engine::Task WaitOneFrame(int* finished) {
  co_await engine::NextFrame();
  ++*finished;
}

void BM_TaskStartResumeFinish(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  engine::World world;
  TaskOwner* owner = world.CreateNode("Owner")->AddComponent<TaskOwner>();
  world.Frame(kDt);
  int finished = 0;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) owner->StartTask(WaitOneFrame(&finished));
    world.Frame(kDt);
  }
  if (finished != state.iterations() * perFrame || owner->RunningTaskCount() != 0) {
    state.SkipWithError("not every task finished after its one frame");
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TaskStartResumeFinish)->Arg(1)->Arg(100)->Arg(1000);

void BM_TaskStartResumeFinishOnePerOwner(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  engine::World world;
  std::vector<TaskOwner*> owners;
  for (int i = 0; i < perFrame; ++i) owners.push_back(world.CreateNode("Owner")->AddComponent<TaskOwner>());
  world.Frame(kDt);
  int finished = 0;
  for (auto _ : state) {
    for (TaskOwner* owner : owners) owner->StartTask(WaitOneFrame(&finished));
    world.Frame(kDt);
  }
  if (finished != state.iterations() * perFrame)
    state.SkipWithError("not every task finished after its one frame");
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TaskStartResumeFinishOnePerOwner)->Arg(1000);

// The bare coroutine: no scheduler, no owner, the frame from the default allocator (DefaultFrames) or from
// the tasks' own free lists (TaskFreeLists).
struct DefaultFrames {};
struct TaskFreeLists {
  static void* operator new(size_t size) { return engine::task_frames::Allocate(size); }
  static void operator delete(void* frame, size_t size) { engine::task_frames::Free(frame, size); }
};

template <class Frames>
struct BareCoroutine {
  struct promise_type : Frames {
    BareCoroutine get_return_object() {
      return {engine::coro::coroutine_handle<promise_type>::from_promise(*this)};
    }
    engine::coro::suspend_never initial_suspend() noexcept { return {}; }
    engine::coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  engine::coro::coroutine_handle<promise_type> handle;
};

template <class Frames>
BareCoroutine<Frames> BareWaitOnce(int* finished) {
  co_await engine::coro::suspend_always{};
  ++*finished;
}

template <class Frames>
void BM_BareCoroutine(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  int finished = 0;
  std::vector<engine::coro::coroutine_handle<typename BareCoroutine<Frames>::promise_type>> waiting;
  waiting.reserve(static_cast<size_t>(perFrame));
  for (auto _ : state) {
    // Started (runs to its suspension), then resumed once and destroyed, as a frame's tasks are.
    for (int i = 0; i < perFrame; ++i) waiting.push_back(BareWaitOnce<Frames>(&finished).handle);
    for (auto handle : waiting) {
      handle.resume();
      handle.destroy();
    }
    waiting.clear();
    benchmark::ClobberMemory();
  }
  if (finished != state.iterations() * perFrame) state.SkipWithError("not every coroutine finished");
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_BareCoroutine<DefaultFrames>)->Name("BM_BareCoroutine")->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK(BM_BareCoroutine<TaskFreeLists>)->Name("BM_BareCoroutineSameFreeList")->Arg(1)->Arg(100)->Arg(1000);

// The same routine by hand: where it is, and one step per resumption.
struct WaitOneFrameMachine {
  enum class Stage { Begin, Waiting, Done };
  Stage stage = Stage::Begin;
  int* finished = nullptr;

  void Step() {
    switch (stage) {
      case Stage::Begin:
        stage = Stage::Waiting;
        break;
      case Stage::Waiting:
        ++*finished;
        stage = Stage::Done;
        break;
      case Stage::Done:
        break;
    }
  }
};

// Machines waiting for the next frame, in the order they began to wait.
struct MachineList {
  std::vector<WaitOneFrameMachine> waiting;

  void Start(int* finished) {
    waiting.push_back({WaitOneFrameMachine::Stage::Begin, finished});
    waiting.back().Step();  // runs up to its wait at once, like StartTask
  }
  void RunFrame() {
    for (WaitOneFrameMachine& machine : waiting) machine.Step();
    std::erase_if(waiting,
                  [](const WaitOneFrameMachine& m) { return m.stage == WaitOneFrameMachine::Stage::Done; });
  }
};

void BM_HandWrittenStateMachine(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  MachineList machines;
  int finished = 0;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) machines.Start(&finished);
    machines.RunFrame();
    benchmark::ClobberMemory();
  }
  if (finished != state.iterations() * perFrame) state.SkipWithError("not every machine finished");
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_HandWrittenStateMachine)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
