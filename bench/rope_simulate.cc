// The rope's step: Rope::Simulate on a 40-point jewel with 10 constraint passes, hung by both ends under a
// few levels of parents as in the game, beside the same arithmetic in a plain loop over arrays of positions.
// The difference is what the rope pays for living on nodes: reading and writing each point's world pose
// once a step, and stretching its link.
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/stations/jewellery/rope.h"

namespace {

constexpr int kPoints = 40;
constexpr int kIterations = 10;
constexpr float kSpacing = 0.02f;
constexpr float kGravity = 9.81f;
constexpr float kDt = 1.0f / 60.0f;

float RestX(int i) {
  return -0.5f * kSpacing * static_cast<float>(kPoints - 1) + kSpacing * static_cast<float>(i);
}

glm::vec3 EndHook() {
  return {0.6f * RestX(kPoints - 1), 1.2f, 0.0f};
}

void BM_RopeSimulate40Points(benchmark::State& state) {
  engine::World world;
  engine::Node* holder = world.CreateNode("Girl");
  holder->SetPosition({0.0f, 0.12f, 0.14f});
  holder = world.CreateNode("Body", holder);
  holder = world.CreateNode("TornGarment", holder);
  engine::Node* root = world.CreateNode("Jewel", holder);
  for (int i = 0; i < kPoints; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'P');
    engine::Node* point = world.CreateNode(name, root);
    point->SetPosition({RestX(i), 1.2f, 0.0f});
    if (i > 0) world.CreateNode("Link", point)->SetLocalScale({1.0f, kSpacing, 1.0f});
    point->AddComponent<game::RopePoint>();
  }
  auto* rope = root->AddComponent<game::Rope>();
  rope->gravity = kGravity;
  rope->iterations = kIterations;
  world.Frame(kDt);  // gathers the points and measures the sticks
  rope->GetStud();
  // Both ends hung, closer than the rope is long, as on two hooks.
  rope->GetStud()->GetNode()->SetPosition(EndHook());
  for (auto _ : state) {
    rope->Simulate(kDt);
  }
  benchmark::DoNotOptimize(rope->ropePoints[kPoints / 2]->GetNode()->Position());
  if (state.iterations() > 10 && !(rope->ropePoints[kPoints / 2]->GetNode()->Position().y < 1.2f)) {
    state.SkipWithError("the rope did not sag");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_RopeSimulate40Points);

// The same step on plain arrays: integration with the carry cap and the plane, link stretch, the constraint
// passes, then the orientations.
void BM_PlainLoopRopeArithmetic(benchmark::State& state) {
  std::vector<glm::vec3> position(kPoints), previous(kPoints), linkScale(kPoints, glm::vec3(1.0f));
  std::vector<glm::quat> rotation(kPoints);
  std::vector<float> length(kPoints - 1);
  std::vector<char> locked(kPoints, 0);
  for (size_t i = 0; i < position.size(); ++i) {
    position[i] = previous[i] = glm::vec3(RestX(static_cast<int>(i)), 1.2f, 0.0f);
  }
  for (size_t s = 0; s < length.size(); ++s) length[s] = glm::distance(position[s + 1], position[s]);
  locked.front() = locked.back() = 1;
  position.back() = EndHook();
  const float maxCarry = game::Rope::kMaxCarry;
  for (auto _ : state) {
    float dt = kDt;
    benchmark::DoNotOptimize(&dt);  // through memory: the value form let the compiler drop the fall
    const glm::vec3 fall = glm::vec3(0.0f, -1.0f, 0.0f) * kGravity * dt * dt;
    for (size_t i = 0; i < position.size(); ++i) {
      if (locked[i]) continue;
      glm::vec3 p0 = position[i];
      glm::vec3 v = p0 - previous[i];
      if (glm::dot(v, v) > maxCarry * maxCarry) v = glm::normalize(v) * maxCarry;
      glm::vec3 p = p0 + v + fall;
      p.z = 0.0f;
      position[i] = p;
      previous[i] = p0;
      if (i >= 1) linkScale[i].y = kSpacing * (glm::distance(p, position[i - 1]) / length[0]);
    }
    for (int pass = 0; pass < kIterations; ++pass) {
      for (size_t s = 0; s + 1 < position.size(); ++s) {
        glm::vec3 a = position[s], b = position[s + 1];
        glm::vec3 centre = (a + b) * 0.5f;
        float gap = glm::distance(a, b);
        glm::vec3 d = gap > 0.00001f ? (a - b) / gap : glm::vec3(0.0f);
        if (!locked[s]) position[s] = centre + d * length[s] * 0.5f;
        if (!locked[s + 1]) position[s + 1] = centre - d * length[s] * 0.5f;
      }
    }
    for (size_t k = 1; k < position.size(); ++k) {
      glm::vec3 d = position[k] - position[k - 1];
      float gap = glm::length(d);
      rotation[k] = engine::LookRotation(gap > 0.00001f ? d / gap : glm::vec3(0.0f));
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(position[kPoints / 2]);
  if (state.iterations() > 10 && !(position[kPoints / 2].y < 1.2f))
    state.SkipWithError("the rope did not sag");
  benchmark::DoNotOptimize(rotation[kPoints / 2]);
  benchmark::DoNotOptimize(linkScale[kPoints / 2]);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainLoopRopeArithmetic);

}  // namespace

BENCHMARK_MAIN();
