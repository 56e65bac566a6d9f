// When frame tasks resume: each wait begun in each phase of the frame, a whole story of hooks, ticks and
// nested tasks in one journal, and the order in which waits that come due together resume.
#include <gtest/gtest.h>

#include "engine/tasks/task.h"
#include "tests/engine/core/frame_journal.h"

namespace engine::testing {
namespace {

using enum FramePhase;

constexpr float kDt60 = 1.0f / 60.0f;
constexpr float kDt32 = 1.0f / 32.0f;

// --- one wait, begun in each phase -------------------------------------------------------------------------

struct WaitCase {
  const char* name;
  FramePhase beginIn;  // Idle: before the first frame; otherwise that phase of frame 0
  WaitKind wait;
  float seconds;
  float dt;
  int64_t resumeFrame;
  FramePhase resumePhase;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
  *out << c.name;
}

Task BeginThenWait(Recorder* probe, FramePhase beginIn, WaitKind wait, float seconds) {
  // Tasks started before frame 0 reach frame 0's task phase or end of frame first.
  if (beginIn == Tasks) co_await NextFrame();
  if (beginIn == EndOfFrame) co_await engine::EndOfFrame();
  probe->Note("waits");
  co_await WaitFor{wait, seconds};
  probe->Note("resumes");
}

class WaitTest : public JournalTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesInTheExpectedFrameAndPhase) {
  const WaitCase& c = GetParam();
  Recorder* probe = AddRecorder("Probe");
  auto start = [&](Recorder& self) { self.StartTask(BeginThenWait(&self, c.beginIn, c.wait, c.seconds)); };
  bool started = false;
  auto once = [&](Recorder& self) {
    if (!std::exchange(started, true)) start(self);
  };
  if (c.beginIn == Start) {
    probe->onStart = once;
  } else if (c.beginIn == Ticks) {
    probe->onTick = once;
  } else {
    start(*probe);
  }
  RunFrames(static_cast<int>(c.resumeFrame) + 3, c.dt);

