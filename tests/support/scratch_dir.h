// Files for tests: a fresh scratch directory per use, and whole-file reads and writes.
#pragma once

#include <filesystem>
#include <string>

namespace engine::testing {

// A fresh directory under the system's temporary one, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `text` to a file of that name here and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;
  // Where runs of the program point HOME and XDG_DATA_HOME unless told otherwise.
  std::filesystem::path Home() const { return path_ / "home"; }
  std::filesystem::path XdgDataHome() const { return path_ / "xdg"; }

 private:
  std::filesystem::path path_;
};

// The whole file, or "" when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
// Writes `text`, creating the directories on the way.
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace engine::testing
