#include "app/headless_run.h"

#include <algorithm>
#include <fstream>
#include <ostream>

#include "app/demo_spinner.h"
#include "engine/core/random.h"
#include "engine/core/scene_dump.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/storage/key_value_store.h"
#include "game/register_types.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::TypeRegistry::Global().AddComponent<DemoSpinner>();
}

namespace {

std::filesystem::path ContentDir(const RunOptions& options) {
  return std::filesystem::path(options.contentDir.empty() ? SNIP_DEFAULT_CONTENT_DIR : options.contentDir);
}

bool WriteDump(engine::World& world, const std::string& file, std::ostream& out, std::ostream& err) {
  std::string dump = engine::DumpWorld(world);
  if (file == "-") {
    out << dump << "\n";
    return true;
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << dump << "\n";
  if (!stream) {
    err << file << ": cannot write the dump\n";
    return false;
  }
  return true;
}

}  // namespace

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  RegisterAllTypes();
  engine::Random::Global().Seed(options.seed ? *options.seed : engine::Random::RandomSeed());

  for (const DumpRequest& dump : options.dumps) {
    if (dump.frame >= options.frames) {
      err << "--dump " << dump.frame << ":" << dump.file << ": the run has only " << options.frames
          << " frames (0 to " << options.frames - 1 << ")\n";
      return 2;
    }
  }

  std::vector<engine::SceneEntry> scenes;
  int buildIndex = 0;
  if (!options.sceneFile.empty()) {
    // A scene from anywhere plays as build index 0, so reloading scene 0 loads it again.
    std::filesystem::path file(options.sceneFile);
    scenes.push_back({file.stem().string(), file});
  } else {
    engine::SceneListResult list = engine::LoadSceneList(ContentDir(options) / "scenes" / "scenes.json");
    if (!list.ok()) {
      err << list.error << "\n";
      return 2;
    }
    scenes = std::move(list.scenes);
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.name == options.scene; });
    if (it == scenes.end()) {
      err << "--scene " << options.scene << ": no scene of that name in the scene list (";
      for (const auto& scene : scenes) err << (&scene == &scenes.front() ? "" : ", ") << scene.name;
      err << ")\n";
      return 2;
    }
    buildIndex = static_cast<int>(it - scenes.begin());
  }

  std::optional<engine::InputScript> script;
  if (!options.inputFile.empty()) {
    std::string error;
    script = engine::InputScript::Load(options.inputFile, error);
    if (!script) {
      err << error << "\n";
      return 2;
    }
  }

  std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::KeyValueStore::DefaultDirectory() : std::filesystem::path(options.dataDir);
  engine::KeyValueStore prefs(dataDir / engine::KeyValueStore::kFileName);

  engine::World world;
  world.SetPrefs(&prefs);
  world.SetScreenSize({options.screenWidth, options.screenHeight});
  world.SetSceneList(std::move(scenes));
  if (script) world.SetInputSource(&*script);
  // A refused scene has been logged (and so printed) by the world; one message is enough.
  if (!world.LoadSceneNow(buildIndex)) return 2;

  for (int64_t frame = 0; frame < options.frames; ++frame) {
    world.Frame(options.dt);
    if (!world.LoadError().empty()) return 2;
    for (const DumpRequest& dump : options.dumps) {
      if (dump.frame == frame && !WriteDump(world, dump.file, out, err)) return 2;
    }
  }
  return 0;
}

}  // namespace app
