// Navigation: one NavAgent::Move on a floor of 4 and of 1,600 polygons (a square grid of unit squares, 2 × 2
// or 40 × 40, in one NavArea), the agent walking round the grid's middle and sliding along a wall at times.
// The floor is kept between moves (NavFloor::Current), so a move's cost should not grow with the polygons.
// Beside it, building the floor once (NavFloor::Of), which a move pays only after an area changed.
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/nav/nav_floor.h"

namespace {

void AddGrid(engine::World& world, int side) {
  std::vector<engine::NavPolygon> polygons;
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      float fx = static_cast<float>(x);
      float fz = static_cast<float>(z);
      polygons.push_back({{{fx, 0, fz}, {fx + 1, 0, fz}, {fx + 1, 0, fz + 1}, {fx, 0, fz + 1}}});
    }
  }
  world.CreateNode("Floor")->AddComponent<engine::NavArea>()->SetPolygons(std::move(polygons));
}

void BM_Move(benchmark::State& state) {
  int side = static_cast<int>(state.range(0));
  engine::World world;
  AddGrid(world, side);
  engine::Node& walker = *world.CreateNode("Walker");
  float middle = static_cast<float>(side) * 0.5f;
  walker.SetLocalPosition({middle, 0, middle});
  engine::NavAgent& agent = *walker.AddComponent<engine::NavAgent>();
  agent.radius = 0.3f;
  world.Frame(1.0f / 60.0f);
  // Round a small circle, now and then out against the grid's edge and back (the moves of a walking
  // character: a few centimetres a frame).
  int move = 0;
  for (auto _ : state) {
    float angle = static_cast<float>(move % 64) * (6.2831853f / 64.0f);
    glm::vec3 step(std::cos(angle) * 0.05f, 0, std::sin(angle) * 0.05f);
    if (move % 256 >= 224) step = glm::vec3(move % 512 >= 256 ? 0.2f : -0.2f, 0, 0);
    benchmark::DoNotOptimize(agent.Move(step));
    ++move;
  }
  state.counters["polygons"] = static_cast<double>(side * side);
}
BENCHMARK(BM_Move)->ArgName("side")->Arg(2)->Arg(40);

void BM_BuildFloor(benchmark::State& state) {
  int side = static_cast<int>(state.range(0));
  engine::World world;
  AddGrid(world, side);
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavFloor::Of(world));
  state.counters["polygons"] = static_cast<double>(side * side);
}
BENCHMARK(BM_BuildFloor)->ArgName("side")->Arg(2)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
