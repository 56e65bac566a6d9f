// The tufting station's tufts, headless: what making one costs as they pile up, and what a frame costs with
// thousands of them, against the plain way of a node per tuft.
//   - BM_SpawnTufts/existing: Tufting::SpawnThread making 100 tufts when `existing` are there already (the
//     station playing tests/fixtures/game/tufting_scene.json): the cost per tuft should not grow with them;
//   - BM_InstantiateTuftNodes/existing: the same 100 made as nodes, a copy of the tuft template each,
//     re-parented under the container with a material of its own (what a tuft would be without instancing);
//   - BM_FrameWithTufts/existing/nodes: one World::Frame with that many tufts, as instances or as nodes: the
//     frame walks every node's renderer, but not the instances.
#include "game/stations/tufting/tufting.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/playback/input_script.h"
#include "engine/render/mesh_renderer.h"
#include "game/register_types.h"

namespace {

namespace fs = std::filesystem;
using game::Tufting;

constexpr int kBatch = 100;
// The fixture's script holds the finger down on the first region from frame 150.
constexpr int kPlaying = 160;

// The fixture scene played to where the gun tufts, its tufts then cleared.
struct TuftingWorld {
  engine::World world;
  std::optional<engine::InputScript> script;
  bool ok = false;

  TuftingWorld() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    const fs::path fixtures = fs::path(SNIP_FIXTURES_DIR) / "game";
    world.SetSceneList({{"game", fixtures / "tufting_scene.json"}});
    if (!world.LoadSceneNow(0)) return;
    std::string error;
    script = engine::InputScript::Load((fixtures / "tufting_scenario.txt").string(), error);
    if (!script) return;
    world.SetInputSource(&*script);
    for (int frame = 0; frame < kPlaying; ++frame) world.Frame(1.0f / 60.0f);
    ok = Tufting::Of(world) && Tufting::Of(world)->Tufts() && Tufting::Of(world)->SelTuftCol();
    if (ok) Tufting::Of(world)->Tufts()->Clear();
  }
};

void Refill(engine::World& world, int existing) {
  Tufting& station = *Tufting::Of(world);
  station.Tufts()->Clear();
  for (int i = 0; i < existing; ++i) station.SpawnThread();
}

void BM_SpawnTufts(benchmark::State& state) {
  TuftingWorld tufting;
  if (!tufting.ok) {
    state.SkipWithError("the tufting fixture did not reach play");
    return;
  }
  const int existing = static_cast<int>(state.range(0));
  Tufting& station = *Tufting::Of(tufting.world);
  for (auto _ : state) {
    state.PauseTiming();
    Refill(tufting.world, existing);
    state.ResumeTiming();
    for (int i = 0; i < kBatch; ++i) station.SpawnThread();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SpawnTufts)->ArgName("existing")->Arg(0)->Arg(1000)->Arg(2500)->Arg(4900)->Iterations(300);

// A tuft as a node: a copy of the template under the container, coloured through its own material.
void SpawnTuftNode(engine::World& world, engine::Node& container) {
  Tufting& station = *Tufting::Of(world);
  engine::Node* tuft =
      world.Instantiate(*station.threadObj, station.SewPos(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  tuft->SetParent(&container, true);
  tuft->Child(0)->GetComponent<engine::MeshRenderer>()->OwnMaterial().SetMainColor(station.SelTuftCol()->col);
}

void BM_InstantiateTuftNodes(benchmark::State& state) {
  TuftingWorld tufting;
  if (!tufting.ok) {
    state.SkipWithError("the tufting fixture did not reach play");
    return;
  }
  const int existing = static_cast<int>(state.range(0));
  engine::Node* container = tufting.world.CreateNode("TuftNodes");
  for (int i = 0; i < existing; ++i) SpawnTuftNode(tufting.world, *container);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) SpawnTuftNode(tufting.world, *container);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_InstantiateTuftNodes)->ArgName("existing")->Arg(0)->Arg(5000)->Iterations(20);

void BM_FrameWithTufts(benchmark::State& state) {
  TuftingWorld tufting;
  if (!tufting.ok) {
    state.SkipWithError("the tufting fixture did not reach play");
    return;
  }
  const int existing = static_cast<int>(state.range(0));
  if (state.range(1) != 0) {
    engine::Node* container = tufting.world.CreateNode("TuftNodes");
    for (int i = 0; i < existing; ++i) SpawnTuftNode(tufting.world, *container);
  } else {
    Refill(tufting.world, existing);
  }
  // The finger stays down: each frame tufts one more, as in play.
  for (auto _ : state) tufting.world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithTufts)
    ->ArgNames({"existing", "nodes"})
    ->Args({0, 0})
    ->Args({5000, 0})
    ->Args({0, 1})
    ->Args({5000, 1})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
