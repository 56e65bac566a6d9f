// Helpers the scene tests share: fixture files, loading them into a world, and comparing JSON documents that
// went through float formatting (a rotation written as Euler degrees and read back is the same rotation, not
// the same bits).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/field_io.h"
#include "engine/core/world.h"
#include "tests/support/scratch_dir.h"

namespace engine::scene_test {

// tests/fixtures/scenes/<name>.
std::filesystem::path FixturePath(const std::string& name);

using engine::testing::ScratchDir;
using engine::testing::WriteText;

// Gives the world a scene list of the given files (build index = position) and loads `index` now; false when
// the load was refused.
bool LoadScenes(World& world, const std::vector<std::filesystem::path>& files, int index = 0);

// Where two documents differ ("/nodes/3/position/1: 1 vs 1.5"), or empty when they agree. Numbers agree
// within `tolerance`; a four-number "rotation" also agrees with the negated quaternion, the same rotation.
std::string JsonDifference(const Json& a, const Json& b, double tolerance = 1e-4);

}  // namespace engine::scene_test
