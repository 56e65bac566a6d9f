// Where the command-line tests keep their scenes, scripts and content folder.
#pragma once

#include <filesystem>

namespace app::testing {

inline std::filesystem::path FixturesDir() {
  return std::filesystem::path(SNIP_FIXTURES_DIR) / "cli";
}

}  // namespace app::testing
