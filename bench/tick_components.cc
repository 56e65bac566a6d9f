// Ticking: one World::Frame over 10,000 components that each move a point a step, beside a plain loop over an
// array doing the same arithmetic. The difference is what the engine charges per component per frame: the
// walk of the tick list, its activity flags and one virtual call, against the cache-friendly best case.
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

constexpr int kCount = 10000;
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

class Drifter final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BenchDrifter";
  Drift drift;

 private:
  void OnTick(float dt) override { Step(drift, dt); }
};

void BM_WorldFrameTicking10kComponents(benchmark::State& state) {
  engine::World world;
  std::vector<Drifter*> drifters;
  for (int i = 0; i < kCount; ++i) drifters.push_back(world.CreateNode("Drifter")->AddComponent<Drifter>());
  world.Frame(kDt);  // the first frame starts them; every later frame only ticks
  for (auto _ : state) {
    world.Frame(kDt);
  }
  benchmark::DoNotOptimize(drifters.back()->drift.position);
  if (drifters.front()->drift.position.x <= 0.0f) state.SkipWithError("the components did not tick");
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WorldFrameTicking10kComponents);

void BM_PlainLoopOver10kItems(benchmark::State& state) {
  std::vector<Drift> drifts(kCount);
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
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainLoopOver10kItems);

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
