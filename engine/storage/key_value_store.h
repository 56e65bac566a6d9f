// The player's saved integers (which level to play next, and the like), kept in one small JSON file in the
// user's data directory.
//
// Every write goes to disk at once and replaces the whole file atomically, so a crash or a power cut leaves
// either the old or the new file, never half of one. Setting values the file already holds writes nothing;
// values set "later" wait in memory for the next write. A file we cannot read is reported once and treated as
// empty; before our first write replaces it, it is moved aside as "<file>.broken" so nothing the player had
// is ever thrown away. A write that fails (read-only disk) is reported and the value stays in memory for the
// rest of the run.
//
// Limits: at most kMaxKeys keys (the game keeps a few dozen; a new key past the limit is refused with one
// error in the log and not kept), and a file of at most 4 MB (engine/json/text_file.h); a file past either
// is unreadable like any other. A save writes the keys in one pass, in time linear in their number.
//
// Main thread only. Each store reads the file once, when it is constructed; two stores on one file do not see
// each other's later writes.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  static constexpr size_t kMaxKeys = 10'000;

  // Reads `file` now; a missing file is an empty store. The directory is created on the first write.
  // An empty path keeps the values in memory only (worlds in tests, runs that must not touch the player's
  // file).
  explicit KeyValueStore(std::filesystem::path file);
  // Writes what was set later and not written yet.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Stores the value and writes the file through at once (unless it holds the value already).
  void SetInt(std::string_view key, int value);
  // Stores every value and writes the file through once: a crash leaves all of them saved or none (a
  // payment and what it pays for, say). A key named twice takes its later value.
  void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  // Stores the value in memory; it reaches the file with the next write (any Set, DeleteKey or Flush) or
  // when the store goes. For values not worth a write of their own (a hint seen): a kill before then loses
  // only them, and the file is still the old one or a new whole one.
  void SetIntLater(std::string_view key, int value);
  // Writes the file when values set later are not in it yet.
  void Flush();
  bool HasKey(std::string_view key) const;
  // Removes the key and writes the file through; nothing happens for a key that is not there.
  void DeleteKey(std::string_view key);
  // Every key and value, for state dumps.
  std::map<std::string, int, std::less<>> All() const { return values_; }

  const std::filesystem::path& File() const { return file_; }
  // Called after each write has replaced the file, for a platform whose files live in memory until it
  // persists them (the browser's).
  void SetAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

  // $XDG_DATA_HOME/snipstitch when XDG_DATA_HOME is set and absolute, else $HOME/.local/share/snipstitch.
  static std::filesystem::path DefaultDirectory();
  // DefaultDirectory() / kFileName: where the game keeps its store.
  static std::filesystem::path DefaultFile() { return DefaultDirectory() / kFileName; }

 private:
  void Load();
  void Save();
  // Sets the value in memory; false when it was there already.
  bool Store(std::string_view key, int value);
  // Moves an unreadable file out of the way before it is replaced; false when it could not be kept.
  bool KeepBrokenFile(std::string& error);

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> values_;
  // The file on disk could not be read and has not been moved aside yet.
  bool fileBroken_ = false;
  // A new key was refused for the limit (logged once a run).
  bool keysFull_ = false;
  // The last write failed; further failures stay quiet until one succeeds, so a read-only disk logs one
  // error.
  bool writeFailing_ = false;
  // Values set later are not in the file yet.
  bool unsaved_ = false;
  std::function<void()> afterWrite_;
};

}  // namespace engine
