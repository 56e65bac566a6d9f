// Helpers the scene tests share: fixture files, loading them into a world, and comparing JSON documents that
// went through float formatting (a rotation written as Euler degrees and read back is the same rotation, not
// the same bits).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/field_io.h"
#include "engine/core/world.h"

namespace engine::scene_test {

// tests/fixtures/scenes/<name>.
std::filesystem::path FixturePath(const std::string& name);
void WriteText(const std::filesystem::path& file, const std::string& text);

// A fresh directory under the system's temporary one, removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // Writes `text` to a file of that name here and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// Gives the world a scene list of the given files (build index = position) and loads `index` now; false when
// the load was refused.
bool LoadScenes(World& world, std::vector<std::filesystem::path> files, int index = 0);

// Where two documents differ ("/nodes/3/position/1: 1 vs 1.5"), or empty when they agree. Numbers agree
// within `tolerance`; a four-number "rotation" also agrees with the negated quaternion, the same rotation.
std::string JsonDifference(const Json& a, const Json& b, double tolerance = 1e-4);

}  // namespace engine::scene_test
