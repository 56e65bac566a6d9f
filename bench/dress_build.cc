// What building the model's dress costs: the shipped game scene's Dress mesh made again from its garment
// recipe (skirt, trim and every cut line's blend shapes), as each level does for the dress it shows, with
// the bytes its blend shapes hold.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/log/log.h"
#include "engine/render/mesh.h"
#include "game/register_types.h"

namespace {

size_t BlendShapeBytes(const engine::Mesh& mesh) {
  size_t bytes = 0;
  for (const engine::BlendShape& shape : mesh.blendShapes) {
    bytes += shape.vertices.capacity() * sizeof(uint32_t) +
             shape.deltaPositions.capacity() * sizeof(glm::vec3) +
             shape.deltaNormals.capacity() * sizeof(glm::vec3);
  }
  return bytes;
}

void BM_BuildGameDress(benchmark::State& state) {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::Log::SetEcho(false);
  engine::World world;
  world.SetSceneList({{"game", std::filesystem::path(SNIP_CONTENT_DIR) / "scenes" / "game.json"}});
  if (!world.LoadSceneNow(0)) state.SkipWithError("the game scene does not load");
  auto dress = std::dynamic_pointer_cast<engine::Mesh>(world.FindAsset("Dress"));
  if (!dress || !dress->recipe) {
    state.SkipWithError("the game scene has no Dress mesh with a recipe");
    return;
  }
  for (auto _ : state) {
    dress->Build();
    benchmark::DoNotOptimize(dress->blendShapes.data());
  }
  state.counters["vertices"] = static_cast<double>(dress->VertexCount());
  state.counters["shapes"] = static_cast<double>(dress->BlendShapeCount());
  state.counters["shape_MiB"] = static_cast<double>(BlendShapeBytes(*dress)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildGameDress)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
