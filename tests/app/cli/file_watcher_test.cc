// The file watcher behind --watch, with inotify and by polling: a save in place and a save by renaming a new
// file over the old one are each seen once, however many writes they took; other files of the folder are not.
#include "app/file_watcher.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using engine::testing::ScratchDir;
using engine::testing::WriteText;

class FileWatcherTest : public ::testing::TestWithParam<FileWatcher::Mode> {
 protected:
  // What the watcher has seen once a poll is due.
  std::vector<size_t> Seen(FileWatcher& watcher) {
    if (GetParam() == FileWatcher::Mode::Poll) {
      std::this_thread::sleep_for(FileWatcher::kPollInterval + std::chrono::milliseconds(50));
    }
    return watcher.Changed();
  }
};

TEST_P(FileWatcherTest, SavesInPlaceAndByRenameAreSeenOnceAndOtherFilesAreNot) {
  ScratchDir scratch;
  auto first = scratch.Write("game.json", "{}");
  auto second = scratch.Write("demo.json", "{}");
  FileWatcher watcher({first, second}, GetParam());
  EXPECT_EQ(GetParam() == FileWatcher::Mode::Inotify, watcher.UsesInotify());
  EXPECT_TRUE(Seen(watcher).empty());

  WriteText(first, R"({"nodes": []})");
  WriteText(first, R"({"nodes": [ ]})");
  EXPECT_EQ(Seen(watcher), std::vector<size_t>{0});
  EXPECT_TRUE(Seen(watcher).empty());

  auto fresh = scratch.Write("demo.json.tmp", R"({"assets": []})");
  std::filesystem::rename(fresh, second);
  EXPECT_EQ(Seen(watcher), std::vector<size_t>{1});

  scratch.Write("notes.txt", "not watched");
  EXPECT_TRUE(Seen(watcher).empty());
}

INSTANTIATE_TEST_SUITE_P(BothWays, FileWatcherTest,
                         ::testing::Values(FileWatcher::Mode::Inotify, FileWatcher::Mode::Poll),
                         [](const auto& test) {
                           return test.param == FileWatcher::Mode::Inotify ? "Inotify" : "Poll";
                         });

}  // namespace
}  // namespace app
