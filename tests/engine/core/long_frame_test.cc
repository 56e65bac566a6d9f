// The world's longest step: a frame longer than 1/30 s is played as equal steps of at most 1/30 s, after a
// stall has been cut to a quarter of a second; its input is seen once, in the first step, and it is drawn
// once, after the last. Frames of 1/30 s or less are one step, exactly as they always were.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/input_source.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

// What each tick saw: the frame, the step within it, the step's length, the clock and the pointer's edges.
struct Seen {
  int64_t frame;
  int step;
  float dt;
  double time;
  bool pressed, held, released;
};

class StepProbe final : public Component {
 public:
  static constexpr std::string_view kTypeName = "StepProbe";
  std::vector<Seen> seen;
  std::vector<double> nextFrames;  // the clock at each resumption of a next-frame wait
  double timedAt = -1.0;           // the clock when a 0.05 s wait begun at its first frame resumed

 protected:
  void OnStart() override {
    StartTask(EveryFrame());
    StartTask(Timed());
  }
  void OnTick(float dt) override {
    const World& world = GetWorld();
    const Pointer& pointer = world.Input().Pointer();
    seen.push_back({world.Clock().frame, world.Clock().stepInFrame, dt, world.Time(), pointer.Pressed(),
                    pointer.Held(), pointer.Released()});
  }

 private:
  Task EveryFrame() {
    for (;;) {
      co_await NextFrame();
      nextFrames.push_back(GetWorld().Time());
    }
  }
  Task Timed() {
    co_await Seconds(0.05f);
    timedAt = GetWorld().Time();
  }
};

// Notes the frames it was asked to feed.
class FeedCounter final : public InputSource {
 public:
  void Feed(World&, int64_t frame) override { fed.push_back(frame); }
  std::vector<int64_t> fed;
};

struct LongFrameCase {
  const char* name;
  float dt;
  int steps;
  float played;  // the frame's length after the stall cap
};

TEST(LongFrame, IsPlayedAsEqualStepsOfAtMostAThirtiethAfterTheStallCap) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const LongFrameCase cases[] = {
      {"144 a second", 1.0f / 144.0f, 1, 1.0f / 144.0f},
      {"60 a second", 1.0f / 60.0f, 1, 1.0f / 60.0f},
      {"30 a second, in float", 1.0f / 30.0f, 1, 1.0f / 30.0f},
      {"just over a thirtieth", 0.034f, 2, 0.034f},
      {"10 a second", 0.1f, 3, 0.1f},
      {"a quarter of a second", 0.25f, 8, 0.25f},
      {"half a second, cut to a quarter", 0.5f, 8, 0.25f},
      {"a two-second stall", 2.0f, 8, 0.25f},
      {"no time", 0.0f, 1, 0.0f},
      {"below zero", -1.0f, 1, 0.0f},
      {"not a number", nan, 1, 0.0f},
  };
  for (const LongFrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(World::StepsFor(c.dt > 0.0f ? c.dt : 0.0f), c.steps);
    World world;
    RenderSystem& render = RenderSystem::Of(world);
    FeedCounter feed;
    world.SetInputSource(&feed);
    auto* probe = world.CreateNode("Probe")->AddComponent<StepProbe>();
    world.Frame(1.0f / 60.0f);  // frame 0: one step
    const double before = world.Time();
    const int64_t drawnBefore = render.FramesRendered();
    probe->seen.clear();

    world.Frame(c.dt);  // frame 1
    ASSERT_EQ(probe->seen.size(), static_cast<size_t>(c.steps));
    for (int k = 0; k < c.steps; ++k) {
      const Seen& s = probe->seen[static_cast<size_t>(k)];
      EXPECT_EQ(s.frame, 1);
      EXPECT_EQ(s.step, k);
      EXPECT_FLOAT_EQ(s.dt, c.played / static_cast<float>(c.steps)) << "step " << k;
      EXPECT_NEAR(s.time, before + c.played * (k + 1) / c.steps, 1e-7) << "step " << k;
    }
    EXPECT_NEAR(world.Time(), before + c.played, 1e-7) << "the clock ends at the frame's end";
    EXPECT_EQ(world.Clock().frame, 1);
    EXPECT_EQ(world.Clock().frameDeltaTime, c.played);
    EXPECT_EQ(render.FramesRendered(), drawnBefore + 1) << "one picture a frame";
    EXPECT_EQ(feed.fed, (std::vector<int64_t>{0, 1})) << "the input is fed once a frame";
  }
}

TEST(LongFrame, SeesThePointersPressAndReleaseOnceInItsFirstStepAndTheHoldInEvery) {
  World world;
  auto* probe = world.CreateNode("Probe")->AddComponent<StepProbe>();
  world.Frame(1.0f / 60.0f);
  probe->seen.clear();
  world.Input().QueuePointerDown({10.0f, 20.0f});
  world.Frame(0.1f);
  world.Frame(0.1f);
  world.Input().QueuePointerUp();
  world.Frame(0.1f);
  struct Edge {
    bool pressed, held, released;
  };
  const Edge expected[] = {{true, true, false},  {false, true, false},  {false, true, false},
                           {false, true, false}, {false, true, false},  {false, true, false},
                           {false, false, true}, {false, false, false}, {false, false, false}};
  ASSERT_EQ(probe->seen.size(), std::size(expected));
  for (size_t i = 0; i < probe->seen.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(probe->seen[i].pressed, expected[i].pressed);
    EXPECT_EQ(probe->seen[i].held, expected[i].held);
    EXPECT_EQ(probe->seen[i].released, expected[i].released);
  }
}

TEST(LongFrame, ResumesNextFrameWaitsEachStepAndTimedWaitsAtTheStepThatReachesThem) {
  World world;
  auto* probe = world.CreateNode("Probe")->AddComponent<StepProbe>();
  world.Frame(0.1f);  // the probe starts in the first step, at 1/30 s
  // Its next-frame wait resumes in each later step; the 0.05 s wait begun at 1/30 s is due at 0.0833 s,
  // reached by the third step (0.1 s), not by the frame after.
  ASSERT_EQ(probe->nextFrames.size(), 2u);
  EXPECT_NEAR(probe->nextFrames[0], 2.0 / 30.0, 1e-6);
  EXPECT_NEAR(probe->nextFrames[1], 0.1, 1e-6);
  EXPECT_NEAR(probe->timedAt, 0.1, 1e-6);
}

}  // namespace
}  // namespace engine
