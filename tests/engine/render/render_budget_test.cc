// The world's render budget: the ratio it starts at, how slow and quick windows move it, and that a rise
// which cannot hold is undone and tried again only after a longer wait (no flicker between two sizes).
#include "engine/render/render_budget.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double kSlow = 30.0;    // over 1.25 frames of 16.7 ms
constexpr double kQuick = 16.7;   // the display's pace
constexpr double kMiddle = 19.5;  // neither: between 1.1 and 1.25 frames

struct BudgetCase {
  std::string name;
  float deviceRatio;
  std::vector<double> windows;    // each window's frames all take this long
  std::vector<float> ratioAfter;  // the world's ratio after each window
};

TEST(RenderBudgetTest, WindowsMoveTheRatioBetweenTheCapAndTheFloor) {
  const std::vector<BudgetCase> cases = {
      {"at 3x slow frames step down to the floor and stay there",
       3.0f,
       {kSlow, kSlow, kSlow, kSlow, kSlow, kSlow},
       {1.6f, 1.28f, 1.024f, 1.0f, 1.0f, 1.0f}},
      {"at 3x frames that keep the pace stay at the cap",
       3.0f,
       {kQuick, kQuick, kQuick, kQuick},
       {2, 2, 2, 2}},
      {"at 1x the cap is the floor: nothing moves",
       1.0f,
       {kSlow, kSlow, kQuick, kQuick, kQuick},
       {1, 1, 1, 1, 1}},
      {"below 1x the device's own ratio is both",
       0.75f,
       {kSlow, kQuick, kQuick, kQuick},
       {0.75f, 0.75f, 0.75f, 0.75f}},
      {"at 1.5x the cap is the device's ratio",
       1.5f,
       {kQuick, kSlow, kSlow, kSlow},
       {1.5f, 1.2f, 1.0f, 1.0f}},
      {"three quick windows in a row rise one step",
       3.0f,
       {kSlow, kSlow, kQuick, kQuick, kQuick, kQuick, kQuick, kQuick},
       {1.6f, 1.28f, 1.28f, 1.28f, 1.6f, 1.6f, 1.6f, 2.0f}},
      {"a middling window holds the level and starts the count again",
       3.0f,
       {kSlow, kQuick, kQuick, kMiddle, kQuick, kQuick, kQuick},
       {1.6f, 1.6f, 1.6f, 1.6f, 1.6f, 1.6f, 2.0f}},
      {"a rise that cannot hold is undone and the next waits twice as long",
       3.0f,
       {kSlow, kQuick, kQuick, kQuick, kSlow, kQuick, kQuick, kQuick, kQuick, kQuick, kQuick},
       {1.6f, 1.6f, 1.6f, 2.0f, 1.6f, 1.6f, 1.6f, 1.6f, 1.6f, 1.6f, 2.0f}},
      {"not a number for a ratio counts as 1",
       std::numeric_limits<float>::quiet_NaN(),
       {kSlow, kQuick},
       {1, 1}},
  };
  RenderBudgetSettings settings;
  settings.windowFrames = 2;
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    RenderBudget budget(settings, c.deviceRatio);
    float ratio = budget.WorldRatio();
    ASSERT_EQ(c.windows.size(), c.ratioAfter.size());
    for (size_t i = 0; i < c.windows.size(); ++i) {
      EXPECT_FALSE(budget.FrameTook(c.windows[i])) << "window " << i << " ended after one frame";
      bool changed = budget.FrameTook(c.windows[i]);
      EXPECT_NEAR(budget.WorldRatio(), c.ratioAfter[i], 1e-4f) << "after window " << i;
      EXPECT_EQ(changed, budget.WorldRatio() != ratio) << "after window " << i;
      ratio = budget.WorldRatio();
      EXPECT_LE(budget.WorldScale(), 1.0f + 1e-6f);
      EXPECT_NEAR(budget.WorldScale() * budget.DeviceRatio(), ratio, 1e-4f);
    }
  }
}

TEST(RenderBudgetTest, StallsAndNonsenseFramesSayNothing) {
  RenderBudgetSettings settings;
  settings.windowFrames = 2;
  RenderBudget budget(settings, 3.0f);
  // A tab coming back after a minute, a clock going backwards, not a number: none ends a window.
  for (double ms : {60000.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(budget.FrameTook(ms)) << ms;
  }
  EXPECT_FALSE(budget.FrameTook(kSlow));
  EXPECT_TRUE(budget.FrameTook(kSlow));
  EXPECT_NEAR(budget.WorldRatio(), 1.6f, 1e-4f);
  // A window's frames are averaged: a quick and a slow one make a middling window.
  EXPECT_FALSE(budget.FrameTook(10.0));
  EXPECT_FALSE(budget.FrameTook(29.0));
  EXPECT_NEAR(budget.WorldRatio(), 1.6f, 1e-4f);
  // Another screen starts again at its cap.
  budget.SetDeviceRatio(2.5f);
  EXPECT_NEAR(budget.WorldRatio(), 2.0f, 1e-4f);
  EXPECT_EQ(budget.Level(), 0);
}

}  // namespace
}  // namespace engine
