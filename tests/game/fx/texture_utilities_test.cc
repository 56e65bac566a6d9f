// Texture read-back on the built-in CPU backend: where ScaleTexture samples its source and in which order it
// fills the result, TexResize's point filtering, which render target each function leaves active, and the
// pixel GetPixelFromUV picks. Pixels are compared as stored bytes, so a sample half a texel off shows.
#include "game/fx/texture_utilities.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "game/fx/corner_resample.h"

namespace game::ExtensionMethod {
namespace {

using engine::Color;
using engine::RenderTarget;
using engine::Texture;

struct Rgba {
  int r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

Rgba StoredAt(const Texture& texture, size_t index) {
  const uint8_t* at = &texture.Bytes()[index * 4];
  return {at[0], at[1], at[2], at[3]};
}

Rgba StoredAt(const Texture& texture, int x, int y) {
  return StoredAt(texture,
                  static_cast<size_t>(y) * static_cast<size_t>(texture.Width()) + static_cast<size_t>(x));
}

void Store(Texture& texture, int x, int y, Rgba p) {
  uint8_t* at = &texture.MutableBytes()[(static_cast<size_t>(y) * static_cast<size_t>(texture.Width()) +
                                         static_cast<size_t>(x)) *
                                        4];
  at[0] = static_cast<uint8_t>(p.r);
  at[1] = static_cast<uint8_t>(p.g);
  at[2] = static_cast<uint8_t>(p.b);
  at[3] = static_cast<uint8_t>(p.a);
}

// A colour that names its pixel: red counts columns, green rows.
Rgba Tag(int x, int y) {
  return {20 * x + 10, 20 * y + 10, 77, 255};
}

void FillTagged(Texture& texture) {
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) Store(texture, x, y, Tag(x, y));
  }
}

// The active render target is one per process, as on a GPU context: every test starts and ends on the screen.
class TextureUtilities : public ::testing::Test {
 protected:
  void SetUp() override { RenderTarget::SetActive(nullptr); }
  void TearDown() override { RenderTarget::SetActive(nullptr); }
};

// --- ScaleTexture ------------------------------------------------------------------------------------------

// An 8 × 4 source whose columns and rows carry uneven steps, so that every destination pixel of a half-size
// copy names the two columns and two rows it blended.
constexpr std::array<int, 8> kColumnRed = {0, 10, 30, 60, 100, 150, 210, 250};
constexpr std::array<int, 4> kRowGreen = {0, 40, 100, 240};

std::shared_ptr<RenderTarget> StepsTarget() {
  auto target = std::make_shared<RenderTarget>(8, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) Store(*target, x, y, {kColumnRed[x], kRowGreen[y], 0, 255});
  }
  return target;
}

TEST_F(TextureUtilities, ScaleTextureSamplesLowerLeftCornersRowByRow) {
  auto source = StepsTarget();
  std::shared_ptr<Texture> scaled = ScaleTexture(source, 4, 2);
  ASSERT_EQ(scaled->Width(), 4);
  ASSERT_EQ(scaled->Height(), 2);
  EXPECT_EQ(scaled->Format(), engine::TextureFormat::RGBA32);
  EXPECT_TRUE(scaled->HasMipChain());

  // Destination column x samples u = x / 4, source x = 2x - 0.5: halfway between columns 2x - 1 and 2x (the
  // first one wraps round to column 7). Pixel centres would blend 2x and 2x + 1 instead: 5, 45, 125, 230.
  const int red[4] = {(250 + 0) / 2, (10 + 30) / 2, (60 + 100) / 2, (150 + 210) / 2};
  // Rows likewise: row 0 blends source rows 3 and 0, row 1 rows 1 and 2.
  const int green[2] = {(240 + 0) / 2, (40 + 100) / 2};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(StoredAt(*scaled, x, y), (Rgba{red[x], green[y], 0, 255})) << x << ", " << y;
    }
  }
  // Row after row from the bottom up: index targetWidth starts the second row.
  EXPECT_EQ(StoredAt(*scaled, 3), (Rgba{180, 120, 0, 255}));
  EXPECT_EQ(StoredAt(*scaled, 4), (Rgba{125, 70, 0, 255}));
}

TEST_F(TextureUtilities, ScaleTextureLeavesItsSourceTheActiveTarget) {
  auto source = StepsTarget();
  auto other = std::make_shared<RenderTarget>(2, 2);
  for (const std::shared_ptr<RenderTarget>& before : {std::shared_ptr<RenderTarget>(), other}) {
    RenderTarget::SetActive(before);
    ScaleTexture(source, 3, 5);
    EXPECT_EQ(RenderTarget::Active(), source);
  }
}

