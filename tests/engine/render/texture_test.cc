// Textures on the CPU: pixel order, wrap modes, bilinear sampling, read-backs from the active target and
// stretched copies; and the part of a texture a sprite shows.
#include "engine/render/texture.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/log_expect.h"

namespace engine {
namespace {

using render_test::ColorNear;
using render_test::Stored;

// A colour that tells pixel (x, y) apart from every other pixel of a small texture, and survives 8-bit
// storage.
Color Tag(int x, int y) {
  // Each channel is a whole number of 255ths, so rounding to a byte gives it back unchanged:
  // Tag(2, 1) is bytes 50, 30 and 27. Red and green fit a byte up to coordinate 12 (12 * 20 + 10 =
  // 250); at 13 they would reach 270 and be clamped, so keep tagged textures small.
  return {static_cast<float>(x * 20 + 10) / 255.0f, static_cast<float>(y * 20 + 10) / 255.0f,
          static_cast<float>((x * 7 + y * 13) % 256) / 255.0f, 1.0f};
}

// T is deduced from the argument, so the same loop fills a Texture or a RenderTarget. It writes
// pixel by pixel and does not call Apply, so the version stays as it was.
template <class T = Texture>
void FillTagged(T& texture) {
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) texture.SetPixel(x, y, Tag(x, y));
  }
}

// Tests here set the process-wide active target and do not reset it themselves; the inherited
// TearDown does, even after a failed ASSERT has left the test body early.
class TextureTest : public render_test::RenderStateTest {};

TEST_F(TextureTest, PixelArraysRunBottomRowFirstLeftToRight) {
  // Not square, so a transposed layout cannot pass.
  Texture texture(3, 2);
  std::vector<Color> pixels(6);
  // Index i stands for column i % 3 and row i / 3, so index 3 is (0, 1), the first pixel of the
  // second row.
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = Tag(static_cast<int>(i % 3), static_cast<int>(i / 3));
  texture.SetPixels(pixels);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(ColorNear(Tag(x, y), texture.GetPixel(x, y))) << x << ", " << y;
  }
  // And the other way round: one pixel written by position lands at index y * width + x.
  texture.SetPixel(2, 1, Color(1, 0, 0, 1));
  std::vector<Color> read = texture.GetPixels();
  // An ASSERT, because the lines below index up to 5. Pixel (2, 1) of a texture 3 wide lands at 1
  // * 3 + 2 = 5.
  ASSERT_EQ(read.size(), 6u);
  EXPECT_TRUE(ColorNear(Color(1, 0, 0, 1), read[5]));
  EXPECT_TRUE(ColorNear(Tag(0, 1), read[3]));
  // Bytes() holds the same order, RGBA.
  EXPECT_EQ(texture.Bytes()[5 * 4 + 0], 255);
  EXPECT_EQ(texture.Bytes()[5 * 4 + 1], 0);
}

TEST_F(TextureTest, ColoursAreStoredInEightBitsRoundedAndClamped) {
  Texture texture(2, 1);
  std::vector<Color> pixels = {{0.5f, 0.2f, 1.7f, -0.3f}, {0.001f, 0.999f, 0.25f, 0.75f}};
  texture.SetPixels(pixels);
  std::vector<Color> read = texture.GetPixels();
  // 0.5 * 255 is 127.5, which rounds up to 128; 0.2 * 255 is 51; 1.7 and -0.3 clamp to 1 and 0.
  // The comparison is exact, so truncating to 127 would fail.
  EXPECT_EQ(read[0], Color(128.0f / 255.0f, 51.0f / 255.0f, 1.0f, 0.0f));
  EXPECT_EQ(read[1], Stored(pixels[1]));
}

TEST_F(TextureTest, NewTexturesAreTransparentBlackAndOnlyApplyChangesTheVersion) {
  Texture texture(4, 4);
  EXPECT_EQ(texture.GetPixel(3, 3), Color::Clear());
  uint64_t version = texture.Version();
  texture.SetPixel(0, 0, Color::White());
  texture.Fill(Color(0, 1, 0, 1));
  // Writes change the pixels at once but leave the version alone, so a batch of them counts as one
  // change when Apply is called.
  EXPECT_EQ(texture.Version(), version);
  texture.Apply();
  EXPECT_GT(texture.Version(), version);
}

// A texture painted from its own fields, counting its paints.
class PaintedTexture : public Texture {
 public:
  PaintedTexture() : Texture(2, 2) {}
  void Note() { PaintWhenRead(); }
  int paints = 0;
  Color color = Color(1, 0, 0, 1);

