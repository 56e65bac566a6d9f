// The program killed (SIGKILL) at random moments while the autoplay bot completes levels: whatever the
// moment, the saved values must read cleanly afterwards and hold the level before the kill or the one after.
//
// SNIP_KILL_TRIALS (default 4) kills from SNIP_KILL_SEED (default 1); scripts/soak kill runs hundreds.
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "tests/app/robustness/soak_settings.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the program headless on the game from level 0 (--level writes it into the saved values first) with the
// bot for 3000 frames: enough to finish the first level (saved after about 1850 frames) and too few to
// finish the next as well (about 3800). It is killed after `killAfter` unless it has ended by then. Returns how
// long it ran.
Clock::duration RunAndKill(const fs::path& dataDir, std::optional<Clock::duration> killAfter) {
  std::vector<std::string> words = {SNIP_BINARY,  "--headless", "--scene",       "game",
                                    "--autoplay", "--frames",   "3000",          "--level",
                                    "0",          "--data-dir", dataDir.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const auto start = Clock::now();
  EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (killAfter) {
    while (Clock::now() - start < *killAfter) {
      if (::waitpid(child, &status, WNOHANG) == child) return Clock::now() - start;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
  }
  ::waitpid(child, &status, 0);
  if (!killAfter) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  return Clock::now() - start;
}

// The stored level as the next start reads it; fails the test when the file does not read cleanly.
int StoredLevel(const fs::path& dataDir) {
  engine::Log::Clear();
  const int level = engine::KeyValueStore(dataDir / "prefs.json").GetInt("LevelNum", 0);
  for (const engine::LogLine& line : engine::Log::Lines()) {
    ADD_FAILURE() << "the saved values after a kill: " << line.text;
  }
  return level;
}

TEST(KillMidSave, TheSavedValuesHoldTheOldOrTheNewLevel) {
  const uint64_t seed = testing::EnvNumber("SNIP_KILL_SEED", 1);
  const uint64_t trials = testing::EnvNumber("SNIP_KILL_TRIALS", 4);
  engine::testing::ScratchDir scratch;
  const fs::path dataDir = scratch.Path() / "data";

  // One whole run says how long a run takes here, and so over what time the kills spread.
  const Clock::duration whole = RunAndKill(dataDir, std::nullopt);
  int level = StoredLevel(dataDir);
  ASSERT_EQ(level, 1) << "a whole run finishes exactly one level";

  std::mt19937_64 random(seed);
  for (uint64_t trial = 0; trial < trials; ++trial) {
    const auto killAfter = std::chrono::duration_cast<Clock::duration>(
        whole * std::uniform_real_distribution<double>(0.0, 1.1)(random));
    SCOPED_TRACE("kill " + std::to_string(trial) + " of seed " + std::to_string(seed) + " after " +
                 std::to_string(std::chrono::duration<double, std::milli>(killAfter).count()) + " ms");
    RunAndKill(dataDir, killAfter);
    // Every run writes level 0, then level 1 once the first level is done: a kill leaves one or the other.
    const int now = StoredLevel(dataDir);
    EXPECT_TRUE(now == 0 || now == 1) << "from " << level << " to " << now;
    EXPECT_FALSE(fs::exists(dataDir / "prefs.json.broken")) << "a kill must never leave a broken file";
    level = now;
  }
}

}  // namespace
}  // namespace app
