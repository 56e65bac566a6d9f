// The log's levels: every line is kept for dumps and handed to the sink, but only lines at or above the echo
// level reach stderr, so debug lines stay out of a normal run's output.
#include "engine/log/log.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Echo on for the test, as in the program; the shared test main turns it off.
class LogEchoTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(true); }
  void TearDown() override {
    Log::SetEcho(false);
    Log::SetEchoLevel(LogLevel::Info);
  }
};

TEST_F(LogEchoTest, PrintsOnlyLinesAtOrAboveTheEchoLevelAndKeepsThemAll) {
  struct Case {
    LogLevel echoLevel;
    bool debugPrinted;
    bool infoPrinted;
  };
  for (Case c : {Case{LogLevel::Info, false, true}, Case{LogLevel::Debug, true, true},
                 Case{LogLevel::Warning, false, false}}) {
    SCOPED_TRACE(std::string(ToString(c.echoLevel)));
    Log::Clear();
    Log::SetEchoLevel(c.echoLevel);
    ::testing::internal::CaptureStderr();
    Log::Debug("a cache filled");
    Log::Info("a scene loaded");
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("[debug] a cache filled") != std::string::npos, c.debugPrinted) << printed;
    EXPECT_EQ(printed.find("[info] a scene loaded") != std::string::npos, c.infoPrinted) << printed;
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Debug);
  }
}

// A run that logs without end (a fault met at every frame) keeps a bounded log: the latest lines, and one
// line saying how many older ones went.
TEST(LogMemory, KeepsAtMostTheLimitOfLinesTheLatestLast) {
  Log::Clear();
  const size_t written = 3 * Log::kMaxKeptLines + 7;
  for (size_t i = 0; i < written; ++i) Log::Write(LogLevel::Debug, "line " + std::to_string(i));
  EXPECT_LE(Log::Lines().size(), Log::kMaxKeptLines);
  EXPECT_EQ(Log::Lines().back().text, "line " + std::to_string(written - 1));
  EXPECT_TRUE(Log::Lines().front().text.starts_with("log: ")) << Log::Lines().front().text;
  EXPECT_NE(Log::Lines().front().text.find(" earlier lines dropped"), std::string::npos);
  Log::Clear();
}

}  // namespace
}  // namespace engine
