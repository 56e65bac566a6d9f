// Stopping frame tasks: every way a waiting task can end (its handle, StopAllTasks, destroying its component,
// its node or an ancestor) with every kind of wait, stopped from a tick and from a task that resumes just
// before it in the same phase. A stopped task never resumes and its locals are destroyed at once; run under
// AddressSanitizer, a scheduler that kept a handle to a destroyed coroutine frame shows up as a use after
// free here.
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/tasks/task.h"
#include "tests/engine/core/frame_journal.h"

namespace engine::testing {
namespace {

using enum FramePhase;

// Counts the locals of task frames: made when a task reaches them, unmade when its frame is destroyed.
struct Tally {
  // Both counts only grow, so made still tells whether a body ever ran after its locals are gone:
  // made 2 and unmade 2 differ from made 0.
  int made = 0;
  int unmade = 0;
  int Alive() const { return made - unmade; }
};

// Copying is deleted so that each counted construction pairs with one destruction. The tally is
// held by plain pointer and must outlive every frame that holds one of these.
class Counted {
 public:
  explicit Counted(Tally* tally) : tally_(tally) { ++tally_->made; }
  ~Counted() { ++tally_->unmade; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  Tally* tally_;
};

// The Name overloads for StopBy and HoldKind index their tables by enumerator value, so a new or
// moved enumerator needs the same change there.
enum class HoldKind { NextFrame, ZeroSeconds, EndOfFrame, NestedTask };
enum class StopBy { Handle, StopAllTasks, DestroyComponent, DestroyNode, DestroyAncestor };
enum class StopFrom { Tick, EarlierResumption };

// Each of these comes due in frame 0 when begun before it.
WaitFor DirectWait(HoldKind hold) {
  switch (hold) {
    case HoldKind::ZeroSeconds:
      return {WaitKind::Seconds, 0.0f};
    case HoldKind::EndOfFrame:
      return {WaitKind::EndOfFrame};
    default:
      return {WaitKind::NextFrame};  // a nested task's inner one waits for the next frame
  }
}

// Has a counted local of its own, so a nested hold shows up as two live locals and a stop that
// frees only the outer frame leaves one behind.
Task Inner(Recorder* r, Tally* tally) {
  Counted local(tally);
  co_await NextFrame();
  r->Note("inner resumed");
}

// The note after the wait is the evidence: it reaches the journal only if the task was resumed,
// and the stop test expects none.
Task Hold(Recorder* r, Tally* tally, HoldKind hold) {
  Counted local(tally);
  if (hold == HoldKind::NestedTask) {
    co_await Inner(r, tally);
  } else {
    co_await DirectWait(hold);
  }
  r->Note("resumed");
}

// The stopper's own task waits with the same kind, begun first, so it resumes just before the held task.
Task StopWhenResumed(HoldKind hold, std::function<void()> stop) {
  // The callable is taken by value, so the coroutine frame keeps its own copy across the wait.
  // What the callable itself captured by reference must still be alive when the task resumes.
  co_await DirectWait(hold);
  stop();
}

using StopCase = std::tuple<StopBy, HoldKind, StopFrom>;

const char* Name(StopBy by) {
  static const char* names[] = {"Handle", "StopAllTasks", "DestroyComponent", "DestroyNode",
                                "DestroyAncestor"};
  return names[static_cast<int>(by)];
}
const char* Name(HoldKind hold) {
  static const char* names[] = {"NextFrame", "ZeroSeconds", "EndOfFrame", "NestedTask"};
  return names[static_cast<int>(hold)];
}
const char* Name(StopFrom from) {
  return from == StopFrom::Tick ? "FromTick" : "FromEarlierResumption";
}
// GoogleTest finds these PrintTo overloads by argument-dependent lookup and uses them to show a
// failing case's parameters as words.
void PrintTo(StopBy by, std::ostream* out) {
  *out << Name(by);
}
void PrintTo(HoldKind hold, std::ostream* out) {
  *out << Name(hold);
}
void PrintTo(StopFrom from, std::ostream* out) {
  *out << Name(from);
}

// Joins the three names into one test name, such as HandleNextFrameFromTick. GoogleTest needs
// these names to be unique and made of letters, digits or underscores, hence no separators or
// spaces.
std::string StopCaseName(const ::testing::TestParamInfo<StopCase>& info) {
  auto [by, hold, from] = info.param;
  return std::string(Name(by)) + Name(hold) + Name(from);
}

class StopTest : public JournalTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, AStoppedTaskNeverResumesAndItsLocalsAreDestroyedAtOnce) {
  // Named copies rather than a structured binding, which the lambdas below could not capture before C++20.
  const StopBy by = std::get<0>(GetParam());
  const HoldKind hold = std::get<1>(GetParam());
  const StopFrom from = std::get<2>(GetParam());
  Tally tally;
  // Bench/Holder carries the task; Stopper ticks before it and, for the other case, owns a task that began
  // first.
  Node* bench = world.CreateNode("Bench");
  Recorder* holder = AddRecorder("Holder", bench);
  Recorder* stopper = AddRecorder<EarlyRecorder>("Stopper");
  // Turns false once the component is gone, which the end of the test checks before it touches the
  // raw holder pointer again.
  Ref<Recorder> holderRef = holder;