// The game's own use: a 2048 × 2048 print capture halved to 1024 × 1024. Destination (x, y) samples
// (x / 1024, y / 1024), the shared corner of source pixels 2x - 1, 2x and rows 2y - 1, 2y: the mean of the
// four.
TEST_F(TextureUtilities, ScaleTextureHalvesAPrintCapture) {
  auto source = std::make_shared<RenderTarget>(2048, 2048);
  // Multiples of 4, so every four-pixel mean is a whole byte.
  auto red = [](int x, int y) { return 4 * ((x * 5 + y * 3) % 64); };
  auto green = [](int x, int y) { return 4 * ((x ^ (y * 7)) % 64); };
  for (int y = 0; y < 2048; ++y) {
    for (int x = 0; x < 2048; ++x) Store(*source, x, y, {red(x, y), green(x, y), 128, 255});
  }
  std::shared_ptr<Texture> scaled = ScaleTexture(source, 1024, 1024);
  ASSERT_EQ(scaled->Width(), 1024);
  ASSERT_EQ(scaled->Height(), 1024);

  auto wrap = [](int i) { return (i + 2048) % 2048; };
  auto mean = [&](auto channel, int x, int y) {
    int sum = 0;
    for (int sy : {wrap(2 * y - 1), 2 * y}) {
      for (int sx : {wrap(2 * x - 1), 2 * x}) sum += channel(sx, sy);
    }
    return sum / 4;
  };
  for (auto [x, y] :
       {std::pair{0, 0}, {1, 0}, {0, 1}, {511, 0}, {1023, 0}, {0, 1023}, {300, 700}, {1023, 1023}}) {
    EXPECT_EQ(StoredAt(*scaled, x, y), (Rgba{mean(red, x, y), mean(green, x, y), 128, 255}))
        << x << ", " << y;
  }
  EXPECT_EQ(RenderTarget::Active(), source);
}

// The halving path takes integer means and settles the halfway ones by the general path's float steps: over
// random pixels, sizes and both wrap modes, ScaleTexture and the general path give exactly the bytes of one
// bilinear sample per pixel through Texture::GetPixelBilinear and SetPixelAt, halfway roundings included.
TEST_F(TextureUtilities, ScaleTextureGivesTheBytesOfOneBilinearSampleAPixel) {
  std::mt19937 random(21);
  auto reference = [](const Texture& source, engine::WrapMode wrap, int width, int height) {
    Texture copy = source;
    copy.wrapMode = wrap;
    Texture result(width, height);
    const float incX = 1.0f / static_cast<float>(width);  // (x / width as the step times x)
    const float incY = 1.0f / static_cast<float>(height);
    size_t index = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        result.SetPixelAt(index++,
                          copy.GetPixelBilinear(incX * static_cast<float>(x), incY * static_cast<float>(y)));
      }
    }
    return std::vector<uint8_t>(result.Bytes().begin(), result.Bytes().end());
  };
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  std::vector<Case> cases = {{2048, 2048, 1024, 1024}, {8, 4, 4, 2}, {2, 2, 1, 1}, {512, 64, 256, 32},
                             {100, 60, 50, 30},        {7, 5, 3, 2}, {8, 8, 3, 5}, {3, 3, 9, 7}};
  std::uniform_int_distribution<int> size(1, 300);
  for (int i = 0; i < 12; ++i) {
    int width = size(random), height = size(random);
    cases.push_back({2 * width, 2 * height, width, height});                    // halvings
    cases.push_back({size(random), size(random), size(random), size(random)});  // anything
  }
  std::uniform_int_distribution<int> byte(0, 255);
  for (const Case& c : cases) {
    auto target = std::make_shared<RenderTarget>(c.sourceWidth, c.sourceHeight);
    for (uint8_t& value : target->MutableBytes()) value = static_cast<uint8_t>(byte(random));
    SCOPED_TRACE(std::to_string(c.sourceWidth) + " x " + std::to_string(c.sourceHeight) + " to " +
                 std::to_string(c.width) + " x " + std::to_string(c.height));
    std::shared_ptr<Texture> scaled = ScaleTexture(target, c.width, c.height);
    std::vector<uint8_t> expected = reference(*target, engine::WrapMode::Repeat, c.width, c.height);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), scaled->Bytes().begin(), scaled->Bytes().end()));
    for (engine::WrapMode wrap : {engine::WrapMode::Repeat, engine::WrapMode::Clamp}) {
      Texture general(c.width, c.height);
      ResampleAtCornersBilinear(*target, wrap, general);
      Texture either(c.width, c.height);
      ResampleAtCorners(*target, wrap, either);
      std::vector<uint8_t> sampled = reference(*target, wrap, c.width, c.height);
      EXPECT_TRUE(std::equal(sampled.begin(), sampled.end(), general.Bytes().begin(), general.Bytes().end()));
      EXPECT_TRUE(std::equal(sampled.begin(), sampled.end(), either.Bytes().begin(), either.Bytes().end()));
    }
  }
}

