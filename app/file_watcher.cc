/*
 * Tells which files of a fixed list have changed, as indices into that list. On Linux the
 * constructor watches their folders through inotify unless asked to poll; otherwise Changed
 * compares stored stamps of time and size. The value of inotify_ decides between the two, 0 or
 * more meaning inotify.
 */
#include "app/file_watcher.h"

#include <algorithm>
#include <system_error>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace app {

FileWatcher::FileWatcher(const std::vector<std::filesystem::path>& files, Mode mode) {
  for (const std::filesystem::path& file : files) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // ChangedByInotify compares whole paths, so these must have the same form as folder / name.
    files_.push_back(error ? file : absolute.lexically_normal());
  }
  for (const std::filesystem::path& file : files_) stamps_.push_back(StampOf(file));
  if (mode == Mode::Poll) return;
#if defined(__linux__)
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  for (const std::filesystem::path& file : files_) {
    std::filesystem::path folder = file.parent_path();
    if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) continue;
    // The folder is watched, not the file, because a save that renames a new file over the old one
    // would leave a file's watch on the old one. IN_CLOSE_WRITE comes once the writer closes the
    // file.
    int watch = inotify_add_watch(inotify_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    if (watch < 0) {
      // A folder that cannot be watched: fall back to looking at the files.
      close(inotify_);
      inotify_ = -1;
      folders_.clear();
      watches_.clear();
      return;
    }
    // The two lists run in parallel: ChangedByInotify finds an event's folder by the index of its
    // watch.
    folders_.push_back(folder);
    watches_.push_back(watch);
  }
#endif
}

FileWatcher::~FileWatcher() {
#if defined(__linux__)
  if (inotify_ >= 0) close(inotify_);
#endif
}

FileWatcher::Stamp FileWatcher::StampOf(const std::filesystem::path& file) {
  std::error_code error;
  Stamp stamp;
  stamp.time = std::filesystem::last_write_time(file, error);
  if (error) return stamp;
  stamp.size = std::filesystem::file_size(file, error);
  stamp.exists = !error;
  return stamp;
}

std::vector<size_t> FileWatcher::Changed() {
  return inotify_ >= 0 ? ChangedByInotify() : ChangedByPolling();
}

std::vector<size_t> FileWatcher::ChangedByInotify() {
  std::vector<size_t> changed;
#if defined(__linux__)
  alignas(inotify_event) char buffer[4096];
  while (true) {
    ssize_t length = read(inotify_, buffer, sizeof buffer);
    if (length <= 0) break;  // nothing more now (EAGAIN), or the descriptor failed: nothing to report
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in length, so the step includes the name; it is taken before the continue
      // below, or a skipped event would loop for ever.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      auto folder = std::find(watches_.begin(), watches_.end(), event->wd);
      if (folder == watches_.end() || event->len == 0) continue;
      std::filesystem::path file = folders_[static_cast<size_t>(folder - watches_.begin())] / event->name;
      for (size_t i = 0; i < files_.size(); ++i) {
        // Several events for one file in this call give its index once, while a file listed twice
        // gives both indices.
        if (files_[i] == file && std::find(changed.begin(), changed.end(), i) == changed.end()) {
          changed.push_back(i);
        }
      }
    }
  }
#endif
  return changed;
}

std::vector<size_t> FileWatcher::ChangedByPolling() {
  std::vector<size_t> changed;
  auto now = std::chrono::steady_clock::now();
  if (now - lastPoll_ < kPollInterval) return changed;
  lastPoll_ = now;
  // A file caught half written is read again at its next change: the save that finishes it.
  for (size_t i = 0; i < files_.size(); ++i) {
    Stamp stamp = StampOf(files_[i]);
    const Stamp& last = stamps_[i];
    if (stamp.exists != last.exists || stamp.time != last.time || stamp.size != last.size) {
      // Stored even when the file is gone: the loss is not reported, but its return is, even with
      // the same time and size.
      stamps_[i] = stamp;
      if (stamp.exists) changed.push_back(i);
    }
  }
  return changed;
}

}  // namespace app