  // The lambda captures this handle by reference while it is still empty. That works because
  // neither stopper calls the lambda until frames run, by which time the handle has been assigned.
  TaskHandle held;
  // Starts at -1 so that a stop that never ran cannot pass for one that left 0 locals alive.
  int aliveRightAfterStop = -1;
  bool stopped = false;
  auto stop = [&] {
    switch (by) {
      case StopBy::Handle:
        held.Stop();
        break;
      case StopBy::StopAllTasks:
        holder->StopAllTasks();
        break;
      case StopBy::DestroyComponent:
        world.Destroy(holder);
        break;
      case StopBy::DestroyNode:
        world.Destroy(holder->GetNode());
        break;
      case StopBy::DestroyAncestor:
        world.Destroy(bench);
        break;
    }
    // Counted inside the stop itself, before control returns to the scheduler. A frame destroyed
    // later, say at the end of the frame, would still be counted here and fail the test.
    aliveRightAfterStop = tally.Alive();
    stopped = true;
  };
  if (from == StopFrom::EarlierResumption) {
    // Must come before the held task is started below: both wait for the same thing, and the case
    // depends on this one being resumed first.
    stopper->StartTask(StopWhenResumed(hold, stop));
  } else {
    stopper->onTick = [&](Recorder&) {
      // The tick hook fires every frame, but the stop may run only once: after a destroying stop,
      // holder and bench may no longer exist by the second frame.
      if (!stopped) stop();
    };
  }
  held = holder->StartTask(Hold(holder, &tally, hold));
  ASSERT_TRUE(held.IsRunning());
  // StartTask has already run the body up to its first wait, so the locals exist before any frame:
  // one for Hold, plus one for Inner when nested.
  ASSERT_EQ(tally.Alive(), hold == HoldKind::NestedTask ? 2 : 1);

  // The waits come due in frame 0, so the further frames give a wait that was wrongly kept time to
  // resume its task and leave a note.
  RunFrames(4);