// A target's clear is carried out when its pixels are read: what a read sees is the clear, then the writes
// after it.
TEST_F(TextureUtilities, AClearedTargetReadsAsItsClearColour) {
  auto target = std::make_shared<RenderTarget>(4, 2);
  target->Fill(Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(StoredAt(*target, 7), (Rgba{255, 0, 0, 255}));
  target->Fill(Color(0.0f, 0.0f, 1.0f, 1.0f));
  target->SetPixel(1, 0, Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(StoredAt(*target, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(StoredAt(*target, 1), (Rgba{0, 255, 0, 255}));
  // Sampled in place: the first pixel blends blue alone (columns 3 and 0, rows 1 and 0), the second a quarter
  // of the green.
  std::shared_ptr<Texture> scaled = ScaleTexture(target, 2, 1);
  target->Fill(Color(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(StoredAt(*scaled, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(StoredAt(*scaled, 1), (Rgba{0, 64, 191, 255}));
}

// --- TexResize ---------------------------------------------------------------------------------------------

TEST_F(TextureUtilities, TexResizePicksTheNearestTexelAndLeavesItsTargetActive) {
  Texture source(4, 4);
  FillTagged(source);
  struct Case {
    int sizeX, sizeY;
    // The source column and row that destination pixel (x, y) shows, pixel centre to nearest texel.
    int (*column)(int x);
    int (*row)(int y);
  };
  const Case cases[] = {
      {2, 2, [](int x) { return 2 * x + 1; }, [](int y) { return 2 * y + 1; }},
      {8, 2, [](int x) { return x / 2; }, [](int y) { return 2 * y + 1; }},
      {4, 4, [](int x) { return x; }, [](int y) { return y; }},
  };
  for (const Case& c : cases) {
    std::shared_ptr<Texture> resized = TexResize(source, c.sizeX, c.sizeY);
    ASSERT_EQ(resized->Width(), c.sizeX);
    ASSERT_EQ(resized->Height(), c.sizeY);
    EXPECT_EQ(resized->filterMode, engine::FilterMode::Point);
    for (int y = 0; y < c.sizeY; ++y) {
      for (int x = 0; x < c.sizeX; ++x) {
        EXPECT_EQ(StoredAt(*resized, x, y), Tag(c.column(x), c.row(y)))
            << c.sizeX << " × " << c.sizeY << " at " << x << ", " << y;
      }
    }
    std::shared_ptr<RenderTarget> active = RenderTarget::Active();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Width(), c.sizeX);
    EXPECT_EQ(active->Height(), c.sizeY);
    EXPECT_EQ(active->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(active->DepthBits(), 24);
  }
}

// --- toTexture2D -------------------------------------------------------------------------------------------

TEST_F(TextureUtilities, ToTexture2DCopiesAndRestoresTheActiveTarget) {
  Texture source(3, 2);
  FillTagged(source);
  auto other = std::make_shared<RenderTarget>(5, 5);
  for (const std::shared_ptr<RenderTarget>& before : {std::shared_ptr<RenderTarget>(), other}) {
    RenderTarget::SetActive(before);
    std::shared_ptr<Texture> copy = toTexture2D(source);
    EXPECT_EQ(RenderTarget::Active(), before);
    ASSERT_EQ(copy->Width(), 3);
    ASSERT_EQ(copy->Height(), 2);
    EXPECT_EQ(copy->Format(), engine::TextureFormat::ARGB32);
    EXPECT_FALSE(copy->HasMipChain());
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(StoredAt(*copy, x, y), Tag(x, y)) << x << ", " << y;
    }
  }
}

// --- GetPixelFromUV ----------------------------------------------------------------------------------------

TEST_F(TextureUtilities, GetPixelFromUVRoundsHalvesToEvenAndWrapsPastTheEdge) {
  Texture texture(4, 4);
  FillTagged(texture);
  struct Case {
    glm::vec2 uv;
    engine::WrapMode wrap;
    int column, row;
  };
  using engine::WrapMode;
  const Case cases[] = {
      {{0.625f, 0.375f}, WrapMode::Repeat, 2, 2},  // 2.5 and 1.5 both round to 2
      {{0.375f, 0.625f}, WrapMode::Repeat, 2, 2},
      {{0.125f, 0.8f}, WrapMode::Repeat, 0, 3},  // 0.5 rounds to 0; 3.2 to 3
      {{0.3f, 0.0f}, WrapMode::Repeat, 1, 0},
      // One past the last column or row: the wrap mode decides.
      {{1.0f, 0.25f}, WrapMode::Repeat, 0, 1},
      {{1.0f, 0.25f}, WrapMode::Clamp, 3, 1},
      {{0.875f, 1.0f}, WrapMode::Repeat, 0, 0},  // 3.5 rounds to 4
      {{0.875f, 1.0f}, WrapMode::Clamp, 3, 3},
  };
  for (const Case& c : cases) {
    texture.wrapMode = c.wrap;
    Color pixel = GetPixelFromUV(c.uv, texture);
    Color expected = texture.GetPixel(c.column, c.row);
    EXPECT_EQ(pixel, expected) << c.uv.x << ", " << c.uv.y;
    EXPECT_EQ(pixel.r, static_cast<float>(Tag(c.column, c.row).r) / 255.0f) << c.uv.x << ", " << c.uv.y;
  }
}

}  // namespace
}  // namespace game::ExtensionMethod
