// Textures on the GPU: read-backs from the active target and stretched copies give the same pixels on the GL
// backend as on the null (CPU) backend, which the render module's own tests pin down exactly. Each case runs
// once per backend and compares the two (BothBackendsTest, gl_test_support.h).
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/log_expect.h"

namespace engine::gl_test {
namespace {

// What a target holds, read back through the backend.
Texture ReadBack(const std::shared_ptr<RenderTarget>& target) {
  // Holding the previous target keeps it alive while another is active, and restoring it leaves
  // the caller's state as it was.
  std::shared_ptr<RenderTarget> previous = RenderTarget::Active();
  RenderTarget::SetActive(target);
  Texture texture(target->Width(), target->Height());
  texture.ReadPixels({0, 0, target->Width(), target->Height()}, 0, 0);
  RenderTarget::SetActive(previous);
  return texture;
}

using GlTextureTest = BothBackendsTest;

TEST_F(GlTextureTest, ReadPixelsCopiesTheSameRectangleOfTheActiveTarget) {
  // Columns 2 to 4 and rows 1 to 2 of the target land on columns 1 to 3 and rows 2 to 3. Pixel (1,
  // 2) thus takes Tag(2, 1), the bytes (50, 30, 27, 252), while the blue fill marks what the copy
  // must not touch.
  auto [cpu, gpu] = OnBothBackends([] {
    std::shared_ptr<RenderTarget> target = Tagged<RenderTarget>(6, 4);
    RenderTarget::SetActive(target);
    Texture texture(5, 4);
    texture.Fill(Color(0, 0, 1, 1));
    texture.ReadPixels({2, 1, 3, 2}, 1, 2);
    return texture;
  });
  EXPECT_TRUE(Same(cpu, gpu));
  EXPECT_EQ(PixelAt(gpu, 1, 2), PixelAt(cpu, 1, 2));
  EXPECT_EQ(PixelAt(gpu, 0, 0), glm::ivec4(0, 0, 255, 255)) << "pixels outside the copy are left alone";
}

TEST_F(GlTextureTest, ReadPixelsPartlyOutsideCopiesTheOverlapAndWarnsOnBoth) {
  testing::ExpectLog(LogLevel::Warning, "reaches outside");
  auto [cpu, gpu] = OnBothBackends([] {
    std::shared_ptr<RenderTarget> target = Tagged<RenderTarget>(4, 4);
    RenderTarget::SetActive(target);
    Texture texture(4, 4);
    // The rectangle spans columns 2 to 5 and rows -1 to 2, of which only columns 2 to 3 and rows 0
    // to 2 exist in the target. With no fill beforehand, Same also compares what a new texture
    // holds outside the copy.
    texture.ReadPixels({2, -1, 4, 4}, 1, 0);
    return texture;
  });
  EXPECT_TRUE(Same(cpu, gpu));
}

TEST_F(GlTextureTest, StretchedCopiesMatchTheCpuTexelForTexel) {
  struct Case {
    const char* what;
    glm::ivec2 from, to;
    FilterMode filter;
    WrapMode wrap;
    int tolerance;
  };
  // Shrinking 4 to 2 puts the first sample at 0.5 * 4 / 2 = 1.0, right between two texels, so both
  // backends must break the tie alike. Bilinear from 3 to 7 starts at 0.5 * 3 / 7 - 0.5, about
  // -0.29, so it blends in texel -1: clamping reads texel 0, repeating reads texel 2. Blended
  // values may round one step apart; at equal size the samples hit texel centres and must match
  // exactly.
  const Case cases[] = {
      {"point, enlarged", {2, 2}, {4, 6}, FilterMode::Point, WrapMode::Clamp, 0},
      {"point, shrunk onto texel edges", {4, 4}, {2, 2}, FilterMode::Point, WrapMode::Repeat, 0},
      {"point, uneven", {5, 3}, {7, 11}, FilterMode::Point, WrapMode::Repeat, 0},
      {"bilinear, clamped", {3, 5}, {7, 4}, FilterMode::Bilinear, WrapMode::Clamp, 1},
      {"bilinear, repeating", {3, 5}, {7, 4}, FilterMode::Bilinear, WrapMode::Repeat, 1},
      {"bilinear, same size", {6, 6}, {6, 6}, FilterMode::Bilinear, WrapMode::Repeat, 0},
  };
  for (const Case& c : cases) {
    auto [cpu, gpu] = OnBothBackends([&] {
      std::shared_ptr<Texture> source = Tagged<Texture>(c.from.x, c.from.y);
      source->wrapMode = c.wrap;
      // The opposite filter on the source makes the pictures differ in the resized cases if just
      // one backend obeys it instead of the target's.
      source->filterMode =
          c.filter == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;  // ignored
      auto target = std::make_shared<RenderTarget>(c.to.x, c.to.y);
      target->filterMode = c.filter;
      RenderTarget::Blit(*source, *target);
      return ReadBack(target);
    });
    EXPECT_TRUE(Same(cpu, gpu, c.tolerance)) << c.what;
  }
}

TEST_F(GlTextureTest, ATargetCopiedOntoItselfReadsItsPixelsAsTheyWere) {
  auto [cpu, gpu] = OnBothBackends([] {
    std::shared_ptr<RenderTarget> target = Tagged<RenderTarget>(4, 3);
    target->filterMode = FilterMode::Point;
    // GL leaves sampling a texture while drawing into it undefined, so the source pixels have to
    // be kept apart from the ones being written.
    RenderTarget::Blit(*target, *target);
    return ReadBack(target);
  });
  EXPECT_TRUE(Same(cpu, gpu));
  // A freshly tagged texture is the reference here, because two backends spoiling the copy in the
  // same way would still agree with each other.
  EXPECT_EQ(PixelAt(gpu, 3, 2), PixelAt(*Tagged<Texture>(4, 3), 3, 2));
}

TEST_F(GlTextureTest, ReadingTheScreenSeesWhatTheMainCameraDrew) {
  auto [cpu, gpu] = OnBothBackends([] {
    // The world is made inside the lambda so that it is built, drawn and destroyed under the
    // backend being tested.
    World world;
    world.SetScreenSize({16, 8});
    Node* node = world.CreateNode("Camera");
    auto* camera = node->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = Color(0.2f, 0.6f, 0.4f, 1.0f);
    world.Frame(1.0f / 60.0f);
    Texture texture(4, 4);
    // No target is active at this point, so the read takes the screen, columns 10 to 13 and rows 2
    // to 5 of its 16 by 8 pixels.
    texture.ReadPixels({10, 2, 4, 4}, 0, 0);
    return texture;
  });
  EXPECT_TRUE(Same(cpu, gpu));
  // The background colour times 255: 0.2 gives 51, 0.6 gives 153 and 0.4 gives 102.
  EXPECT_EQ(PixelAt(gpu, 2, 2), glm::ivec4(51, 153, 102, 255));
}

}  // namespace
}  // namespace engine::gl_test
