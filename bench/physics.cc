// Physics queries: one ray cast and one sphere overlap against a scene of 50 and of 1,000 colliders (boxes,
// spheres and capsules, turned and scaled, scattered through a 40 m cube), beside a brute-force loop over
// the same shapes already in world space. The engine has no broadphase yet: each query visits every collider
// and works out its world shape from the node, so the two differ by that per-collider cost; a later
// broadphase is judged against both.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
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

void BM_Raycast(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto hit = engine::PhysicsWorld::Raycast(scene.world, kOrigin, kDirection, kReach);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Raycast)->Arg(50)->Arg(1000);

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
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastBruteForce)->Arg(50)->Arg(1000);

void BM_OverlapSphere(benchmark::State& state) {
  Scene scene;
  Build(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto found = engine::PhysicsWorld::OverlapSphere(scene.world, kCentre, kRadius);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OverlapSphere)->Arg(50)->Arg(1000);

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
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OverlapSphereBruteForce)->Arg(50)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
