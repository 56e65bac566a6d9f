// The --stats numbers: frame time is the work of one frame, frames per second count frames over the last half
// second, and the note and the summary read as a player would want them.
#include "app/frame_stats_meter.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(FrameStatsMeter, TimesEachFrameAndCountsFramesOverTheLastHalfSecond) {
  FrameStatsMeter meter;
  // 60 frames a second, each taking 5 ms of work and waiting out the rest for the display.
  for (int i = 0; i < 120; ++i) {
    double start = i / 60.0;
    meter.FrameStarted(start);
    meter.FrameFinished(start + 0.005, {12, 31204});
  }
  EXPECT_NEAR(meter.LastFrameMs(), 5.0, 1e-6);
  EXPECT_NEAR(meter.MeanFrameMs(), 5.0, 1e-6);
  EXPECT_NEAR(meter.FramesPerSecond(), 60.0, 0.5);
  EXPECT_EQ(meter.Note(), "60 fps  5.0 ms\n12 draw calls  31,204 triangles");

  // One slow frame shows in the slowest, and the frame rate follows the recent frames only.
  meter.FrameStarted(2.0);
  meter.FrameFinished(2.1, {40, 1000});
  EXPECT_NEAR(meter.SlowestFrameMs(), 100.0, 1e-6);
  EXPECT_NE(meter.Summary().find("121 frames"), std::string::npos) << meter.Summary();
  EXPECT_NE(meter.Summary().find("at most 40 draw calls (frame 120, copies included) and 31,204 triangles"),
            std::string::npos)
      << meter.Summary();
}

TEST(FrameStatsMeter, BeforeTwoFramesTheRateComesFromTheFrameTime) {
  FrameStatsMeter meter;
  EXPECT_EQ(meter.FramesPerSecond(), 0.0);
  meter.FrameStarted(1.0);
  meter.FrameFinished(1.02, {});
  EXPECT_NEAR(meter.FramesPerSecond(), 50.0, 1e-6);
}

TEST(FrameStatsMeter, WritesThousandsWithCommas) {
  struct Case {
    int64_t value;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{31204, "31,204"},
                 Case{1234567, "1,234,567"}, Case{-4500, "-4,500"}}) {
    EXPECT_EQ(WithThousands(c.value), c.text);
  }
}

}  // namespace
}  // namespace app
