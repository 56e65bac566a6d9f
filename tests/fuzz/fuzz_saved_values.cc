// Fuzz target: the saved-values file as the game finds it at start. Whatever it holds, the store must read
// it (or report it and start empty), answer reads, and save over it, keeping an unreadable file aside.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Directory() {
  static const fs::path dir =
      fs::temp_directory_path() / ("snipstitch_fuzz_prefs_" + std::to_string(::getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetEcho(false);
    std::atexit([] { fs::remove_all(Directory()); });
    return true;
  }();
  (void)ready;
  engine::Log::Clear();
  fs::remove_all(Directory());
  fs::create_directories(Directory());
  const fs::path file = Directory() / engine::KeyValueStore::kFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::KeyValueStore store(file);
  const int level = store.GetInt("LevelNum", -1);
  for (const auto& [key, value] : store.All()) (void)store.GetInt(key, value);
  const int next = level == INT_MAX ? 0 : level + 1;
  store.SetInt("LevelNum", next);
  // What was saved must read back.
  if (engine::KeyValueStore(file).GetInt("LevelNum", -2) != next) std::abort();
  return 0;
}
