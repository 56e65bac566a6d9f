// What a live reload (--watch) costs: the shipped game scene read from its file and put in place of the one
// playing (LoadSceneFile, then World::Adopt, whose creation hooks run), and, for a file that is refused, the
// read alone with every error listed on its line (one bad colour near the top, so the rest is read too); and
// the game scene's text read as JSON, the quick way and through the library's parser alone.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/json/json_text.h"
#include "engine/log/log.h"
#include "game/register_types.h"

namespace {

std::filesystem::path GameScene() {
  return std::filesystem::path(SNIP_CONTENT_DIR) / "scenes" / "game.json";
}

void Register() {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::Log::SetEcho(false);
}

void BM_ReloadGameScene(benchmark::State& state) {
  Register();
  engine::World world;
  world.SetSceneList({{"game", GameScene()}});
  if (!world.LoadSceneNow(0)) state.SkipWithError("the game scene does not load");
  for (auto _ : state) {
    engine::SceneLoadResult result = engine::LoadSceneFile(GameScene());
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    world.Adopt(std::move(*result.scene), 0, "game");
    engine::Log::Clear();
  }
}
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond);

void BM_RefuseABrokenGameScene(benchmark::State& state) {
  Register();
  std::ifstream in(GameScene());
  std::stringstream text;
  text << in.rdbuf();
  std::string broken = text.str();
  broken.replace(broken.find("\"#ffc9de\""), 9, "\"pink\"");
  for (auto _ : state) {
    engine::SceneLoadResult result = engine::LoadSceneText(broken, "game.json");
    if (result.ok() || result.problems.empty()) state.SkipWithError("the broken scene loaded");
    benchmark::DoNotOptimize(result.problems);
  }
}
BENCHMARK(BM_RefuseABrokenGameScene)->Unit(benchmark::kMillisecond);

// Argument: 1 the quick reading (ParseJsonText), 0 the library's parser alone (ParseJsonTextCarefully).
void BM_ParseGameScene(benchmark::State& state) {
  std::ifstream in(GameScene());
  std::stringstream text;
  text << in.rdbuf();
  const std::string scene = text.str();
  for (auto _ : state) {
    engine::JsonTextError error;
    std::optional<engine::Json> document =
        state.range(0) ? engine::ParseJsonText(scene, error) : engine::ParseJsonTextCarefully(scene, error);
    if (!document) state.SkipWithError("the game scene is not JSON");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scene.size()));
}
BENCHMARK(BM_ParseGameScene)->ArgName("quick")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