 protected:
  // SetPixel is itself one of the calls that runs a pending paint, so the base class must not
  // start the paint again while this override is running. A repeated start would show in the paint
  // count, or recurse without end.
  void PaintPixels() override {
    ++paints;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) SetPixel(x, y, color);
    }
  }
};

// A noted paint counts as an Apply at once and runs at the first read or write of any kind, once; a fill
// or a resize noted after it replaces it, and a pixel written after it lands on the painted pixels.
TEST_F(TextureTest, ANotedPaintRunsOnceAtTheFirstReadAndAFillDropsIt) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; that is why they spell
    // out their colours instead of using the locals below.
    void (*touch)(PaintedTexture&);
    int paints;
    Color at00;
    Color at11;
  };
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1), white = Color::White();
  const Case cases[] = {
      {"GetPixel", [](PaintedTexture& t) { (void)t.GetPixel(1, 1); }, 1, red, red},
      {"Bytes", [](PaintedTexture& t) { (void)t.Bytes(); }, 1, red, red},
      {"GetPixelBilinear", [](PaintedTexture& t) { (void)t.GetPixelBilinear(0.5f, 0.5f); }, 1, red, red},
      {"SetPixel", [](PaintedTexture& t) { t.SetPixel(0, 0, Color::White()); }, 1, white, red},
      {"Fill", [](PaintedTexture& t) { t.Fill(Color(0, 1, 0, 1)); }, 0, green, green},
      {"nothing", [](PaintedTexture& /*t*/) {}, 1, red, red},
  };
  for (const Case& c : cases) {
    PaintedTexture texture;
    const uint64_t version = texture.Version();
    texture.Note();
    EXPECT_EQ(texture.paints, 0) << c.what;
    EXPECT_TRUE(texture.PaintPending()) << c.what;
    EXPECT_EQ(texture.Version(), version + 1) << c.what;
    c.touch(texture);
    // In the "nothing" case this is the first read, so it is what runs the paint and makes the
    // count 1.
    EXPECT_EQ(texture.GetPixel(0, 0), c.at00) << c.what;
    // For SetPixel the two corners differ: white at (0, 0) and red here show that the paint ran
    // before the write. Painting afterwards would have covered the white pixel.
    EXPECT_EQ(texture.GetPixel(1, 1), c.at11) << c.what;
    (void)texture.GetPixels();
    EXPECT_EQ(texture.paints, c.paints) << c.what;
    EXPECT_FALSE(texture.PaintPending()) << c.what;
    EXPECT_EQ(texture.Version(), version + 1) << c.what << ": painting is not another Apply";
  }
  // A fill noted before the paint is replaced by it.
  PaintedTexture texture;
  texture.Fill(green);
  texture.Note();
  EXPECT_EQ(texture.GetPixel(1, 0), red);
}

TEST_F(TextureTest, MipChainCountsLevelsDownToOnePixel) {
  struct Case {
    int width, height;
    bool mipChain;
    int levels;
  };
  // The longer side decides the count, halving and rounding down until it reaches 1: 5 by 3 goes
  // 5, 2, 1, which is three levels, and 1024 by 512 has as many as 1024 by 1024. Without a mip
  // chain there is one level.
  for (Case c : {Case{1024, 1024, true, 11}, Case{1024, 512, true, 11}, Case{5, 3, true, 3},
                 Case{1, 1, true, 1}, Case{256, 256, false, 1}}) {
    EXPECT_EQ(Texture(c.width, c.height, TextureFormat::RGBA32, c.mipChain).MipCount(), c.levels)
        << c.width << " × " << c.height;
  }
  EXPECT_EQ(RenderTarget(64, 64).MipCount(), 1);
}

