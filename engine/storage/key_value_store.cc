// The saved-integer store: reading and checking the JSON file, and replacing it safely on every write.
#include "engine/storage/key_value_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include "engine/json/json_text.h"
#include "engine/json/text_file.h"
#include "engine/log/log.h"

namespace engine {
namespace fs = std::filesystem;
using json = Json;

namespace {

std::string ErrnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

constexpr std::string_view kTempMark = ".tmp.";

// "<file>.tmp.<pid>.<n>": every write has a name of its own, so two copies of the game on one data directory
// (or two stores in one process) never write into each other's temporary file. The process id lets a later
// start tell a leftover of a dead process from a write in progress.
std::string TempPathFor(const fs::path& file) {
  static unsigned long writes = 0;
  return file.string() + std::string(kTempMark) + std::to_string(::getpid()) + "." + std::to_string(++writes);
}

// Writes `contents` to a temporary file beside `file`, flushes it to the disk, renames it over `file` and
// flushes the directory, so after a crash the file is either the old one or the new one. Every POSIX call of
// the write path lives here, so a platform without them has one function to replace.
bool ReplaceFileAtomically(const fs::path& file, std::string_view contents, std::string& error) {
  const std::string tmp = TempPathFor(file);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + tmp + ": " + ErrnoText();
    return false;
  }
  const auto fail = [&](const std::string& what) {
    error = what + " " + tmp + ": " + ErrnoText();
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    error = "cannot close " + tmp + ": " + ErrnoText();
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    error = "cannot rename " + tmp + " over " + file.string() + ": " + ErrnoText();
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename is only durable once the directory is flushed. Some file systems refuse fsync on a directory;
  // the new file is in place by then, so that is not worth failing the write over.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// "<file>.broken", or "<file>.broken.2", ".3", ... when an earlier broken file is already kept there.
fs::path BrokenPathFor(const fs::path& file) {
  const std::string base = file.string() + ".broken";
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(base, ec))) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string candidate = base + "." + std::to_string(n);
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
  return base;
}

std::string Abbreviated(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// The values of a parsed file, or nothing with `problem` saying what is wrong with it.
std::optional<std::map<std::string, int, std::less<>>> ValuesOf(const json& doc, std::string& problem) {
  if (!doc.is_object()) {
    problem = std::string("holds ") + doc.type_name() + " where an object of integers was expected";
    return std::nullopt;
  }
  std::map<std::string, int, std::less<>> values;
  for (const auto& [key, value] : doc.items()) {
    bool fits = false;
    if (value.is_number_unsigned()) {
      fits = value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    } else if (value.is_number_integer()) {
      const auto number = value.get<int64_t>();
      fits = number >= INT_MIN && number <= INT_MAX;
    }
    if (!fits) {
      problem = "has \"" + key + "\": " + Abbreviated(value) + " where an integer in int range was expected";
      return std::nullopt;
    }
    values.emplace(key, value.get<int>());
  }
  return values;
}

// The values of the file's text, or nothing with `problem` saying what is wrong with it. Every refusal of the
// reader (bad syntax, a number past a double's range, a repeated key, nesting past kMaxJsonDepth) makes the
// file unreadable like any other; nothing in it may stop the game from starting.
std::optional<std::map<std::string, int, std::less<>>> ValuesOfText(const std::string& text,
                                                                    std::string& problem) {
  JsonTextError syntax;
  std::optional<Json> doc = ParseJsonText(text, syntax);
  if (!doc) {
    problem = "cannot be read at " + syntax.place + ": " + syntax.message;
    return std::nullopt;
  }
  std::optional values = ValuesOf(*doc, problem);
  if (values && values->size() > KeyValueStore::kMaxKeys) {
    problem = "holds " + std::to_string(values->size()) + " keys, more than the " +
              std::to_string(KeyValueStore::kMaxKeys) + " the game keeps";
    return std::nullopt;
  }
  return values;
}

// The file's text, as an indented JSON object of the keys in order: built in one pass, so a save costs time
// in proportion to the keys (a JSON object built key by key looks each new key up among the ones before it).
std::string SavedText(const std::map<std::string, int, std::less<>>& values) {
  if (values.empty()) return "{}\n";
  std::string text = "{\n";
  for (const auto& [key, value] : values) {
    if (text.size() > 2) text += ",\n";
    text += "  ";
    text += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    text += ": ";
    text += std::to_string(value);
  }
  text += "\n}\n";
  return text;
}

// Removes the temporary files of writes that never reached their rename: those of processes that are gone,
// and the single "<file>.tmp" older versions wrote. Those of a live process are its writes in progress.
void RemoveStaleTempFiles(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = file.filename().string() + std::string(kTempMark);
  const std::string oldName = file.filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    bool stale = name == oldName;
    if (name.rfind(prefix, 0) == 0) {
      const std::string rest = name.substr(prefix.size());
      char* after = nullptr;
      const long pid = std::strtol(rest.c_str(), &after, 10);
      const bool wellFormed = pid > 0 && after != rest.c_str() && *after == '.';
      stale = !wellFormed || pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    }
    if (!stale) continue;
    // Never the player's data (that is only the file itself), so this needs no word in the log.
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

fs::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  return ec ? fs::path(".") : current;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)) {
  Load();
}

KeyValueStore::~KeyValueStore() {
  try {
    Flush();
  } catch (...) {  // NOLINT(bugprone-empty-catch): what waited stays unsaved, as after a kill
  }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  SetInts({{key, value}});
}

void KeyValueStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  bool changed = false;
  for (const auto& [key, value] : values) changed = Store(key, value) || changed;
  // Values the file already holds need no write (nor does a file that could not be read, whose keys are
  // all new to this store).
  if (changed) Save();
}

