// Instantiating a 20-node template with World::Instantiate: a rig of three arms of five segments and a
// handle, with five components holding node and component references. References inside the template are
// pointed at the copy, the two that point at the scene's ground are kept; creation hooks run inside the call.
//
// Copies are destroyed (and freed by a frame) every kBatch instantiations, outside the timed part.
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

constexpr int kBatch = 256;

class Joint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BenchJoint";
  void Reflect(engine::Visitor& v) override {
    v("target", target);
    v("stiffness", stiffness);
    v("rest", rest);
    v("restRotation", restRotation);
    v("label", label);
  }

  engine::Ref<engine::Node> target;
  float stiffness = 1.0f;
  glm::vec3 rest{0.0f};
  glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::string label;
};

class Rig final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BenchRig";
  void Reflect(engine::Visitor& v) override {
    v("joints", joints);
    v("ground", ground);
    v("reach", reach);
  }

  std::vector<engine::Ref<Joint>> joints;
  engine::Ref<engine::Node> ground;
  float reach = 2.0f;
};

// Rig { Arm x3 { Seg x5 }, Handle }: 20 nodes, 5 components, 8 references (6 inside the template, 2 outside).
std::string RigScene() {
  std::string arms;
  std::string jointRefs;
  for (int arm = 0; arm < 3; ++arm) {
    std::string segs;
    for (int seg = 0; seg < 5; ++seg) {
      segs += std::string(seg ? ", " : "") + R"({"name": "Seg", "position": [0, )" + std::to_string(seg) +
              ", 0]}";
    }
    std::string self = "@Rig/Arm[" + std::to_string(arm) + "]";
    arms += R"({"name": "Arm", "rotation": [0, )" + std::to_string(arm * 120) + R"(, 0],
      "components": [{"type": "BenchJoint", "fields": {"target": ")" +
            self + R"(/Seg[4]", "stiffness": 0.5,
        "rest": [0, 1, 0], "restRotation": [10, 20, 30], "label": "arm"}}],
      "children": [)" +
            segs + "]},\n";
    if (arm) jointRefs += ", ";
    jointRefs += '"';
    jointRefs += self;
    jointRefs += ":BenchJoint\"";
  }
  return R"({
    "templates": [{
      "name": "Rig",
      "components": [{"type": "BenchRig", "fields": {"joints": [)" +
         jointRefs + R"(], "ground": "Ground"}}],
      "children": [)" +
         arms + R"(
        {"name": "Handle", "components": [{"type": "BenchJoint", "fields": {"target": "Ground"}}]}]
    }],
    "nodes": [{"name": "Ground"}, {"name": "Copies"}]
  })";
}

size_t CountNodes(const engine::Node& node) {
  size_t count = 1;
  for (size_t i = 0; i < node.ChildCount(); ++i) count += CountNodes(*node.Child(i));
  return count;
}

// Whether the copy's references were remapped onto it (and the outside ones kept).
bool CopyIsWired(const engine::Node& copy, const engine::Node& ground) {
  const Rig* rig = copy.GetComponent<Rig>();
  if (!rig || rig->joints.size() != 3 || rig->ground.Get() != &ground) return false;
  for (size_t arm = 0; arm < 3; ++arm) {
    const Joint* joint = rig->joints[arm].Get();
    if (!joint || joint->GetNode() != copy.Child(arm) || joint->target.Get() != copy.Child(arm)->Child(4))
      return false;
  }
  const Joint* handle = copy.Child(3)->GetComponent<Joint>();
  return handle && handle->target.Get() == &ground;
}

void BM_Instantiate20NodeTemplate(benchmark::State& state) {
  engine::TypeRegistry::Global().AddComponent<Joint>();
  engine::TypeRegistry::Global().AddComponent<Rig>();
  engine::SceneLoadResult loaded = engine::LoadSceneText(RigScene(), "rig.json");
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  engine::World world;
  world.Adopt(std::move(*loaded.scene), 0, "rig");
  const engine::Node& rig = *world.Find("@Rig");
  engine::Node& ground = *world.Find("Ground");
  engine::Node* copies = world.Find("Copies");
  engine::Node* first = world.Instantiate(rig, copies);
  if (CountNodes(rig) != 20 || CountNodes(*first) != 20 || !CopyIsWired(*first, ground)) {
    state.SkipWithError("the template or its copy is not what this benchmark means to measure");
    return;
  }

  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.Instantiate(rig, copies));
    if (++made == kBatch) {
      state.PauseTiming();
      for (engine::Node* copy : copies->Children()) world.Destroy(copy);
      world.Frame(1.0f / 60.0f);
      made = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 20.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Instantiate20NodeTemplate);

}  // namespace

BENCHMARK_MAIN();