TEST_F(TextureTest, GetPixelWrapsOrClampsOutsideTheTexture) {
  Texture texture(4, 3);
  FillTagged(texture);
  struct Case {
    WrapMode mode;
    int x, y;
    int expectX, expectY;
  };
  // Repeat takes each coordinate modulo its own side with a result of 0 or more: (9, -4) in a 4 by
  // 3 texture gives (1, 2), where the plain % operator would give -1 for y. The unequal sides
  // catch a mix-up of width and height.
  const Case cases[] = {
      {WrapMode::Repeat, -1, 0, 3, 0}, {WrapMode::Repeat, 4, 2, 0, 2}, {WrapMode::Repeat, 9, -4, 1, 2},
      {WrapMode::Repeat, -8, 7, 0, 1}, {WrapMode::Clamp, -1, 0, 0, 0}, {WrapMode::Clamp, 4, 5, 3, 2},
      {WrapMode::Clamp, 2, -9, 2, 0},  {WrapMode::Clamp, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    texture.wrapMode = c.mode;
    EXPECT_TRUE(ColorNear(Tag(c.expectX, c.expectY), texture.GetPixel(c.x, c.y)))
        << (c.mode == WrapMode::Repeat ? "repeat" : "clamp") << " at " << c.x << ", " << c.y;
  }
}

TEST_F(TextureTest, BilinearSamplesBlendTheTexelsAroundThePointThroughTheWrapMode) {
  Texture texture(4, 4);
  FillTagged(texture);
  struct Weight {
    int x, y;
    float weight;
  };
  struct Case {
    const char* what;
    WrapMode mode;
    float u, v;
    std::vector<Weight> weights;
  };
  // Texel i has its centre at (i + 0.5) / 4, so a sample at u lies at 4u - 0.5 in texel space. For
  // u = 1.75 / 4 that is 1.25: texel 1 weighs 0.75 and texel 2 weighs 0.25. At u = 0 it is -0.5,
  // halfway between texels -1 and 0; repeating turns -1 into 3, clamping turns it into 0, so the
  // clamped corner is one texel alone.
  const std::vector<Case> cases = {
      {"a texel centre", WrapMode::Repeat, 1.5f / 4, 2.5f / 4, {{1, 2, 1.0f}}},
      {"between two centres", WrapMode::Repeat, 2.0f / 4, 2.5f / 4, {{1, 2, 0.5f}, {2, 2, 0.5f}}},
      {"a quarter of the way", WrapMode::Clamp, 1.75f / 4, 2.5f / 4, {{1, 2, 0.75f}, {2, 2, 0.25f}}},
      {"the centre of the texture",
       WrapMode::Clamp,
       0.5f,
       0.5f,
       {{1, 1, 0.25f}, {2, 1, 0.25f}, {1, 2, 0.25f}, {2, 2, 0.25f}}},
      {"the lower-left corner, repeating",
       WrapMode::Repeat,
       0.0f,
       0.0f,
       {{0, 0, 0.25f}, {3, 0, 0.25f}, {0, 3, 0.25f}, {3, 3, 0.25f}}},
      {"the lower-left corner, clamped", WrapMode::Clamp, 0.0f, 0.0f, {{0, 0, 1.0f}}},
      {"the upper-right corner, repeating",
       WrapMode::Repeat,
       1.0f,
       1.0f,
       {{0, 0, 0.25f}, {3, 0, 0.25f}, {0, 3, 0.25f}, {3, 3, 0.25f}}},
      {"the upper-right corner, clamped", WrapMode::Clamp, 1.0f, 1.0f, {{3, 3, 1.0f}}},
      {"the right edge, clamped", WrapMode::Clamp, 1.0f, 0.5f, {{3, 1, 0.5f}, {3, 2, 0.5f}}},
      {"far past the edge, repeating",
       WrapMode::Repeat,
       1000.0f + 1.5f / 4,
       -7.0f + 2.5f / 4,
       {{1, 2, 1.0f}}},
      {"far past the edge, clamped", WrapMode::Clamp, -20.0f, 0.5f / 4, {{0, 0, 1.0f}}},
  };
  for (const Case& c : cases) {
    texture.wrapMode = c.mode;
    Color expected = Color::Clear();
    for (const Weight& w : c.weights) expected = expected + texture.GetPixel(w.x, w.y) * w.weight;
    // The tolerance is far tighter than half a byte step, because a sample is a float blend that
    // is not rounded to 8 bits; the default would let small errors in the weights through.
    EXPECT_TRUE(ColorNear(expected, texture.GetPixelBilinear(c.u, c.v), 1e-5f)) << c.what;
  }
}

TEST_F(TextureTest, ReadPixelsCopiesARectangleOfTheActiveTarget) {
  auto target = std::make_shared<RenderTarget>(6, 4);
  FillTagged(*target);
  RenderTarget::SetActive(target);
  Texture texture(5, 4);
  texture.Fill(Color(0, 0, 1, 1));

  texture.ReadPixels({2, 1, 3, 2}, 1, 2);  // source columns 2..4, rows 1..2 -> destination (1..3, 2..3)

  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      bool inside = x >= 1 && x <= 3 && y >= 2;
      // The copy moves pixels by (1 - 2, 2 - 1) = (-1, +1), so destination (x, y) came from source
      // (x + 1, y - 1). The blue fill marks pixels the copy must leave alone.
      Color expected = inside ? Tag(x + 1, y - 1) : Color(0, 0, 1, 1);
      EXPECT_TRUE(ColorNear(expected, texture.GetPixel(x, y))) << x << ", " << y;
    }
  }
  EXPECT_EQ(RenderTarget::Active(), target) << "reading back leaves the target active";
}

