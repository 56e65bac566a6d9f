// The font atlas baked beside the shipped font is what the painter paints from it, so loading it gives the very
// atlas painting would; a baked file that is damaged or another font's is said in a warning naming the file and
// the byte, and the atlas is painted instead. No GPU needed.
//
// SNIP_REMAKE_FONT_ATLAS=1 writes the baked file afresh (scripts/bake_font_atlas) instead of comparing.
#include "engine/ui/gl/font_atlas.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/log_expect.h"
#include "tests/support/scratch_dir.h"

namespace engine::gl {
namespace {

const std::filesystem::path kFont = std::filesystem::path(SNIP_CONTENT_DIR) / "fonts" / "Quicksand-Bold.ttf";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ExpectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
  EXPECT_EQ(a.Size(), b.Size());
  EXPECT_TRUE(a.Pixels() == b.Pixels());
  EXPECT_EQ(a.Ascent(), b.Ascent());
  EXPECT_EQ(a.LineHeight(), b.LineHeight());
  for (char32_t c = 0; c < 300; ++c) {
    const Glyph& x = a.Find(c);
    const Glyph& y = b.Find(c);
    EXPECT_TRUE(x.min == y.min && x.max == y.max && x.uvMin == y.uvMin && x.uvMax == y.uvMax &&
                x.advance == y.advance)
        << "character " << static_cast<int>(c);
  }
}

TEST(FontAtlas, TheBakedAtlasIsWhatThePainterPaints) {
  std::string error;
  std::unique_ptr<FontAtlas> painted = FontAtlas::Paint(kFont, error);
  ASSERT_TRUE(painted) << error;
  const std::filesystem::path baked = FontAtlas::BakedFile(kFont);
  if (std::getenv("SNIP_REMAKE_FONT_ATLAS")) {
    WriteBytes(baked, painted->Baked());
    std::cout << "remade " << baked.string() << "\n";
  }
  EXPECT_TRUE(ReadBytes(baked) == painted->Baked())
      << baked.string() << " is not what the painter paints from the font: run scripts/bake_font_atlas";
  std::unique_ptr<FontAtlas> loaded = FontAtlas::Load(kFont, error);
  ASSERT_TRUE(loaded) << error;
  ExpectSameAtlas(*loaded, *painted);
}

TEST(FontAtlas, ABakedFileThatIsNotTheFontsIsPaintedOver) {
  std::string error;
  std::unique_ptr<FontAtlas> painted = FontAtlas::Paint(kFont, error);
  ASSERT_TRUE(painted) << error;
  const std::vector<uint8_t> good = painted->Baked();
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
      {"another format", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
      {"another font's", [](std::vector<uint8_t>& b) { b[16] ^= 1; }},
      {"other settings", [](std::vector<uint8_t>& b) { b[24] ^= 1; }},
      {"a height that is no power of two", [](std::vector<uint8_t>& b) { b[64] = 3; }},
      {"a glyph's place outside the atlas", [](std::vector<uint8_t>& b) { b[68 + 37 * 39 + 24] = 0x7f; }},
      {"a run of no texels", [](std::vector<uint8_t>& b) { b[b.size() - 1] = 0; }},
      {"bytes after the texels", [](std::vector<uint8_t>& b) { b.push_back(7); }},
  };
  testing::ScratchDir scratch;
  const std::filesystem::path font = scratch.Path() / "Font.ttf";
  std::filesystem::copy_file(kFont, font);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteBytes(FontAtlas::BakedFile(font), bytes);
    testing::ExpectLog(LogLevel::Warning, "Font.ttf.atlas: byte ");
    std::unique_ptr<FontAtlas> loaded = FontAtlas::Load(font, error);
    ASSERT_TRUE(loaded) << error;
    ExpectSameAtlas(*loaded, *painted);
  }
  // Without a baked file the atlas is painted, and says nothing.
  std::filesystem::remove(FontAtlas::BakedFile(font));
  std::unique_ptr<FontAtlas> loaded = FontAtlas::Load(font, error);
  ASSERT_TRUE(loaded) << error;
  ExpectSameAtlas(*loaded, *painted);
}

}  // namespace
}  // namespace engine::gl
