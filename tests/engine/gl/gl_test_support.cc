/*
 * One offscreen context, GL backend and UI renderer are built on first use and live until the
 * process ends. GlTest installs that backend before a test and uninstalls it after, skipping the
 * test when there is none. SceneRun gives a fixture scene its own world, attaches backend then UI
 * renderer, and detaches them in reverse before the world goes. OnBothBackends makes a picture
 * with no backend installed and again with the GL one, for Same to compare.
 */
#include "tests/engine/gl/gl_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/png_file.h"
#include "engine/render/render_target.h"
#include "engine/ui/gl/ui_renderer.h"

namespace engine::gl_test {
namespace {

struct Device {
  std::unique_ptr<platform::OffscreenContext> context;
  std::unique_ptr<gl::GlBackend> backend;
  std::unique_ptr<gl::UiRenderer> ui;
  std::string whyNot;

  Device() {
    context = platform::OffscreenContext::Create(whyNot);
    // Whichever creation fails, backend stays null, which is what makes SetUp skip, and whyNot
    // holds the reason.
    if (!context) return;
    backend = gl::GlBackend::Create({}, whyNot);
    if (backend)
      ui = std::make_unique<gl::UiRenderer>(std::filesystem::path(SNIP_CONTENT_DIR) / "fonts" /
                                            "Quicksand-Bold.ttf");
  }
  // The backend's GL objects go while its context is still current.
  ~Device() {
    ui.reset();
    backend.reset();
    context.reset();
  }
};

Device& TheDevice() {
  // Built once, on the first call, so a failed device is remembered and later tests skip without
  // trying again.
  static Device device;
  return device;
}

std::filesystem::path GoldenDir() {
  return std::filesystem::path(SNIP_FIXTURES_DIR) / "gl" / "golden";
}

}  // namespace

std::shared_ptr<Mesh> BuiltMesh(std::unique_ptr<MeshRecipe> recipe) {
  auto mesh = std::make_shared<Mesh>();
  mesh->recipe = std::move(recipe);
  mesh->Build();
  return mesh;
}

gl::GlBackend* SharedBackend() {
  return TheDevice().backend.get();
}

const std::string& WhyNoDevice() {
  return TheDevice().whyNot;
}

void GlTest::SetUp() {
  if (!SharedBackend()) GTEST_SKIP() << "no EGL device for the GL backend: " << WhyNoDevice();
  RegisterEngineTypes();
  RenderBackend::Install(SharedBackend());
  // The backend outlives each test, so a switch that an earlier test turned off is put back here.
  Backend().SetInstancing(true);
  Backend().SetKeepPictures(true);
}

void GlTest::TearDown() {
  // GoogleTest runs this even after SetUp skipped, when there is no backend, so Backend() must not
  // be dereferenced here.
  RenderTarget::SetActive(nullptr);
  RenderBackend::Install(nullptr);
}

Color Tag(int x, int y) {
  // Pixel (3, 2) becomes the bytes (70, 50, 47, 250). Keep x and y at 12 or below: 13 gives 270 /
  // 255, above 1.
  return {static_cast<float>(x * 20 + 10) / 255.0f, static_cast<float>(y * 20 + 10) / 255.0f,
          static_cast<float>((x * 7 + y * 13) % 256) / 255.0f, static_cast<float>(255 - x - y) / 255.0f};
}

std::pair<Texture, Texture> BothBackendsTest::OnBothBackends(const std::function<Texture()>& make) {
  RenderBackend::Install(nullptr);
  Texture onCpu = make();
  // make may leave its own target active; clearing it keeps the GL run from starting on the CPU
  // run's target.
  RenderTarget::SetActive(nullptr);
  RenderBackend::Install(&Backend());
  Texture onGpu = make();
  RenderTarget::SetActive(nullptr);
  return {std::move(onCpu), std::move(onGpu)};
}

::testing::AssertionResult BothBackendsTest::Same(const Texture& cpu, const Texture& gpu, int tolerance) {
  if (cpu.Width() != gpu.Width() || cpu.Height() != gpu.Height()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  for (int y = 0; y < cpu.Height(); ++y) {
    for (int x = 0; x < cpu.Width(); ++x) {
      glm::ivec4 a = PixelAt(cpu, x, y);
      glm::ivec4 b = PixelAt(gpu, x, y);
      glm::ivec4 d = glm::abs(a - b);
      if (std::max({d.r, d.g, d.b, d.a}) > tolerance) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << "): CPU (" << a.r << ", " << a.g << ", " << a.b << ", "
               << a.a << "), GPU (" << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

SceneRun::SceneRun(const std::string& fixture, glm::ivec2 size) : world_(std::make_unique<World>()) {
  world_->SetScreenSize(size);
  std::filesystem::path file = std::filesystem::path(SNIP_FIXTURES_DIR) / "gl" / fixture;
  // The list holds this scene alone, so index 0 below loads it. A failed load is recorded but does
  // not stop the constructor.
  world_->SetSceneList({{file.stem().string(), file}});
  EXPECT_TRUE(world_->LoadSceneNow(0)) << world_->LoadError();
  SharedBackend()->Attach(*world_);
  TheDevice().ui->Attach(*world_);
}

SceneRun::~SceneRun() {
  TheDevice().ui->Detach(*world_);
  SharedBackend()->Detach(*world_);
  // The world's textures and meshes go now; the backend frees their copies at its next frame.
  world_.reset();
  RenderBackend::Install(SharedBackend());
}

void SceneRun::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) world_->Frame(dt);
}

Texture SceneRun::Screen() {
  return SharedBackend()->ReadScreen();
}

::testing::AssertionResult MatchesGolden(const Texture& image, const std::string& name) {
  return testing::MatchesGoldenFile(image, GoldenDir() / (name + ".png"));
}

}  // namespace engine::gl_test
