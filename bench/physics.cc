// Physics queries: one ray cast and one sphere overlap against a scene of 100, 1,000 and 10,000 colliders
// (boxes, spheres and capsules, turned and scaled, scattered through the same 40 m cube), beside a
// brute-force loop over the same shapes already in world space. The queries keep each collider's world shape
// and look only at the colliders their bounding volume tree finds near (ColliderSet); "tested" counts the
// shapes a query tested, and "per tested" is its time over that count, against the brute-force loop's time
// per shape. The queries with the tree off (every collider tested, from the kept shapes) show the cost per
// collider alone. The step: 20 falling bodies among the same colliders.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider_set.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape.h"
#include "engine/physics/sphere_collider.h"

namespace {

struct Scene {
  engine::World world;
  std::vector<engine::Shape> shapes;  // the same colliders in world space, for the brute-force loops
};

void Build(Scene& scene, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-20.0f, 20.0f);
  std::uniform_real_distribution<float> turn(0.0f, 360.0f);
  std::uniform_real_distribution<float> extent(0.2f, 1.5f);
  for (int i = 0; i < count; ++i) {
    engine::Node& node = *scene.world.CreateNode("Collider");
    node.SetLocalPosition({place(random), place(random), place(random)});
    node.SetLocalRotation(engine::Euler(turn(random), turn(random), turn(random)));
    node.SetLocalScale({extent(random), extent(random), extent(random)});
    engine::Collider* collider = nullptr;
    switch (i % 3) {
      case 0:
        collider = node.AddComponent<engine::BoxCollider>();
        break;
      case 1:
        collider = node.AddComponent<engine::SphereCollider>();
        break;
      default:
        collider = node.AddComponent<engine::CapsuleCollider>();
        break;
    }
    scene.shapes.push_back(collider->WorldShape());
  }
}

// A ray through the middle of the cube that passes most colliders' neighbourhoods, and a sphere in it.
constexpr glm::vec3 kOrigin{-30.0f, 0.3f, -0.2f};
const glm::vec3 kDirection = glm::normalize(glm::vec3(1.0f, 0.02f, 0.01f));
constexpr float kReach = 100.0f;
constexpr glm::vec3 kCentre{1.0f, 2.0f, -3.0f};
constexpr float kRadius = 3.0f;

// The shapes tested per query, and the query's time per shape tested.
void CountTested(benchmark::State& state, const engine::World& world, uint64_t before) {
  double tested = static_cast<double>(engine::ColliderSet::Of(world)->ShapesTested() - before) /
                  static_cast<double>(state.iterations());
  state.counters["tested"] = tested;
  state.counters["per tested"] =
      benchmark::Counter(tested * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Raycast(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  bool tree = state.range(1) != 0;
  engine::PhysicsWorld::Raycast(scene.world, kOrigin, kDirection, kReach);  // the shapes worked out once
  engine::ColliderSet::Of(scene.world)->SetBroadphase(tree);
  uint64_t before = engine::ColliderSet::Of(scene.world)->ShapesTested();
  for (auto _ : state) {
    auto hit = engine::PhysicsWorld::Raycast(scene.world, kOrigin, kDirection, kReach);
    benchmark::DoNotOptimize(hit);
  }
  CountTested(state, scene.world, before);
}
BENCHMARK(BM_Raycast)->ArgNames({"colliders", "tree"})->ArgsProduct({{100, 1000, 10000}, {1, 0}});

void BM_RaycastBruteForce(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    float best = kReach;
    for (const engine::Shape& shape : scene.shapes) {
      if (auto hit = engine::RayCast(shape, kOrigin, kDirection, best)) best = hit->distance;
    }
    benchmark::DoNotOptimize(best);
  }
  state.counters["per shape"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastBruteForce)->ArgName("colliders")->Arg(100)->Arg(1000)->Arg(10000);

void BM_OverlapSphere(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  engine::PhysicsWorld::OverlapSphere(scene.world, kCentre, kRadius);
  engine::ColliderSet::Of(scene.world)->SetBroadphase(state.range(1) != 0);
  uint64_t before = engine::ColliderSet::Of(scene.world)->ShapesTested();
  for (auto _ : state) {
    auto found = engine::PhysicsWorld::OverlapSphere(scene.world, kCentre, kRadius);
    benchmark::DoNotOptimize(found);
  }
  CountTested(state, scene.world, before);
}
BENCHMARK(BM_OverlapSphere)->ArgNames({"colliders", "tree"})->ArgsProduct({{100, 1000, 10000}, {1, 0}});

void BM_OverlapSphereBruteForce(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  std::vector<const engine::Shape*> found;
  for (auto _ : state) {
    found.clear();
    for (const engine::Shape& shape : scene.shapes) {
      if (engine::SphereOverlaps(shape, kCentre, kRadius)) found.push_back(&shape);
    }
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["per shape"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OverlapSphereBruteForce)->ArgName("colliders")->Arg(100)->Arg(1000)->Arg(10000);

// One fixed step of 20 dynamic spheres falling through the colliders (each starts the step where the last
// left it; every 120 steps they are put back at the top).
void BM_Step(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  std::vector<engine::Node*> bodies;
  for (int i = 0; i < 20; ++i) {
    engine::Node& node = *scene.world.CreateNode("Body");
    node.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    node.AddComponent<engine::RigidBody>();
    bodies.push_back(&node);
  }
  auto reset = [&] {
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->SetPosition(
          {-18.0f + 1.9f * static_cast<float>(i), 22.0f, 0.5f * static_cast<float>(i % 5)});
      bodies[i]->GetComponent<engine::RigidBody>()->velocity = glm::vec3(0.0f);
    }
  };
  reset();
  engine::PhysicsWorld physics;
  int steps = 0;
  for (auto _ : state) {
    physics.Step(scene.world, static_cast<float>(engine::PhysicsWorld::kFixedStep));
    if (++steps == 120) {
      state.PauseTiming();
      reset();
      steps = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Step)->ArgName("colliders")->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
