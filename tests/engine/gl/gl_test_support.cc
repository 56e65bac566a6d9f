#include "tests/engine/gl/gl_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/png_file.h"
#include "engine/render/render_target.h"

namespace engine::gl_test {
namespace {

struct Device {
  std::unique_ptr<platform::OffscreenContext> context;
  std::unique_ptr<gl::GlBackend> backend;
  std::string whyNot;

  Device() {
    context = platform::OffscreenContext::Create(whyNot);
    if (!context) return;
    gl::GlBackendOptions options;
    options.fontFile = std::filesystem::path(SNIP_CONTENT_DIR) / "fonts" / "Quicksand-Bold.ttf";
    backend = gl::GlBackend::Create(options, whyNot);
  }
  // The backend's GL objects go while its context is still current.
  ~Device() {
    backend.reset();
    context.reset();
  }
};

Device& TheDevice() {
  static Device device;
  return device;
}

std::filesystem::path GoldenDir() {
  return std::filesystem::path(SNIP_FIXTURES_DIR) / "gl" / "golden";
}

bool Remaking() {
  const char* remake = std::getenv("SNIP_REMAKE_GOLDENS");
  return remake && std::string(remake) == "1";
}

}  // namespace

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
  Backend().SetInstancing(true);
}

void GlTest::TearDown() {
  RenderTarget::SetActive(nullptr);
  RenderBackend::Install(nullptr);
}

SceneRun::SceneRun(const std::string& fixture, glm::ivec2 size) : world_(std::make_unique<World>()) {
  world_->SetScreenSize(size);
  std::filesystem::path file = std::filesystem::path(SNIP_FIXTURES_DIR) / "gl" / fixture;
  world_->SetSceneList({{file.stem().string(), file}});
  EXPECT_TRUE(world_->LoadSceneNow(0)) << world_->LoadError();
  SharedBackend()->Attach(*world_);
}

SceneRun::~SceneRun() {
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

glm::ivec4 PixelAt(const Texture& image, int x, int y) {
  const uint8_t* at =
      &image.Bytes()[(static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)) *
                     4];
  return {at[0], at[1], at[2], at[3]};
}

::testing::AssertionResult NotBlank(const Texture& image) {
  if (image.Width() == 0 || image.Height() == 0) return ::testing::AssertionFailure() << "the image is empty";
  glm::ivec4 corner = PixelAt(image, 0, 0);
  size_t differing = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      glm::ivec4 d = glm::abs(PixelAt(image, x, y) - corner);
      if (std::max({d.r, d.g, d.b}) > 8) ++differing;
    }
  }
  size_t total = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
  if (differing * 100 >= total) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the image is blank: only " << differing << " of " << total
                                       << " pixels differ from the corner's colour";
}

::testing::AssertionResult MatchesGolden(const Texture& image, const std::string& name) {
  std::filesystem::path golden = GoldenDir() / (name + ".png");
  std::string error;
  if (Remaking()) {
    std::filesystem::create_directories(GoldenDir());
    if (!platform::WritePng(golden, image, error)) return ::testing::AssertionFailure() << error;
    std::cout << "[ remade   ] " << golden.string() << "\n";
    return ::testing::AssertionSuccess();
  }
  std::optional<Texture> expected = platform::ReadPng(golden, error);
  if (!expected) {
    return ::testing::AssertionFailure() << error << " (make the goldens with scripts/remake_goldens)";
  }
  if (expected->Width() != image.Width() || expected->Height() != image.Height()) {
    return ::testing::AssertionFailure()
           << "the image is " << image.Width() << " × " << image.Height() << ", the golden "
           << golden.string() << " " << expected->Width() << " × " << expected->Height();
  }
  Texture diff(image.Width(), image.Height(), TextureFormat::RGBA32, false);
  size_t differing = 0;
  int worst = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      glm::ivec4 d = glm::abs(PixelAt(image, x, y) - PixelAt(*expected, x, y));
      int largest = std::max({d.r, d.g, d.b, d.a});
      worst = std::max(worst, largest);
      bool differs = largest > kPixelThreshold;
      if (differs) ++differing;
      diff.SetPixel(x, y, differs ? Color(1, 0, 0.4f, 1) : Color(0, 0, 0, 1));
    }
  }
  size_t total = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
  if (static_cast<double>(differing) <= kMaxShare * static_cast<double>(total))
    return ::testing::AssertionSuccess();
  std::string ignored;
  platform::WritePng(name + ".actual.png", image, ignored);
  platform::WritePng(name + ".diff.png", diff, ignored);
  return ::testing::AssertionFailure()
         << differing << " of " << total << " pixels differ from " << golden.string() << " by more than "
         << kPixelThreshold << " (worst " << worst << "); see "
         << std::filesystem::absolute(name + ".actual.png").string() << " and " << name << ".diff.png";
}

}  // namespace engine::gl_test
