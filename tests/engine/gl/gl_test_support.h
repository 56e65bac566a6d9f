// What the GL backend's tests share: one offscreen context and backend for the whole binary, a fixture that
// skips (never passes) where no EGL device can be made, one that compares a picture made on the null (CPU)
// backend with the same made on the GL backend, a fixture scene run on it, and golden-image checks. The
// game's GL tests (tests/game/gl) use them too, through test_support_gl.
//
// Golden images live in tests/fixtures/gl/golden/NAME.png. An image matches when no more than kMaxShare of
// its pixels differ from the golden by more than kPixelThreshold in some channel (drivers round differently
// at edges). A failed match writes NAME.actual.png and NAME.diff.png beside the test binary's working
// directory. Run with SNIP_REMAKE_GOLDENS=1 (scripts/remake_goldens) to write the goldens afresh instead.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_recipe.h"
#include "engine/render/texture.h"
#include "tests/support/golden_image.h"

namespace engine::gl_test {

inline constexpr glm::ivec2 kGoldenSize{270, 480};

// A mesh built from `recipe`.
std::shared_ptr<Mesh> BuiltMesh(std::unique_ptr<MeshRecipe> recipe);

// The shared backend, or null when this machine has no EGL device (WhyNoDevice says why).
gl::GlBackend* SharedBackend();
const std::string& WhyNoDevice();

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  gl::GlBackend& Backend() { return *SharedBackend(); }
};

// A colour that tells pixel (x, y) apart from the others of a small image, exact in 8 bits.
Color Tag(int x, int y);

// A texture or render target of that size, each pixel its Tag, applied (the GPU sees pixels once they are).
template <class T>
std::shared_ptr<T> Tagged(int width, int height) {
  auto texture = std::make_shared<T>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, Tag(x, y));
  }
  texture->Apply();
  return texture;
}

class BothBackendsTest : public GlTest {
 protected:
  // Runs `make` on the null backend, then on the GL backend, and returns both results.
  std::pair<Texture, Texture> OnBothBackends(const std::function<Texture()>& make);
  // Every channel of every pixel within `tolerance` steps of 255.
  static ::testing::AssertionResult Same(const Texture& cpu, const Texture& gpu, int tolerance = 0);
};

// A scene from tests/fixtures/gl in a world of its own, drawn by the shared backend at `size`.
class SceneRun {
 public:
  explicit SceneRun(const std::string& fixture, glm::ivec2 size = kGoldenSize);
  ~SceneRun();
  SceneRun(const SceneRun&) = delete;
  SceneRun& operator=(const SceneRun&) = delete;

  World& GetWorld() { return *world_; }
  Node* Find(std::string_view path) { return world_->Find(path); }
  // Plays frames at a fixed step; each one is drawn.
  void Frames(int count, float dt = 1.0f / 60.0f);
  // The screen as last drawn.
  Texture Screen();

 private:
  std::unique_ptr<World> world_;
};

using testing::NotBlank;
using testing::PixelAt;
// `image` against tests/fixtures/gl/golden/NAME.png.
::testing::AssertionResult MatchesGolden(const Texture& image, const std::string& name);

}  // namespace engine::gl_test