void KeyValueStore::SetIntLater(std::string_view key, int value) {
  if (Store(key, value)) unsaved_ = true;
}

void KeyValueStore::Flush() {
  if (unsaved_) Save();
}

bool KeyValueStore::Store(std::string_view key, int value) {
  if (auto it = values_.find(key); it != values_.end()) {
    if (it->second == value) return false;
    it->second = value;
    return true;
  }
  if (values_.size() < kMaxKeys) {
    values_.emplace(std::string(key), value);
    return true;
  }
  if (!std::exchange(keysFull_, true)) {
    Log::Error("saved values: the store holds " + std::to_string(kMaxKeys) +
               " keys, as many as it keeps; not keeping \"" + std::string(key) + "\"");
  }
  return false;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

fs::path KeyValueStore::DefaultDirectory() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored like an unset one.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "snipstitch";
  }
  return HomeDirectory() / ".local" / "share" / "snipstitch";
}

void KeyValueStore::Load() {
  if (file_.empty()) return;
  // A leftover temporary file is a write that never reached its rename; the file itself is what counts.
  RemoveStaleTempFiles(file_);
  std::error_code ec;
  const fs::file_status status = fs::status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;

  std::string problem;
  if (TextFileRead read = ReadTextFile(file_, "the saved values' file", kMaxSavedValuesBytes); !read.text) {
    problem = read.problem;
  } else if (std::optional<std::map<std::string, int, std::less<>>> values =
                 ValuesOfText(*read.text, problem)) {
    values_ = std::move(*values);
    return;
  }
  fileBroken_ = true;
  Log::Warning("saved values: " + file_.string() + ": " + problem +
               "; starting with none, and keeping the file as " + BrokenPathFor(file_).string() +
               " when the game next saves");
}

bool KeyValueStore::KeepBrokenFile(std::string& error) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file_, ec))) {
    fileBroken_ = false;  // Someone removed it meanwhile: nothing left to keep.
    return true;
  }
  const fs::path kept = BrokenPathFor(file_);
  fs::rename(file_, kept, ec);
  if (ec) {
    error = "cannot keep the unreadable file as " + kept.string() + ": " + ec.message();
    return false;
  }
  fileBroken_ = false;
  Log::Info("saved values: kept the unreadable " + file_.string() + " as " + kept.string());
  return true;
}

void KeyValueStore::Save() {
  // Whatever the outcome, what was set later is in this write: a failed one is reported once and the values
  // stay in memory, as for any other.
  unsaved_ = false;
  if (file_.empty()) return;
  std::string error;
  bool saved = false;
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    error = "cannot create the directory " + file_.parent_path().string() + ": " + ec.message();
  } else if (!fileBroken_ || KeepBrokenFile(error)) {
    saved = ReplaceFileAtomically(file_, SavedText(values_), error);
  }
  if (saved) {
    writeFailing_ = false;
    if (afterWrite_) afterWrite_();
  } else if (!writeFailing_) {
    writeFailing_ = true;
    Log::Error("saved values: cannot save " + file_.string() + " (" + error +
               "); the values are kept in memory for this run");
  }
}

}  // namespace engine
