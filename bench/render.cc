// Rendering on the GL backend, offscreen (on Mesa's software renderer where the machine has no GPU):
//   - a frame of 10,000 copies of one tuft mesh with one material, drawn as one instanced draw and as one
//     draw call per copy: the CPU time is what the main thread spends submitting the frame, the ratio of
//     the two is what instancing saves the tufting station;
//   - a frame of the tufting station's 5,000 tufts of the shipped yarn-loop mesh, as copies in one
//     InstancedMeshRenderer or as 5,000 mesh renderers (batched into one instanced draw all the same): the
//     draw calls and what the main thread spends, which for the nodes includes walking them and sending every
//     copy's matrix again each frame;
//   - a full 1080 × 1920 frame of a scene like the game's (lit meshes, a garment print from a render target,
//     polylines, a confetti burst and a UI), timed from submission to finished pixels.
// Without an EGL device every benchmark reports an error instead of a figure.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/anim/particle_effect.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/platform/offscreen_context.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gl/ui_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/art/tufting_recipes.h"

namespace {

using namespace engine;

constexpr int kTufts = 10000;

struct Gpu {
  std::unique_ptr<platform::OffscreenContext> context;
  std::unique_ptr<gl::GlBackend> backend;
  std::unique_ptr<gl::UiRenderer> ui;
  std::string whyNot;

