// Ticking: one World::Frame over 10,000 components that each move a point a step, beside a plain loop over an
// array doing the same arithmetic. The difference is what the engine charges per component per frame: the
// walk of the tick list, its activity flags and one virtual call, against the cache-friendly best case.
// Three cases: 10,000 components of one type (whose tick list and components fit in L2), 10,000 of four
// types created in turn (four OnTick functions, mixed down the list), and 100,000 of one type (beyond L2),
// each beside the plain loop over as many items.
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <sys/personality.h>
#include <unistd.h>
#endif

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A point that falls and drifts with a little drag: the per-item work of both loops. Every component of the
// velocity settles at a steady value (about (0.8, -16, 0)) rather than decaying towards zero, where the
// arithmetic would turn denormal after a few thousand steps and slow one loop down by the hundreds.
struct alignas(16) Drift {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{1.0f, 2.0f, 0.0f};
};

inline void Step(Drift& drift, float dt) {
  drift.velocity += glm::vec3(0.5f, -9.81f, 0.0f) * dt;
  drift.velocity *= 0.99f;
  drift.position += drift.velocity * dt;
}

class DrifterBase : public engine::Component {
 public:
  Drift drift;
};

// Four types of the same component, each its own OnTick.
template <int kKind>
class Drifter final : public DrifterBase {
 public:
  static constexpr std::string_view kTypeName = kKind == 0   ? "BenchDrifter"
                                                : kKind == 1 ? "BenchDrifter1"
                                                : kKind == 2 ? "BenchDrifter2"
                                                             : "BenchDrifter3";

 private:
  void OnTick(float dt) override { Step(drift, dt); }
};

DrifterBase* AddDrifter(engine::World& world, int kind) {
  engine::Node& node = *world.CreateNode("Drifter");
  switch (kind) {
    case 0:
      return node.AddComponent<Drifter<0>>();
    case 1:
      return node.AddComponent<Drifter<1>>();
    case 2:
      return node.AddComponent<Drifter<2>>();
    default:
      return node.AddComponent<Drifter<3>>();
  }
}

void BM_WorldFrameTicking(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int types = static_cast<int>(state.range(1));
  engine::World world;
  std::vector<DrifterBase*> drifters;
  for (int i = 0; i < count; ++i) drifters.push_back(AddDrifter(world, i % types));
  world.Frame(kDt);  // the first frame starts them; every later frame only ticks
  for (auto _ : state) {
    world.Frame(kDt);
  }
  benchmark::DoNotOptimize(drifters.back()->drift.position);
  if (drifters.front()->drift.position.x <= 0.0f) state.SkipWithError("the components did not tick");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WorldFrameTicking)
    ->ArgNames({"components", "types"})
    ->Args({10000, 1})
    ->Args({10000, 4})
    ->Args({100000, 1});

void BM_PlainLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Drift> drifts(static_cast<size_t>(count));
  for (auto _ : state) {
    float given = kDt;
    benchmark::DoNotOptimize(given);  // a run-time step, as the world hands the components
    // A copy whose address never escapes, so it stays in a register: the stores to the drifts could
    // otherwise alias `given` and reload it every step (the world's dt is a by-value argument too).
    const float dt = given;
    for (Drift& drift : drifts) Step(drift, dt);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(drifts.back().position);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainLoop)->ArgName("items")->Arg(10000)->Arg(100000);

// The plain loop runs at one of two speeds from one process to the next, about 10 or about 40 µs, and which
// follows where address randomisation puts the program: without it every run is the fast one (25 runs of 25,
// against 7 slow runs of 25 with it; the data's alignment is not it). So the program runs itself again with
// randomisation off, and the ratio is of two steady figures.
void RunWithoutAddressRandomisation(char** argv) {
#if defined(__linux__)
  const int current = personality(0xffffffff);
  if (current == -1 || (current & ADDR_NO_RANDOMIZE) != 0) return;
  if (personality(static_cast<unsigned long>(current) | ADDR_NO_RANDOMIZE) == -1) return;
  execv("/proc/self/exe", argv);  // returns only if it failed: then run as we are
#else
  (void)argv;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  RunWithoutAddressRandomisation(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
