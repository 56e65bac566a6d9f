// Fuzz target: a scene file as the program would get it. The loader must refuse it with a message or accept
// it, and an accepted scene must then play three frames (game code included: every type the program knows
// is registered) and dump without a crash or a sanitizer report.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/register_all_types.h"
#include "engine/core/random.h"
#include "engine/core/scene_dump.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The input is written to a file of this process, so a scene that reloads itself reads it again.
const std::filesystem::path& SceneFile() {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("snipstitch_fuzz_scene_" + std::to_string(::getpid()) + ".json");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    app::RegisterAllTypes();
    engine::Log::SetEcho(false);
    std::atexit([] { std::filesystem::remove(SceneFile()); });
    return true;
  }();
  (void)ready;
  {
    std::ofstream out(SceneFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Log::Clear();
  engine::Random::Global().Seed(1);
  engine::World world;  // in-memory saved values: the fuzzer never touches the player's
  world.SetSceneList({{"fuzz", SceneFile()}});
  if (world.LoadSceneNow(0)) {
    for (int frame = 0; frame < 3; ++frame) world.Frame(1.0f / 60.0f);
    const std::string dump = engine::DumpWorld(world);
    (void)dump;
  }
  return 0;
}