  Gpu() {
    context = platform::OffscreenContext::Create(whyNot);
    if (!context) return;
    backend = gl::GlBackend::Create({}, whyNot);
    if (backend)
      ui = std::make_unique<gl::UiRenderer>(std::filesystem::path(SNIP_CONTENT_DIR) / "fonts" /
                                            "Quicksand-Bold.ttf");
  }
  ~Gpu() {
    ui.reset();
    backend.reset();
    context.reset();
  }
};

Gpu& TheGpu() {
  static Gpu gpu;
  return gpu;
}

std::shared_ptr<Mesh> Recipe(std::unique_ptr<MeshRecipe> recipe) {
  auto mesh = std::make_shared<Mesh>();
  mesh->recipe = std::move(recipe);
  mesh->Build();
  return mesh;
}

std::shared_ptr<Material> Colored(Color color, std::string shader = "Standard") {
  auto material = std::make_shared<Material>();
  material->shader = std::move(shader);
  material->SetMainColor(color);
  return material;
}

Camera* AddCamera(World& world, glm::vec3 position) {
  Node* node = world.CreateNode("Camera");
  node->SetLocalPosition(position);
  auto* camera = node->AddComponent<Camera>();
  camera->isMain = true;
  return camera;
}

MeshRenderer* AddMesh(World& world, const std::shared_ptr<Mesh>& mesh,
                      const std::shared_ptr<Material>& material, glm::vec3 position, float scale = 1.0f) {
  Node* node = world.CreateNode("Mesh");
  node->SetLocalPosition(position);
  node->SetLocalScale(glm::vec3(scale));
  auto* renderer = node->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  renderer->sharedMaterial = material;
  return renderer;
}

// A rug of 100 × 100 tufts in front of the camera: small spheres (45 vertices each), or flat cards (4
// vertices) that leave little vertex work, so what is left is the cost of each draw call.
void BuildTufts(World& world, bool cards) {
  AddCamera(world, {0, 0, -16});
  std::shared_ptr<Mesh> tuft;
  if (cards) {
    auto recipe = std::make_unique<QuadRecipe>();
    recipe->size = glm::vec2(0.08f);
    tuft = Recipe(std::move(recipe));
  } else {
    auto recipe = std::make_unique<SphereRecipe>();
    recipe->radius = 0.045f;
    recipe->segments = 8;
    tuft = Recipe(std::move(recipe));
  }
  std::shared_ptr<Material> wool = Colored(Color(0.9f, 0.4f, 0.5f, 1.0f));
  for (int i = 0; i < kTufts; ++i) {
    int column = i % 100;
    int row = i / 100;
    AddMesh(world, tuft, wool,
            {static_cast<float>(column) * 0.1f - 5.0f, static_cast<float>(row) * 0.1f - 5.0f, 0});
  }
}

void RenderFrames(benchmark::State& state, World& world, bool instancing) {
  Gpu& gpu = TheGpu();
  gpu.backend->SetInstancing(instancing);
  gpu.backend->Attach(world);
  gpu.ui->Attach(world);
  RenderSystem& render = RenderSystem::Of(world);
  render.Render(world);  // uploads the meshes once, outside the timing
  glFinish();
  for (auto _ : state) {
    render.Render(world);
    glFinish();
  }
  const gl::GlFrameStats& stats = gpu.backend->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  gpu.backend->Detach(world);
  gpu.backend->SetInstancing(true);
}

void BM_TuftFrame(benchmark::State& state) {
  if (!TheGpu().backend) {
    state.SkipWithError(("no EGL device: " + TheGpu().whyNot).c_str());
    return;
  }
  RegisterEngineTypes();
  World world;
  world.SetScreenSize({540, 960});
  BuildTufts(world, state.range(1) != 0);
  RenderFrames(state, world, state.range(0) != 0);
}
BENCHMARK(BM_TuftFrame)
    ->ArgNames({"instanced", "cards"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// The tufting station's heaviest frame: 5,000 tufts over a design 0.2 across, seen as the tufting camera sees
// them, in the colours of three regions.
void BM_TuftingFrame(benchmark::State& state) {
  if (!TheGpu().backend) {
    state.SkipWithError(("no EGL device: " + TheGpu().whyNot).c_str());
    return;
  }
  RegisterEngineTypes();
  World world;
  world.SetScreenSize({540, 960});
  Camera* camera = AddCamera(world, {0, 0.7f, -0.6f});
  camera->GetNode()->SetLocalRotation(glm::quat(glm::vec3(glm::radians(49.0f), 0.0f, 0.0f)));
  auto loop = std::make_unique<game::TuftLoopRecipe>();
  loop->radius = 0.0075f;
  loop->thickness = 0.0055f;
  loop->segments = 4;
  std::shared_ptr<Mesh> tuft = Recipe(std::move(loop));
  std::shared_ptr<Material> yarn = Colored(Color::White());
  const Color colours[] = {
      {1.0f, 0.36f, 0.54f, 1.0f}, {1.0f, 0.79f, 0.24f, 1.0f}, {0.31f, 0.82f, 0.65f, 1.0f}};
  InstancedMeshRenderer* batch = nullptr;
  if (state.range(0) != 0) {
    batch = world.CreateNode("Tufts")->AddComponent<InstancedMeshRenderer>();
    batch->mesh = tuft;
    batch->sharedMaterial = yarn;
  }
  for (int i = 0; i < 5000; ++i) {
    // A spiral in to the middle, as the gun tufts one.
    float turn = static_cast<float>(i) / 5000.0f;
    float angle = turn * 60.0f;
    glm::vec3 at(std::cos(angle) * 0.1f * (1.0f - turn), 0.0f, std::sin(angle) * 0.1f * (1.0f - turn));
    glm::quat standing = glm::quat(glm::vec3(glm::radians(-90.0f), angle, 0.0f));
    Color colour = colours[(i * 3) / 5000];
    if (batch) {
      batch->Add(glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(standing), colour);
    } else {
      MeshRenderer* node = AddMesh(world, tuft, yarn, at);
      node->GetNode()->SetLocalRotation(standing);
      node->OwnMaterial().SetMainColor(colour);
    }
  }
  RenderFrames(state, world, true);
  state.counters["triangles"] = static_cast<double>(TheGpu().backend->LastFrameStats().triangles);
}
BENCHMARK(BM_TuftingFrame)->ArgName("instanced")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A tufting frame as the station plays it, with `tufts` already made: the tufting camera on the 540 × 960
// screen and the print camera on its 512² target both see the tufts (the shipped yarn loop, one
// InstancedMeshRenderer), the cloth under them and the gun, which moves every frame as each frame adds a tuft.
// Arguments: the tufts there at the start; the screen's samples (4 as offscreen pictures, 0 as a window on a
// software device); kept pictures on (1) or every camera drawing whole (0). The goal compares the frames with
// 2,064 tufts (the flower's end) with those with one, on the same screen.
void BM_TuftingGrowth(benchmark::State& state) {
  if (!TheGpu().backend) {
    state.SkipWithError(("no EGL device: " + TheGpu().whyNot).c_str());
    return;
  }
  RegisterEngineTypes();
  gl::GlBackend& backend = *TheGpu().backend;
  backend.SetScreenSamples(static_cast<int>(state.range(1)));
  backend.SetKeepPictures(state.range(2) != 0);
  World world;
  world.SetScreenSize({540, 960});
  Camera* camera = AddCamera(world, {0, 0.7f, -0.6f});
  camera->GetNode()->SetLocalRotation(glm::quat(glm::vec3(glm::radians(49.0f), 0.0f, 0.0f)));
  Node* printNode = world.CreateNode("PrintCam");
  printNode->SetLocalPosition({0, 1, 0});
  printNode->SetLocalRotation(glm::quat(glm::vec3(glm::radians(90.0f), 0.0f, 0.0f)));
  auto* print = printNode->AddComponent<Camera>();
  print->projection = Projection::Orthographic;
  print->orthographicSize = 0.15f;
  print->targetTexture = std::make_shared<RenderTarget>(512, 512, 24);
  print->backgroundColor = Color(0, 0, 0, 0);
  auto box = std::make_unique<BoxRecipe>();
  box->size = glm::vec3(0.36f, 0.01f, 0.32f);
  AddMesh(world, Recipe(std::move(box)), Colored(Color(0.98f, 0.96f, 0.9f, 1.0f)), {0, -0.01f, 0});
  auto gunShape = std::make_unique<BoxRecipe>();
  gunShape->size = glm::vec3(0.04f, 0.1f, 0.04f);
  MeshRenderer* gun =
      AddMesh(world, Recipe(std::move(gunShape)), Colored(Color(1.0f, 0.72f, 0.77f, 1.0f)), {0, 0.05f, 0});
  auto loop = std::make_unique<game::TuftLoopRecipe>();
  loop->radius = 0.0075f;
  loop->thickness = 0.0055f;
  loop->segments = 4;
  auto* tufts = world.CreateNode("Tufts")->AddComponent<InstancedMeshRenderer>();
  tufts->mesh = Recipe(std::move(loop));
  tufts->sharedMaterial = Colored(Color::White());
  int made = 0;
  auto tuft = [&] {
    // A spiral in to the middle, as the gun tufts one.
    float turn = static_cast<float>(made % 5000) / 5000.0f;
    float angle = turn * 60.0f;
    glm::vec3 at(std::cos(angle) * 0.1f * (1.0f - turn), 0.0f, std::sin(angle) * 0.1f * (1.0f - turn));
    tufts->Add(
        glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(glm::quat(glm::vec3(-1.57f, angle, 0.0f))),
        Color(1.0f, 0.36f, 0.54f, 1.0f));
    gun->GetNode()->SetLocalPosition(at + glm::vec3(0.0f, 0.05f, 0.0f));
    ++made;
  };
  while (made < state.range(0)) tuft();
  backend.Attach(world);
  TheGpu().ui->Attach(world);
  RenderSystem& render = RenderSystem::Of(world);
  render.Render(world);  // uploads the meshes and the tufts so far, outside the timing
  glFinish();
  for (auto _ : state) {
    tuft();
    render.Render(world);
    glFinish();
  }
  state.counters["triangles"] = static_cast<double>(backend.LastFrameStats().triangles);
  backend.Detach(world);
  backend.SetScreenSamples(4);
  backend.SetKeepPictures(true);
}
BENCHMARK(BM_TuftingGrowth)
    ->ArgNames({"tufts", "samples", "kept"})
    ->ArgsProduct({{1, 2064}, {0, 4}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

// A station's worth of a scene at the full 1080 × 1920.
void BuildShowcase(World& world) {
  Random::Global().Seed(11);
  Camera* main = AddCamera(world, {0, 1.5f, -8});
  main->backgroundColor = Color(0.95f, 0.9f, 0.93f, 1);

  auto print = std::make_shared<RenderTarget>(512, 512);
  Node* printNode = world.CreateNode("PrintCam");
  printNode->SetLocalPosition({50, 0, -3});
  auto* printCam = printNode->AddComponent<Camera>();
  printCam->targetTexture = print;
  printCam->backgroundColor = Color(0, 0, 0, 0);
  auto patch = std::make_unique<QuadRecipe>();
  patch->size = glm::vec2(0.4f);
  std::shared_ptr<Mesh> patchMesh = Recipe(std::move(patch));
  for (int i = 0; i < 25; ++i) {
    int column = i % 5;
    int row = i / 5;
    AddMesh(world, patchMesh, Colored(Color(0.2f + 0.03f * static_cast<float>(i), 0.5f, 0.7f, 1), "Unlit"),
            {50.0f + static_cast<float>(column) * 0.45f - 0.9f, static_cast<float>(row) * 0.45f - 0.9f, 0});
  }
  auto garment = std::make_unique<SphereRecipe>();
  garment->radius = 1.5f;
  garment->segments = 64;
  auto cloth = Colored(Color(0.8f, 0.85f, 0.95f, 1), "Garment");
  cloth->SetTexture("_SecondaryTex", print);
  cloth->SetFloat("_HasSecondary", 1.0f);
  AddMesh(world, Recipe(std::move(garment)), cloth, {0, 1.5f, 0});

  auto stitch = std::make_unique<CylinderRecipe>();
  stitch->radius = 0.03f;
  stitch->height = 0.2f;
  stitch->segments = 8;
  std::shared_ptr<Mesh> stitchMesh = Recipe(std::move(stitch));
  std::shared_ptr<Material> thread = Colored(Color(0.9f, 0.3f, 0.4f, 1));
  for (int i = 0; i < 2000; ++i) {
    float angle = static_cast<float>(i) * 0.05f;
    AddMesh(world, stitchMesh, thread,
            {std::cos(angle) * (2.0f + 0.0005f * static_cast<float>(i)),
             -1.0f + 0.001f * static_cast<float>(i), std::sin(angle) * 0.5f});
  }

  auto* guide = world.CreateNode("Guide")->AddComponent<PolylineRenderer>();
  guide->width = 0.05f;
  guide->color = Color(0.3f, 0.5f, 0.9f, 1);
  std::vector<glm::vec3> points;
  points.reserve(110);
  for (int i = 0; i < 110; ++i)
    points.push_back({std::cos(0.06f * i) * 2.2f, 1.5f + std::sin(0.12f * i), -1.6f});
  guide->SetPositions(points);

  auto* confetti = world.CreateNode("Confetti")->AddComponent<ParticleEffect>();
  confetti->count = 300;
  confetti->colors = {Color(1, 0.4f, 0.6f, 1), Color(1, 0.85f, 0.2f, 1), Color(0.3f, 0.8f, 0.7f, 1)};

  Node* canvasNode = world.CreateNode("Canvas");
  canvasNode->AddComponent<Canvas>();
  for (int i = 0; i < 6; ++i) {
    Node* button = world.CreateNode("Choice", canvasNode);
    auto* rect = button->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
    rect->anchoredPosition = {-400.0f + 160.0f * static_cast<float>(i), 150.0f};
    rect->sizeDelta = {140, 140};
    button->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    button->AddComponent<Button>();
    Node* caption = world.CreateNode("Caption", button);
    auto* captionRect = caption->AddComponent<UiRect>();
    captionRect->anchorMin = {0, 0};
    captionRect->anchorMax = {1, 1};
    captionRect->sizeDelta = {0, 0};
    auto* label = caption->AddComponent<Label>();
    label->text = std::to_string(i + 1);
    label->fontSize = 60;
    label->color = Color(0.3f, 0.2f, 0.4f, 1);
  }
  Node* title = world.CreateNode("Title", canvasNode);
  auto* titleRect = title->AddComponent<UiRect>();
  titleRect->anchoredPosition = {0, 800};
  titleRect->sizeDelta = {900, 150};
  auto* titleLabel = title->AddComponent<Label>();
  titleLabel->text = "CHOOSE DRESS";
  titleLabel->fontSize = 100;
  world.Frame(1.0f / 60.0f);  // starts the components
  confetti->Play();
  confetti->Advance(0.3f);
}

void BM_FullScreenFrame1080x1920(benchmark::State& state) {
  if (!TheGpu().backend) {
    state.SkipWithError(("no EGL device: " + TheGpu().whyNot).c_str());
    return;
  }
  RegisterEngineTypes();
  World world;
  world.SetScreenSize({1080, 1920});
  TheGpu().backend->Attach(world);
  TheGpu().ui->Attach(world);
  BuildShowcase(world);
  TheGpu().backend->Detach(world);
  RenderFrames(state, world, true);
}
BENCHMARK(BM_FullScreenFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