  ASSERT_TRUE(stopped);
  EXPECT_EQ(aliveRightAfterStop, 0) << "the stop destroys the task's frame and its nested task's at once";
  EXPECT_EQ(tally.Alive(), 0);
  // Recorder notes carry the component's name in front, so these two filters catch the notes of
  // Hold and of Inner.
  EXPECT_EQ(Only(journal, "Holder resumed"), Journal{});
  EXPECT_EQ(Only(journal, "Holder inner"), Journal{});
  EXPECT_FALSE(held.IsRunning());
  held.Stop();  // stopping again, even after the owner is freed, does nothing
  EXPECT_EQ(world.Scheduler().PendingWaitCount(), 0u) << "stopped waits are dropped when their phase comes";
  if (holderRef) {
    EXPECT_EQ(holder->RunningTaskCount(), 0u);
  } else {
    EXPECT_TRUE(by == StopBy::DestroyComponent || by == StopBy::DestroyNode || by == StopBy::DestroyAncestor);
  }
}

// Five ways to stop, four waits and two places to stop from make 5 x 4 x 2 = 40 tests.
INSTANTIATE_TEST_SUITE_P(EveryWayAndWait, StopTest,
                         ::testing::Combine(::testing::Values(StopBy::Handle, StopBy::StopAllTasks,
                                                              StopBy::DestroyComponent, StopBy::DestroyNode,
                                                              StopBy::DestroyAncestor),
                                            ::testing::Values(HoldKind::NextFrame, HoldKind::ZeroSeconds,
                                                              HoldKind::EndOfFrame, HoldKind::NestedTask),
                                            ::testing::Values(StopFrom::Tick, StopFrom::EarlierResumption)),
                         StopCaseName);

// --- a task that ends itself while it runs -----------------------------------------------------------------

struct SelfStopCase {
  const char* name;
  StopBy by;
  bool thenAwaitsChild;  // after stopping, it awaits a nested task instead of waiting directly
};

Task Child(Recorder* r, Tally* tally) {
  Counted local(tally);
  r->Note("child begins");
  co_await NextFrame();
  r->Note("child resumed");
}

// Takes the address of its handle because the handle is assigned only after StartTask returns. The
// first wait makes sure of that: the body suspends before it reads own. A task cannot have its
// frame destroyed while it is executing, so here the end comes at the next wait, not at the stop.
Task StopSelf(Recorder* r, Tally* tally, TaskHandle* own, StopBy by, bool thenAwaitsChild) {
  Counted local(tally);
  co_await NextFrame();
  r->Note("stops itself");
  switch (by) {
    case StopBy::Handle:
      own->Stop();
      break;
    case StopBy::StopAllTasks:
      r->StopAllTasks();
      break;
    case StopBy::DestroyComponent:
      r->GetWorld().Destroy(r);
      break;
    // Both destroy the component's own node here, since the task does not look for an ancestor.
    case StopBy::DestroyNode:
    case StopBy::DestroyAncestor:
      r->GetWorld().Destroy(r->GetNode());
      break;
  }
  // Uses r after it may have been destroyed, so the component has to remain usable until this task
  // next suspends.
  r->Note("runs on to its next wait");
  if (thenAwaitsChild) {
    // The child's body still begins and makes its local, but its first wait has to end both
    // frames, so neither "child resumed" nor the note below may appear.
    co_await Child(r, tally);
  } else {
    co_await NextFrame();
  }
  r->Note("resumed after stopping itself");
}

// Runs on a second component so that destroying the first does not end it too. The call is written
// engine::EndOfFrame because the using enum above brings in a phase of the same name.
Task NoteTally(Recorder* r, const Tally* tally) {
  co_await engine::EndOfFrame();
  r->Note("alive at the end of the frame: " + std::to_string(tally->Alive()));
}

class SelfStopTest : public JournalTest, public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(SelfStopTest, ATaskStoppedFromInsideItselfEndsAtItsNextWait) {
  const SelfStopCase& c = GetParam();
  Tally tally;
  Recorder* cutter = AddRecorder("Cutter");
  Recorder* watcher = AddRecorder("Watcher");
  TaskHandle own;
  own = cutter->StartTask(StopSelf(cutter, &tally, &own, c.by, c.thenAwaitsChild));
  watcher->StartTask(NoteTally(watcher, &tally));
  RunFrames(3);

