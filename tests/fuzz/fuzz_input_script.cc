// Fuzz target: an input script. Parse must refuse it with a message or accept it; an accepted script is then
// fed, frame by frame, to a world with a screen canvas and a button (taps look nodes up by path) up to a few
// frames past its last command.
#include <algorithm>
#include <string>

#include "app/register_all_types.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/playback/input_script.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

constexpr const char* kScene = R"({"nodes": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [{"type": "UiRect", "fields": {"sizeDelta": [200, 100]}},
                                      {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {"isMain": true}}]},
  {"name": "Prop", "position": [1, 2, 0]}
]})";

// Scripts may name frames up to InputScript::kMaxFrame; the world plays only the first few hundred.
constexpr int64_t kMaxFramesPlayed = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    app::RegisterAllTypes();
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)ready;
  engine::Log::Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(text, "fuzz.txt", error);
  if (!script) return 0;

  engine::SceneLoadResult scene = engine::LoadSceneText(kScene, "input_fuzz_scene.json");
  if (!scene.ok()) std::abort();  // the target's own scene must load
  engine::World world;
  world.Adopt(std::move(*scene.scene), 0, "input_fuzz_scene");
  world.SetInputSource(&*script);
  const int64_t last = script->Commands().empty() ? 0 : script->Commands().back().frame;
  for (int64_t frame = 0; frame <= std::min(last + 2, kMaxFramesPlayed); ++frame) world.Frame(1.0f / 60.0f);
  return 0;
}
