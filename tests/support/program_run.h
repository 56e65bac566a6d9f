// Runs the real snipstitch program, as a player's shell or CI would, and collects what it said.
//
// Every run gets HOME and XDG_DATA_HOME inside the test's scratch directory, so no test can read or write the
// saved values of whoever runs the tests.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/scratch_dir.h"

namespace app::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not exit normally (a crash, a signal)
  std::string out;
  std::string err;
};

using engine::testing::ReadText;
using engine::testing::ScratchDir;
using engine::testing::WriteText;

// Runs the program with `args` (shell words; Quote() any that may need it). `environment` holds extra
// NAME=VALUE words that come after, and so win over, the scratch HOME and XDG_DATA_HOME.
ProgramRun RunProgram(const ScratchDir& scratch, const std::string& args,
                      const std::string& environment = "");

// A path or value as one shell word.
std::string Quote(const std::string& word);
inline std::string Quote(const std::filesystem::path& path) {
  return Quote(path.string());
}

// A dump file as ordered JSON (the key order is part of the format), or a discarded value when it does not
// parse.
nlohmann::ordered_json ReadDump(const std::filesystem::path& file);

}  // namespace app::testing
