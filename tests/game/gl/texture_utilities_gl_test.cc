// The game's texture utilities on the GPU: resizing, copying and scaling give the CPU's pixels on the GL
// backend too (the null backend's results are pinned down in tests/game/fx/texture_utilities_test.cc).
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "game/fx/texture_utilities.h"
#include "tests/engine/gl/gl_test_support.h"

namespace game {
namespace {

using engine::RenderTarget;
using engine::Texture;
using engine::gl_test::Tagged;
using GameTextureUtilitiesGlTest = engine::gl_test::BothBackendsTest;

TEST_F(GameTextureUtilitiesGlTest, TheGamesTextureUtilitiesGiveTheSamePixels) {
  auto [resizedCpu, resizedGpu] =
      OnBothBackends([] { return *ExtensionMethod::TexResize(*Tagged<Texture>(5, 4), 8, 3); });
  EXPECT_TRUE(Same(resizedCpu, resizedGpu)) << "TexResize";

  auto [copyCpu, copyGpu] =
      OnBothBackends([] { return *ExtensionMethod::toTexture2D(*Tagged<Texture>(6, 5)); });
  EXPECT_TRUE(Same(copyCpu, copyGpu)) << "toTexture2D";

  // On the GPU ScaleTexture resamples there and reads back the small picture only; the blends take the CPU's
  // steps, but the float-to-byte rounding is the driver's, so a channel may come out one off at a halfway
  // value. An uneven size and a halving (the print capture's case).
  for (auto [from, to] :
       {std::pair{glm::ivec2(8, 8), glm::ivec2(3, 5)}, {glm::ivec2(16, 12), glm::ivec2(8, 6)}}) {
    auto [scaledCpu, scaledGpu] = OnBothBackends([from = from, to = to] {
      std::shared_ptr<RenderTarget> target = Tagged<RenderTarget>(from.x, from.y);
      return *ExtensionMethod::ScaleTexture(target, to.x, to.y);
    });
    EXPECT_TRUE(Same(scaledCpu, scaledGpu, 1)) << "ScaleTexture to " << to.x << " x " << to.y;
  }
}

}  // namespace
}  // namespace game
