/*
 * Bakes a TrueType file into one distance-field texture plus the metrics needed to place text.
 * Load does the work in two passes: it renders and places the glyphs first, because the atlas
 * height is known only after the last one, then copies the bitmaps in and derives quads and
 * texture coordinates. Find and Kerning afterwards answer from those tables and from the font
 * data, which stays in memory for kerning.
 */
#include "engine/ui/gl/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine::gl {
namespace {

// Distance-field settings: kPadding atlas pixels of field around each glyph, the outline at the middle value.
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// 128 / 6 is about 21.3 levels per pixel, so the field falls from 128 on the outline to 0 six
// pixels outside it.
constexpr float kDistanceScale = 128.0f / static_cast<float>(kPadding);
constexpr int kAtlasWidth = 1024;

// Leaves out the control codes 0 to 31 and 127 to 159.
bool Printable(char32_t codePoint) {
  return (codePoint >= 32 && codePoint < 127) || (codePoint >= 160 && codePoint < 256);
}

}  // namespace

// stb_truetype keeps a pointer into the bytes it was given, so data must live as long as info and
// must not be changed or reallocated after stbtt_InitFont.
struct FontAtlas::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() : font_(std::make_unique<Font>()) {}
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = file.string() + ": cannot read the font";
    return nullptr;
  }
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  Font& font = *atlas->font_;
  font.data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (font.data.empty() ||
      !stbtt_InitFont(&font.info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0))) {
    error = file.string() + ": not a TrueType font";
    return nullptr;
  }
  const stbtt_fontinfo* info = &font.info;
  // For a font with 2048 units to the em this is 48 / 2048, about 0.023.
  atlas->scale_ = stbtt_ScaleForMappingEmToPixels(info, kBakeEm);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
  atlas->ascent_ = static_cast<float>(ascent) * atlas->scale_;
  atlas->descent_ = static_cast<float>(descent) * atlas->scale_;
  atlas->lineGap_ = static_cast<float>(lineGap) * atlas->scale_;

  // Render every glyph, then shelf-pack them: rows of glyphs left to right, a new row when one is full.
  struct Bitmap {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, xoff = 0, yoff = 0;
  };
  std::vector<Bitmap> bitmaps(256);
  atlas->glyphs_.assign(256, Glyph{});
  atlas->present_.assign(256, false);
  // Packing starts one texel in and leaves one texel between glyphs, so linear filtering at a
  // glyph's edge does not pick up its neighbour.
  int x = 1;
  int y = 1;
  int rowHeight = 0;
  std::vector<glm::ivec2> placed(256, glm::ivec2(0));
  for (char32_t c = 0; c < 256; ++c) {
    if (!Printable(c)) continue;
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(c));
    // Index 0 is the font's missing-glyph shape. The space is let through regardless, since it
    // needs an advance and not a picture.
    if (index == 0 && c != ' ') continue;
    atlas->present_[c] = true;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    atlas->glyphs_[c].advance = static_cast<float>(advance) * atlas->scale_;
    Bitmap& b = bitmaps[c];
    b.pixels = stbtt_GetGlyphSDF(info, atlas->scale_, index, kPadding, kOnEdge, kDistanceScale, &b.width,
                                 &b.height, &b.xoff, &b.yoff);
    // A glyph without an outline, such as the space, has no bitmap: it keeps its advance and an
    // empty quad.
    if (!b.pixels) continue;
    // A glyph 40 wide at x = 990 would need 1031 columns, so it opens a new row below the tallest
    // glyph of this one.
    if (x + b.width + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    placed[c] = {x, y};
    x += b.width + 1;
    rowHeight = std::max(rowHeight, b.height);
  }
  // Doubles up to a power of two that holds the last row and its gap: 301 rows needed give 512.
  int height = 1;
  while (height < y + rowHeight + 1) height *= 2;
  atlas->size_ = {kAtlasWidth, height};
  atlas->pixels_.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height), 0);
  glm::vec2 size(atlas->size_);
  for (char32_t c = 0; c < 256; ++c) {
    Bitmap& b = bitmaps[c];
    if (!b.pixels) continue;
    glm::ivec2 at = placed[c];
    for (int row = 0; row < b.height; ++row) {
      std::copy_n(b.pixels + row * b.width, b.width,
                  atlas->pixels_.begin() + (static_cast<ptrdiff_t>(at.y + row) * kAtlasWidth + at.x));
    }
    Glyph& glyph = atlas->glyphs_[c];
    // Bitmap rows run downwards from yoff below the pen; the quad runs upwards.
    glyph.min = {static_cast<float>(b.xoff), static_cast<float>(-(b.yoff + b.height))};
    // With yoff -30 and height 40 the quad runs from y = -10 up to y = 30, field padding included.
    glyph.max = {static_cast<float>(b.xoff + b.width), static_cast<float>(-b.yoff)};
    // Atlas rows run from the top down too, so the quad's bottom edge samples the glyph's last row.
    glyph.uvMin = {static_cast<float>(at.x) / size.x, static_cast<float>(at.y + b.height) / size.y};
    glyph.uvMax = {static_cast<float>(at.x + b.width) / size.x, static_cast<float>(at.y) / size.y};
    stbtt_FreeSDF(b.pixels, nullptr);
  }
  // Find falls back on '?' without checking, so an atlas lacking it is refused. The bitmaps have
  // been freed by this point.
  if (!atlas->present_['?']) {
    error = file.string() + ": the font has no '?' to stand in for missing characters";
    return nullptr;
  }
  return atlas;
}

const Glyph& FontAtlas::Find(char32_t codePoint) const {
  if (codePoint < 256 && present_[codePoint]) return glyphs_[codePoint];
  return glyphs_['?'];
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  // Characters drawn as '?' get no kerning.
  if (left >= 256 || right >= 256 || !present_[left] || !present_[right]) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

}  // namespace engine::gl