TEST_F(TextureTest, ReadPixelsOutsideTheSourceCopiesWhatOverlapsAndWarns) {
  auto target = std::make_shared<RenderTarget>(4, 4);
  FillTagged(*target);
  RenderTarget::SetActive(target);
  Texture texture(4, 4);
  testing::ExpectLog(LogLevel::Warning, "reaches outside");

  // The rectangle asks for columns and rows 2 to 5 of a 4 by 4 target. Just 2 and 3 exist, so a 2
  // by 2 block lands at (0, 0) and the rest stays clear.
  texture.ReadPixels({2, 2, 4, 4}, 0, 0);

  EXPECT_TRUE(ColorNear(Tag(2, 2), texture.GetPixel(0, 0)));
  EXPECT_TRUE(ColorNear(Tag(3, 3), texture.GetPixel(1, 1)));
  EXPECT_EQ(texture.GetPixel(2, 0), Color::Clear());
  EXPECT_EQ(texture.GetPixel(0, 2), Color::Clear());
}

TEST_F(TextureTest, PointBlitStretchesToTheNearestTexelOfEachPixelCentre) {
  Texture source(2, 2);
  FillTagged(source);
  // The scale is 2 across and 3 up, so each texel covers a block of 2 by 3 pixels and swapped axes
  // would show.
  RenderTarget up(4, 6);
  up.filterMode = FilterMode::Point;
  RenderTarget::Blit(source, up);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(up.GetPixel(x, y), source.GetPixel(x / 2, y / 3)) << x << ", " << y;
  }

  // Shrinking picks, for target pixel x, the source texel under (x + 0.5) / 2 of the way across.
  Texture wide(4, 4);
  FillTagged(wide);
  RenderTarget down(2, 2);
  down.filterMode = FilterMode::Point;
  RenderTarget::Blit(wide, down);
  // Pixel 0 looks at 0.5 / 2 * 4 = 1 and pixel 1 at 1.5 / 2 * 4 = 3, which gives texels 1 and 3 on
  // either axis.
  EXPECT_EQ(down.GetPixel(0, 0), wide.GetPixel(1, 1));
  EXPECT_EQ(down.GetPixel(1, 0), wide.GetPixel(3, 1));
  EXPECT_EQ(down.GetPixel(1, 1), wide.GetPixel(3, 3));
}

TEST_F(TextureTest, BilinearBlitBlendsWithTheTargetsFilterNotTheSources) {
  Texture source(2, 2);
  source.filterMode = FilterMode::Point;  // ignored: the target decides
  // Unlike the filter, the wrap mode of the source does count: with Repeat the outermost pixels,
  // at -0.25 and 1.25, would blend in the opposite edge and break the weights 0 and 1 below.
  source.wrapMode = WrapMode::Clamp;
  source.SetPixels(std::vector<Color>{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}});
  RenderTarget target(4, 4);
  target.filterMode = FilterMode::Bilinear;
  RenderTarget::Blit(source, target);

  // Target pixel x samples u = (x + 0.5) / 4: texel-space 2u - 0.5 = -0.25, 0.25, 0.75, 1.25, so the weight
  // of the right-hand column is 0, 0.25, 0.75, 1 (clamped at the edges).
  const float across[] = {0.0f, 0.25f, 0.75f, 1.0f};
  auto texel = [&](int x, int y) { return source.GetPixel(x, y); };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      float tx = across[x];
      float ty = across[y];
      Color expected = Mix(Mix(texel(0, 0), texel(1, 0), tx), Mix(texel(0, 1), texel(1, 1), tx), ty);
      // The target keeps 8 bits a channel, so the exact blend is rounded the same way before it is
      // compared.
      EXPECT_TRUE(ColorNear(Stored(expected), target.GetPixel(x, y))) << x << ", " << y;
    }
  }
}

TEST(SpriteTest, AZeroSizedRectangleCoversTheWholeTexture) {
  Sprite sprite;
  sprite.texture = std::make_shared<Texture>(8, 4);
  EXPECT_EQ(sprite.PixelRect(), glm::vec4(0, 0, 8, 4));
  EXPECT_EQ(sprite.UvRect(), glm::vec4(0, 0, 1, 1));
  // Each part is divided by the texture's size along its axis: 2/8, 1/4, 4/8 and 2/4.
  sprite.rect = {2, 1, 4, 2};
  EXPECT_EQ(sprite.PixelRect(), glm::vec4(2, 1, 4, 2));
  EXPECT_EQ(sprite.UvRect(), glm::vec4(0.25f, 0.25f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace engine
