// Tells when files change on disk, for live reload (--watch).
//
// On Linux it listens with inotify to the folders that hold the files, for a file closed after writing or
// one renamed into place, so an editor that saves by writing a new file and renaming it over the old one is
// seen as well as one that writes in place, and a save is seen once it is complete. Where inotify cannot be
// had, it compares the files' modification times and sizes, at most every quarter of a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace app {

class FileWatcher {
 public:
  enum class Mode { Inotify, Poll };
  // Mode::Inotify falls back to polling where inotify cannot be had.
  explicit FileWatcher(const std::vector<std::filesystem::path>& files, Mode mode = Mode::Inotify);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // The files that changed since the last call, as indices into the list given (each once, however often
  // it was saved); never waits.
  std::vector<size_t> Changed();
  bool UsesInotify() const { return inotify_ >= 0; }

  static constexpr std::chrono::milliseconds kPollInterval{250};

 private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool exists = false;
  };
  static Stamp StampOf(const std::filesystem::path& file);
  std::vector<size_t> ChangedByInotify();
  std::vector<size_t> ChangedByPolling();

  std::vector<std::filesystem::path> files_;
  std::vector<Stamp> stamps_;
  int inotify_ = -1;
  std::vector<int> watches_;  // one per watched folder, parallel to folders_
  std::vector<std::filesystem::path> folders_;
  std::chrono::steady_clock::time_point lastPoll_{};
};

}  // namespace app
