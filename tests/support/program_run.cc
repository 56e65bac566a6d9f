#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace app::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "snipstitch_cli_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory from " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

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
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

nlohmann::ordered_json ReadDump(const fs::path& file) {
  return nlohmann::ordered_json::parse(ReadText(file), nullptr, /*allow_exceptions=*/false);
}

}  // namespace app::testing