  Journal expected{{0, Tasks, "Cutter stops itself"}, {0, Tasks, "Cutter runs on to its next wait"}};
  if (c.thenAwaitsChild) expected.push_back({0, Tasks, "Cutter child begins"});
  // Only notes from the Tasks phase are compared. The create, start and tick entries depend on
  // whether the case destroys Cutter, while the task's own notes must be the same for each way of
  // stopping.
  Journal cutterTask;
  for (const JournalEntry& entry : Only(journal, "Cutter")) {
    if (entry.phase == Tasks) cutterTask.push_back(entry);
  }
  EXPECT_EQ(cutterTask, expected);
  // The count of 0 at the end of frame 0 shows that the locals went within the frame of the stop.
  // The later ticks show that Watcher itself was left alone.
  EXPECT_EQ(Only(journal, "Watcher"), (Journal{{-1, Idle, "Watcher create"},
                                               {0, Start, "Watcher start"},
                                               {0, Ticks, "Watcher tick"},
                                               {0, EndOfFrame, "Watcher alive at the end of the frame: 0"},
                                               {1, Ticks, "Watcher tick"},
                                               {2, Ticks, "Watcher tick"}}));
  EXPECT_EQ(tally.made, c.thenAwaitsChild ? 2 : 1);
  EXPECT_EQ(tally.Alive(), 0);
  EXPECT_FALSE(own.IsRunning());
  EXPECT_EQ(world.Scheduler().PendingWaitCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EachWay, SelfStopTest,
                         ::testing::Values(SelfStopCase{"Handle", StopBy::Handle, false},
                                           SelfStopCase{"StopAllTasks", StopBy::StopAllTasks, false},
                                           SelfStopCase{"DestroyComponent", StopBy::DestroyComponent, false},
                                           SelfStopCase{"DestroyNode", StopBy::DestroyNode, false},
                                           SelfStopCase{"HandleThenChild", StopBy::Handle, true},
                                           SelfStopCase{"DestroyNodeThenChild", StopBy::DestroyNode, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- what else stopping touches ----------------------------------------------------------------------------

using TaskStopTest = JournalTest;

// Never returns, so only a stop can end it. The name is taken by value and so lives in the
// coroutine frame for as long as the loop does.
Task Loop(Recorder* r, Tally* tally, std::string name) {
  Counted local(tally);
  for (;;) {
    co_await NextFrame();
    r->Note(name);
  }
}

TEST_F(TaskStopTest, StoppingOneTaskLeavesTheOthersOfItsComponentAndOtherComponents) {
  Tally tally;
  Recorder* press = AddRecorder("Press");
  Recorder* iron = AddRecorder("Iron");
  TaskHandle steam = press->StartTask(Loop(press, &tally, "steam"));
  press->StartTask(Loop(press, &tally, "heat"));
  iron->StartTask(Loop(iron, &tally, "glide"));
  RunFrames(1);
  EXPECT_EQ(press->RunningTaskCount(), 2u);

  steam.Stop();
  // Three tasks were started and one stopped: 3 made less 1 unmade leaves 2, checked before
  // another frame runs.
  EXPECT_EQ(tally.Alive(), 2);
  EXPECT_EQ(press->RunningTaskCount(), 1u);
  RunFrames(1);
  press->StopAllTasks();
  EXPECT_EQ(tally.Alive(), 1);
  RunFrames(1);

  Journal resumed;
  for (const JournalEntry& entry : journal) {
    if (entry.phase == Tasks) resumed.push_back(entry);
  }
  // Each stop takes one line off the following frame: three notes in frame 0, two in frame 1
  // without steam, one in frame 2 without heat. The order is that in which the tasks were started.
  EXPECT_EQ(resumed, (Journal{{0, Tasks, "Press steam"},
                              {0, Tasks, "Press heat"},
                              {0, Tasks, "Iron glide"},
                              {1, Tasks, "Press heat"},
                              {1, Tasks, "Iron glide"},
                              {2, Tasks, "Iron glide"}}));
  EXPECT_EQ(iron->RunningTaskCount(), 1u);
}

TEST_F(TaskStopTest, ATaskThatNeverWaitsRunsToItsEndInsideStartTask) {
  Tally tally;
  Recorder* r = AddRecorder("Snap");
  // Everything comes in as parameters, which are copied into the coroutine frame. Captures would
  // stay in the lambda object instead and could dangle if a task outlived it.
  auto once = [](Recorder* self, Tally* t) -> Task {
    Counted local(t);
    self->Note("snapped");
    co_return;
  };
  TaskHandle handle = r->StartTask(once(r, &tally));
  // Frame -1 and phase Idle mean that no frame has run yet, so the note was made during the
  // StartTask call.
  EXPECT_EQ(journal.back(), (JournalEntry{-1, Idle, "Snap snapped"}));
  EXPECT_EQ(tally.made, 1);
  EXPECT_EQ(tally.Alive(), 0);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(r->RunningTaskCount(), 0u);
  handle.Stop();
  TaskHandle().Stop();  // an empty handle is harmless too
  EXPECT_FALSE(TaskHandle().IsRunning());
}

TEST_F(TaskStopTest, ADestroyedComponentStartsNoTask) {
  Tally tally;
  Recorder* r = AddRecorder("Gone");
  world.Destroy(r->GetNode());
  // Calling Hold only builds the task, without running its body. StartTask is what would run it,
  // and for a destroyed component it must drop it, so not even the first local is made.
  TaskHandle handle = r->StartTask(Hold(r, &tally, HoldKind::NextFrame));
  RunFrames(2);
  EXPECT_EQ(tally.made, 0) << "the task's body never ran";
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(world.Scheduler().PendingWaitCount(), 0u);
}

TEST(TaskTeardownTest, DestroyingTheWorldEndsEveryWaitingTask) {
  Tally tally;
  // Held by pointer so that the test can end the world midway. The tally is declared first because
  // frames destroyed along with the world still write to it.
  auto world = std::make_unique<World>();
  Recorder* r = world->CreateNode("Loom")->AddComponent<Recorder>();
  for (HoldKind hold :
       {HoldKind::NextFrame, HoldKind::ZeroSeconds, HoldKind::EndOfFrame, HoldKind::NestedTask}) {
    r->StartTask(Hold(r, &tally, hold));
  }
  auto later = [](Tally* t) -> Task {
    Counted local(t);
    co_await Seconds(60);
  };
  r->StartTask(later(&tally));
  TaskHandle handle = r->StartTask(later(&tally));
  // Seven locals were made: four by Hold, one by Inner and two by later. This frame ends the first
  // five, while 60 seconds are far from over after 1/60 of one, so 7 - 5 = 2 remain.
  world->Frame(1.0f / 60.0f);  // the first four resume (and end), the last two wait on
  EXPECT_EQ(tally.Alive(), 2);

  world.reset();
  EXPECT_EQ(tally.Alive(), 0);
  // The handle outlives both the task and the scheduler, so asking it or stopping it must not
  // reach into the freed world.
  EXPECT_FALSE(handle.IsRunning());
  handle.Stop();
}

}  // namespace
}  // namespace engine::testing