  int64_t beginFrame = c.beginIn == Idle ? -1 : 0;
  EXPECT_EQ(Only(journal, "Probe waits"), (Journal{{beginFrame, c.beginIn, "Probe waits"}}));
  EXPECT_EQ(Only(journal, "Probe resumes"), (Journal{{c.resumeFrame, c.resumePhase, "Probe resumes"}}));
  EXPECT_EQ(probe->RunningTaskCount(), 0u);
  EXPECT_EQ(world.Scheduler().PendingWaitCount(), 0u);
}

using W = WaitKind;
INSTANTIATE_TEST_SUITE_P(
    EachPhase, WaitTest,
    ::testing::Values(
        // Next frame: the task phase of a later frame than the one the wait began in.
        WaitCase{"NextFrameBeforeFirstFrame", Idle, W::NextFrame, 0, kDt60, 0, Tasks},
        WaitCase{"NextFrameFromStart", Start, W::NextFrame, 0, kDt60, 1, Tasks},
        WaitCase{"NextFrameFromTicks", Ticks, W::NextFrame, 0, kDt60, 1, Tasks},
        WaitCase{"NextFrameFromTasks", Tasks, W::NextFrame, 0, kDt60, 1, Tasks},
        WaitCase{"NextFrameFromEndOfFrame", EndOfFrame, W::NextFrame, 0, kDt60, 1, Tasks},
        // End of frame: this frame's, unless the wait began in that very phase.
        WaitCase{"EndOfFrameBeforeFirstFrame", Idle, W::EndOfFrame, 0, kDt60, 0, EndOfFrame},
        WaitCase{"EndOfFrameFromStart", Start, W::EndOfFrame, 0, kDt60, 0, EndOfFrame},
        WaitCase{"EndOfFrameFromTicks", Ticks, W::EndOfFrame, 0, kDt60, 0, EndOfFrame},
        WaitCase{"EndOfFrameFromTasks", Tasks, W::EndOfFrame, 0, kDt60, 0, EndOfFrame},
        WaitCase{"EndOfFrameFromEndOfFrame", EndOfFrame, W::EndOfFrame, 0, kDt60, 1, EndOfFrame},
        // Seconds(0): due at once, but never in the task phase it began in.
        WaitCase{"ZeroSecondsBeforeFirstFrame", Idle, W::Seconds, 0, kDt60, 0, Tasks},
        WaitCase{"ZeroSecondsFromStart", Start, W::Seconds, 0, kDt60, 0, Tasks},
        WaitCase{"ZeroSecondsFromTicks", Ticks, W::Seconds, 0, kDt60, 0, Tasks},
        WaitCase{"ZeroSecondsFromTasks", Tasks, W::Seconds, 0, kDt60, 1, Tasks},
        WaitCase{"ZeroSecondsFromEndOfFrame", EndOfFrame, W::Seconds, 0, kDt60, 1, Tasks},
        // Seconds(s): the first frame whose game time is at or past the time the wait began plus s.
        // At 1/60 s a frame, 0.05 s is three frames: from time 0 that is frame 2 (time 3/60)...
        WaitCase{"FiftyMsBeforeFirstFrame", Idle, W::Seconds, 0.05f, kDt60, 2, Tasks},
        // ...and from frame 0 (time 1/60) it is frame 3, whichever phase of frame 0 it began in.
        WaitCase{"FiftyMsFromStart", Start, W::Seconds, 0.05f, kDt60, 3, Tasks},
        WaitCase{"FiftyMsFromTicks", Ticks, W::Seconds, 0.05f, kDt60, 3, Tasks},
        WaitCase{"FiftyMsFromTasks", Tasks, W::Seconds, 0.05f, kDt60, 3, Tasks},
        WaitCase{"FiftyMsFromEndOfFrame", EndOfFrame, W::Seconds, 0.05f, kDt60, 3, Tasks},
        WaitCase{"OneSecondAtSixtyHertz", Idle, W::Seconds, 1.0f, kDt60, 59, Tasks},
        WaitCase{"TenthFromTicksAtSixtyHertz", Ticks, W::Seconds, 0.1f, kDt60, 6, Tasks},
        // Frames of 1/32 s (a single step each) add up exactly: "at or past" includes "at".
        WaitCase{"SixteenthExactlyOnAFrame", Idle, W::Seconds, 0.0625f, kDt32, 1, Tasks},
        WaitCase{"SixteenthFromTicksExactly", Ticks, W::Seconds, 0.0625f, kDt32, 2, Tasks},
        WaitCase{"BetweenFramesRoundsUp", Idle, W::Seconds, 0.05f, kDt32, 1, Tasks},
        WaitCase{"JustPastAFrameWaitsForTheNext", Idle, W::Seconds, 0.0313f, kDt32, 1, Tasks},
        WaitCase{"LongerThanAFrameFromTasks", Tasks, W::Seconds, 0.0375f, kDt32, 2, Tasks}),
    [](const auto& test) { return std::string(test.param.name); });

// --- a whole story in one journal --------------------------------------------------------------------------

Task Pull(Recorder* r) {
  co_await engine::EndOfFrame();
  r->Note("pull ends");
}

Task Knot(Recorder* r) {
  co_await Pull(r);  // two levels deep: both resume in the phase in which the innermost ends
  r->Note("knot ends");
}

Task Stitch(Recorder* r) {
  r->Note("stitch begins");
  co_await Seconds(0.05f);
  r->Note("stitch ends");
}

Task Tie(Recorder* r) {
  r->Note("tie");  // never waits: the outer task carries straight on
  co_return;
}

Task Sew(Recorder* r) {
  r->Note("sew begins");
  co_await NextFrame();
  r->Note("after next frame");
  co_await Seconds(0);
  r->Note("after zero seconds");
  co_await engine::EndOfFrame();
  r->Note("after end of frame");
  co_await engine::EndOfFrame();
  r->Note("after a second end of frame");
  co_await Stitch(r);
  r->Note("sew resumes after stitch");
  co_await Knot(r);
  r->Note("sew resumes after knot");
  co_await Tie(r);
  r->Note("sew ends");
}

using TaskStoryTest = JournalTest;

TEST_F(TaskStoryTest, HooksTicksAndNestedTasksInterleaveAsTheFrameRuns) {
  Recorder* tailor = AddRecorder("Tailor");
  TaskHandle sewing;
  tailor->onStart = [&](Recorder& self) { sewing = self.StartTask(Sew(&self)); };
  RunFrames(8);

  Journal expected{{-1, Idle, "Tailor create"},
                   {0, Start, "Tailor start"},
                   {0, Start, "Tailor sew begins"},  // StartTask runs the task at once, up to its first wait
                   {0, Ticks, "Tailor tick"},
                   {1, Ticks, "Tailor tick"},
                   {1, Tasks, "Tailor after next frame"},
                   {2, Ticks, "Tailor tick"},
                   {2, Tasks, "Tailor after zero seconds"},  // Seconds(0) from a task phase: one frame
                   {2, EndOfFrame, "Tailor after end of frame"},
                   {3, Ticks, "Tailor tick"},
                   {3, EndOfFrame, "Tailor after a second end of frame"},  // begun at the end of frame 2
                   {3, EndOfFrame, "Tailor stitch begins"},
                   {4, Ticks, "Tailor tick"},
                   {5, Ticks, "Tailor tick"},
                   {6, Ticks, "Tailor tick"},
                   {6, Tasks, "Tailor stitch ends"},  // 0.05 s after frame 3's time: 7/60 s, frame 6
                   {6, Tasks, "Tailor sew resumes after stitch"},
                   {6, EndOfFrame, "Tailor pull ends"},
                   {6, EndOfFrame, "Tailor knot ends"},
                   {6, EndOfFrame, "Tailor sew resumes after knot"},
                   {6, EndOfFrame, "Tailor tie"},
                   {6, EndOfFrame, "Tailor sew ends"},
                   {7, Ticks, "Tailor tick"}};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(sewing.IsRunning());
  EXPECT_EQ(tailor->RunningTaskCount(), 0u);
  EXPECT_EQ(world.Scheduler().PendingWaitCount(), 0u);
}

// --- waits that come due together --------------------------------------------------------------------------

Task WaitTwice(Recorder* r, WaitKind first, WaitKind second) {
  co_await WaitFor{first};
  r->Note("first");
  co_await WaitFor{second};
  r->Note("second");
}

TEST_F(TaskStoryTest, WaitsResumeByKindThenInTheOrderTheyBegan) {
  struct Waiter {
    const char* name;
    WaitKind first;
    WaitKind second;
  };
  // Started in this order, before the first frame.
  const Waiter waiters[] = {{"A", W::Seconds, W::NextFrame},     {"B", W::NextFrame, W::Seconds},
                            {"C", W::Seconds, W::NextFrame},     {"D", W::NextFrame, W::Seconds},
                            {"E", W::EndOfFrame, W::EndOfFrame}, {"F", W::EndOfFrame, W::EndOfFrame}};
  for (const Waiter& w : waiters) {
    Recorder* r = AddRecorder(w.name);
    r->StartTask(WaitTwice(r, w.first, w.second));
  }
  RunFrames(3);

  Journal resumed;
  for (const JournalEntry& entry : journal) {
    if (entry.phase == Tasks || entry.phase == EndOfFrame) resumed.push_back(entry);
  }
  EXPECT_EQ(resumed,
            (Journal{// Frame 0: next-frame waits first, then the timed ones, each in the order begun.
                     {0, Tasks, "B first"},
                     {0, Tasks, "D first"},
                     {0, Tasks, "A first"},
                     {0, Tasks, "C first"},
                     {0, EndOfFrame, "E first"},
                     {0, EndOfFrame, "F first"},
                     // Frame 1: A and C now wait for the next frame, so they go before B and D's
                     // timed waits even though those began first.
                     {1, Tasks, "A second"},
                     {1, Tasks, "C second"},
                     {1, Tasks, "B second"},
                     {1, Tasks, "D second"},
                     {1, EndOfFrame, "E second"},
                     {1, EndOfFrame, "F second"}}));
}

TEST_F(TaskStoryTest, TimedWaitsResumeByDueTimeNotByTheOrderTheyBegan) {
  Recorder* slow = AddRecorder("Slow");
  Recorder* fast = AddRecorder("Fast");
  auto waitThenNote = [](Recorder* r, float seconds) -> Task {
    co_await Seconds(seconds);
    r->Note("done");
  };
  slow->StartTask(waitThenNote(slow, 0.1f));
  fast->StartTask(waitThenNote(fast, 0.05f));
  RunFrames(8);
  EXPECT_EQ(Only(journal, "Slow done"), (Journal{{5, Tasks, "Slow done"}}));
  EXPECT_EQ(Only(journal, "Fast done"), (Journal{{2, Tasks, "Fast done"}}));
}

}  // namespace
}  // namespace engine::testing
