// Reading a whole file the game was given from outside (a scene, the scene list, an input script, the saved
// values): only a regular file, and only up to a limit of bytes stated for each kind below.
//
// A FIFO, a device (/dev/zero, a terminal), a directory or a socket is refused before a byte is read, so
// nothing can block the reader (a FIFO's open waits for a writer) or feed it for ever (/dev/zero never ends):
// the file is opened without waiting and asked what it is through the open descriptor, so it cannot be
// swapped between the question and the read. A file past its kind's limit is refused the same way, and so
// is one that grows past it while it is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The most a file of each kind may hold. The shipped game scene is about 0.25 MB, its scene list and the
// saved values well under 1 KB, a long recorded input script about 100 KB.
inline constexpr size_t kMaxSceneFileBytes = 32u << 20;    // 32 MB
inline constexpr size_t kMaxSceneListBytes = 64u << 10;    // 64 KB
inline constexpr size_t kMaxInputScriptBytes = 16u << 20;  // 16 MB
inline constexpr size_t kMaxSavedValuesBytes = 4u << 20;   // 4 MB

// "32 MB", "64 KB", "17 bytes": a limit as a message says it (whole megabytes or kilobytes, else bytes).
std::string ByteCountText(size_t bytes);

struct TextFileRead {
  std::optional<std::string> text;
  // Why there is no text: "cannot open it", "it is not a regular file but a FIFO", "it is larger than the
  // 32 MB a scene file may hold, found 314572800 bytes", "cannot read it: Input/output error".
  std::string problem;
};

// What a file is on disk now, to tell whether it changed: its device, inode, size and change times, or the
// error asking for them gave (a missing file, a symlink loop). Equal stamps: the same file, unchanged.
struct FileStamp {
  int error = 0;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& file);

// Reads `file` whole. `kind` names it in the problem ("a scene file"); `limit` is its kind's limit.
TextFileRead ReadTextFile(const std::filesystem::path& file, std::string_view kind, size_t limit);

}  // namespace engine
