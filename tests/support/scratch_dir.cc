/*
 * Ties a uniquely named temporary directory to an object's lifetime, and moves whole files in
 * binary mode so no bytes are translated.
 */
#include "tests/support/scratch_dir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

namespace engine::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "snipstitch_test_XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and pattern then
  // holds the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory from " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error_code overload is used because an exception leaving a destructor would end the
  // program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ScratchDir::Write(const std::string& name, const std::string& text) const {
  fs::path file = path_ / name;
  WriteText(file, text);
  return file;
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

}  // namespace engine::testing
