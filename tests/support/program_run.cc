/*
 * Builds one shell command line, runs it to completion and gathers the results through two files
 * in the scratch directory, since std::system hands back nothing but a status.
 */
#include "tests/support/program_run.h"

#include <cstdlib>

#include <sys/wait.h>

namespace app::testing {

namespace fs = std::filesystem;

// A single quote cannot stand inside single quotes, so each one closes, escapes and reopens them:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramRun RunProgram(const ScratchDir& scratch, const std::string& args, const std::string& environment) {
  const fs::path out = scratch.Path() / "program.out";
  const fs::path err = scratch.Path() / "program.err";
  std::string command = "env HOME=" + Quote(scratch.Home()) +
                        " XDG_DATA_HOME=" + Quote(scratch.XdgDataHome()) + " " + environment + " " +
                        Quote(std::string(SNIP_BINARY)) + " " + args + " >" + Quote(out) + " 2>" +
                        Quote(err) + " </dev/null";
  int raw = std::system(command.c_str());
  ProgramRun run;
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

nlohmann::ordered_json ReadDump(const fs::path& file) {
  return nlohmann::ordered_json::parse(ReadText(file), nullptr, /*allow_exceptions=*/false);
}

}  // namespace app::testing
