// Instantiating a 20-node template with World::Instantiate: a rig of three arms of five segments and a
// handle, with five components holding node and component references. References inside the template are
// pointed at the copy, the two that point at the scene's ground are kept; creation hooks run inside the call.
//
// Copies are destroyed (and freed by a frame) every kBatch instantiations, outside the timed part. The
// counter "allocations" is how many blocks one instantiation asks the heap for (new is counted here), beside
// the template's 20 nodes and 5 components. The baseline: a plain C++ deep copy of the same tree as structs
// (names, poses, children, the components' fields, references by index), per node.
#include <cstdlib>
#include <memory>
#include <new>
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
size_t allocations = 0;  // blocks asked of the heap through new
}  // namespace

// The replacements pair malloc with free, which GCC cannot see through once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  ++allocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop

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

  size_t before = allocations;
  world.Instantiate(rig, copies);
  state.counters["allocations"] = static_cast<double>(allocations - before);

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

// The same tree as plain structs: a node's name, pose, children and components, a component's fields, the
// references as indices into the copy (so the copy needs no remapping), copied with the copy constructor.
struct PlainJoint {
  int target = -1;
  float stiffness = 1.0f;
  glm::vec3 rest{0.0f};
  glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::string label;
};
struct PlainRig {
  std::vector<int> joints;
  int ground = -1;
  float reach = 2.0f;
};
struct PlainNode {
  std::string name;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<std::unique_ptr<PlainNode>> children;
  std::unique_ptr<PlainJoint> joint;
  std::unique_ptr<PlainRig> rig;

  std::unique_ptr<PlainNode> Copy() const {
    auto copy = std::make_unique<PlainNode>();
    copy->name = name;
    copy->position = position;
    copy->rotation = rotation;
    copy->scale = scale;
    if (joint) copy->joint = std::make_unique<PlainJoint>(*joint);
    if (rig) copy->rig = std::make_unique<PlainRig>(*rig);
    copy->children.reserve(children.size());
    for (const auto& child : children) copy->children.push_back(child->Copy());
    return copy;
  }
};

void BM_PlainDeepCopy20Nodes(benchmark::State& state) {
  PlainNode rig;
  rig.name = "Rig";
  rig.rig = std::make_unique<PlainRig>(PlainRig{{1, 7, 13}, 0, 2.0f});
  for (int arm = 0; arm < 3; ++arm) {
    auto node = std::make_unique<PlainNode>();
    node->name = "Arm";
    node->joint = std::make_unique<PlainJoint>(PlainJoint{arm * 6 + 6, 0.5f, {0, 1, 0}, {1, 0, 0, 0}, "arm"});
    for (int seg = 0; seg < 5; ++seg) {
      auto child = std::make_unique<PlainNode>();
      child->name = "Seg";
      child->position = {0.0f, static_cast<float>(seg), 0.0f};
      node->children.push_back(std::move(child));
    }
    rig.children.push_back(std::move(node));
  }
  auto handle = std::make_unique<PlainNode>();
  handle->name = "Handle";
  handle->joint = std::make_unique<PlainJoint>();
  rig.children.push_back(std::move(handle));
  for (auto _ : state) benchmark::DoNotOptimize(rig.Copy());
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 20.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainDeepCopy20Nodes);

}  // namespace

BENCHMARK_MAIN();
