/*
 * Turns a font file into one texture of distance-field glyphs plus the metrics needed to place
 * them. Load and Paint both start with ReadFont, which sets the font data, the metrics and the
 * scale that the later steps rely on. Load then tries TakeBaked and falls back to PaintGlyphs,
 * while Paint goes straight to PaintGlyphs. Baked writes exactly the sequence of values TakeBaked
 * reads, so the two have to change together. Find and Kerning answer from the finished tables,
 * with '?' as the guaranteed fallback glyph.
 */
#include "engine/ui/gl/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/log/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine::gl {
namespace {

// Distance-field settings: kPadding atlas pixels of field around each glyph, the outline at the middle value.
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The field falls by 128 / 6, about 21.3, per atlas pixel, so it goes from 128 on the outline to 0
// just where the padding ends.
constexpr float kDistanceScale = 128.0f / static_cast<float>(kPadding);
constexpr int kAtlasWidth = 1024;

// Leaves out the control codes 0 to 31 and 127 to 159; they never become present, so Find answers
// them with '?'.
bool Printable(char32_t codePoint) {
  return (codePoint >= 32 && codePoint < 127) || (codePoint >= 160 && codePoint < 256);
}

constexpr std::string_view kBakedMagic = "SNIP-SDF-ATLAS-1";

// FNV-1a over the font file's bytes: which font an atlas was painted from.
uint64_t Fnv1a(const std::vector<unsigned char>& data) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char byte : data) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The baked file's values, little-endian.
struct BakedWriter {
  std::vector<uint8_t> bytes;
  void U8(uint8_t value) { bytes.push_back(value); }
  void U32(uint32_t value) {
    // Shifting writes the low byte first on any host: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
  }
  void U64(uint64_t value) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
  }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void Float(float value) {
    uint32_t raw = 0;
    // The bits are copied unchanged, so a float reads back identical; TakeBaked's exact comparison
    // of the metrics depends on that.
    std::memcpy(&raw, &value, sizeof raw);
    U32(raw);
  }
  void Bytes(std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
};

// A cursor over bytes it does not own. Each read checks the remaining length first and on failure
// returns false without moving, so `at` never passes the end and the subtractions below cannot
// wrap.
struct BakedReader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool U8(uint8_t& value) {
    if (at >= bytes.size()) return false;
    value = bytes[at++];
    return true;
  }
  bool U32(uint32_t& value) {
    if (bytes.size() - at < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
    return true;
  }
  bool U64(uint64_t& value) {
    if (bytes.size() - at < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(bytes[at++]) << (8 * i);
    return true;
  }
  bool I32(int32_t& value) {
    uint32_t raw = 0;
    if (!U32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
  }
  bool Float(float& value) {
    uint32_t raw = 0;
    if (!U32(raw)) return false;
    std::memcpy(&value, &raw, sizeof value);
    return true;
  }
  bool Bytes(std::string_view text) {
    if (bytes.size() - at < text.size() || !std::equal(text.begin(), text.end(), bytes.begin() + at))
      return false;
    at += text.size();
    return true;
  }
};

// The settings an atlas is painted with, as the baked file holds them.
void Settings(BakedWriter& out) {
  // Baked stores these values and TakeBaked compares them byte by byte. A new setting that affects
  // the painted pixels belongs here too, or atlases painted with its old value would still be
  // accepted.
  out.Float(FontAtlas::kBakeEm);
  out.I32(kPadding);
  out.I32(kOnEdge);
  out.Float(kDistanceScale);
  out.I32(kAtlasWidth);
}

}  // namespace

// stb_truetype does not copy the file: `info` points into `data`, so the bytes must stay unchanged
// for as long as glyphs or kerning are read.
struct FontAtlas::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() : font_(std::make_unique<Font>()) {}
// Defined here, where Font is complete, because the unique_ptr needs the full type to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::ReadFont(const std::filesystem::path& file, std::string& error) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = file.string() + ": cannot read the font";
    return false;
  }
  Font& font = *font_;
  font.data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  // The empty check comes first, so stb_truetype is not handed a buffer with nothing in it. Index
  // 0 picks the first font of a collection.
  if (font.data.empty() ||
      !stbtt_InitFont(&font.info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0))) {
    error = file.string() + ": not a TrueType font";
    return false;
  }
  const stbtt_fontinfo* info = &font.info;
  // Factor from font units to atlas units: a font of 2048 units per em gets 48 / 2048, about
  // 0.0234, so an ascent of 1900 units becomes about 44.5.
  scale_ = stbtt_ScaleForMappingEmToPixels(info, kBakeEm);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
  // Glyph index 0 means the font lacks the character. Find returns the '?' glyph without checking,
  // so a font without one is refused here.
  if (stbtt_FindGlyphIndex(info, '?') == 0) {
    error = file.string() + ": the font has no '?' to stand in for missing characters";
    return false;
  }
  return true;
}

std::unique_ptr<FontAtlas> FontAtlas::Paint(const std::filesystem::path& file, std::string& error) {
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  if (!atlas->ReadFont(file, error)) return nullptr;
  atlas->PaintGlyphs();  // ReadFont has made sure of the '?'
  return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  if (!atlas->ReadFont(file, error)) return nullptr;
  const std::filesystem::path baked = BakedFile(file);
  std::ifstream stream(baked, std::ios::binary);
  // A missing baked file is no error and gives no warning; only one that is there but refused is
  // reported.
  if (stream) {
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    std::string expected;
    size_t at = 0;
    if (atlas->TakeBaked(bytes, expected, at)) return atlas;
    Log::Warning(baked.string() + ": byte " + std::to_string(at) + ": expected " + expected +
                 "; the atlas is painted from the font instead");
  }
  atlas->PaintGlyphs();  // ReadFont has made sure of the '?'
  return atlas;
}

// Works in two passes: the first renders the glyphs and gives each a place, the second copies them
// in. The texture coordinates divide by the atlas height, which is known only once every glyph has
// its place.
void FontAtlas::PaintGlyphs() {
  const stbtt_fontinfo* info = &font_->info;
  // Render every glyph, then shelf-pack them: rows of glyphs left to right, a new row when one is full.
  struct Bitmap {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, xoff = 0, yoff = 0;
  };
  std::vector<Bitmap> bitmaps(256);
  glyphs_.assign(256, Glyph{});
  present_.assign(256, false);
  // Starting at 1 and leaving one texel after each glyph keeps linear filtering from picking up a
  // neighbour.
  int x = 1;
  int y = 1;
  int rowHeight = 0;
  std::vector<glm::ivec2> placed(256, glm::ivec2(0));
  for (char32_t c = 0; c < 256; ++c) {
    if (!Printable(c)) continue;
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(c));
    // A space is kept even when the font has no glyph for it, so that text still advances.
    if (index == 0 && c != ' ') continue;
    present_[c] = true;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    glyphs_[c].advance = static_cast<float>(advance) * scale_;
    Bitmap& b = bitmaps[c];
    b.pixels = stbtt_GetGlyphSDF(info, scale_, index, kPadding, kOnEdge, kDistanceScale, &b.width, &b.height,
                                 &b.xoff, &b.yoff);
    // A glyph without an outline, such as a space, has no bitmap: its advance is already set and
    // its quad stays empty.
    if (!b.pixels) continue;
    // With x at 1000, a glyph 30 wide would need 1031 of the 1024 columns, so it starts a new row
    // below the tallest glyph of this one.
    if (x + b.width + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    placed[c] = {x, y};
    x += b.width + 1;
    rowHeight = std::max(rowHeight, b.height);
  }
  // Rounds up to a power of two, which TakeBaked insists on: y 300 with a row 60 high needs 361
  // and gets 512.
  int height = 1;
  while (height < y + rowHeight + 1) height *= 2;
  size_ = {kAtlasWidth, height};
  // Zero is the value farthest outside an outline, so the gaps between glyphs read as empty.
  pixels_.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height), 0);
  glm::vec2 size(size_);
  for (char32_t c = 0; c < 256; ++c) {
    Bitmap& b = bitmaps[c];
    if (!b.pixels) continue;
    glm::ivec2 at = placed[c];
    for (int row = 0; row < b.height; ++row) {
      std::copy_n(b.pixels + row * b.width, b.width,
                  pixels_.begin() + (static_cast<ptrdiff_t>(at.y + row) * kAtlasWidth + at.x));
    }
    Glyph& glyph = glyphs_[c];
    // Bitmap rows run downwards from yoff below the pen; the quad runs upwards.
    glyph.min = {static_cast<float>(b.xoff), static_cast<float>(-(b.yoff + b.height))};
    // With yoff -36 and height 48 the quad runs from y = -12 below the baseline to y = 36 above
    // it.
    glyph.max = {static_cast<float>(b.xoff + b.width), static_cast<float>(-b.yoff)};
    // Atlas rows run from the top down too, so the quad's bottom edge samples the glyph's last row.
    glyph.uvMin = {static_cast<float>(at.x) / size.x, static_cast<float>(at.y + b.height) / size.y};
    glyph.uvMax = {static_cast<float>(at.x + b.width) / size.x, static_cast<float>(at.y) / size.y};
    stbtt_FreeSDF(b.pixels, nullptr);
  }
}

std::filesystem::path FontAtlas::BakedFile(const std::filesystem::path& font) {
  std::filesystem::path baked = font;
  // Appends to the whole name and keeps the extension: "a.ttf" becomes "a.ttf.atlas".
  baked += ".atlas";
  return baked;
}

std::vector<uint8_t> FontAtlas::Baked() const {
  BakedWriter out;
  out.Bytes(kBakedMagic);
  out.U64(Fnv1a(font_->data));
  Settings(out);
  out.Float(ascent_);
  out.Float(descent_);
  out.Float(lineGap_);
  out.Float(scale_);
  out.I32(size_.x);
  out.I32(size_.y);
  for (size_t c = 0; c < 256; ++c) {
    const Glyph& g = glyphs_[c];
    // Every code point gets a record of 37 bytes, one flag and nine floats, whether present or
    // not, so the reader needs no index.
    out.U8(present_[c] ? 1 : 0);
    for (float value :
         {g.min.x, g.min.y, g.max.x, g.max.y, g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y, g.advance}) {
      out.Float(value);
    }
  }
  // The field is mostly empty between the glyphs: runs of the same byte are written as (byte, length).
  for (size_t i = 0; i < pixels_.size();) {
    // A length has to fit one byte, so 600 equal texels become runs of 255, 255 and 90. A run is
    // at least 1, which keeps the loop moving.
    size_t run = 1;
    while (i + run < pixels_.size() && pixels_[i + run] == pixels_[i] && run < 255) ++run;
    out.U8(pixels_[i]);
    out.U8(static_cast<uint8_t>(run));
    i += run;
  }
  // A member is not moved from implicitly on return; without std::move the buffer would be copied.
  return std::move(out.bytes);
}

// Reads everything into locals and assigns the members only after the last check, so a refused
// file leaves the atlas as ReadFont left it.
bool FontAtlas::TakeBaked(const std::vector<uint8_t>& bytes, std::string& expected, size_t& at) {
  BakedReader in{bytes};
  auto fail = [&](std::string what) {
    expected = std::move(what);
    // The reader's position: the start of a value that was cut short, or just past one that was
    // read in full and then refused.
    at = in.at;
    return false;
  };
  if (!in.Bytes(kBakedMagic)) return fail("a baked font atlas (\"" + std::string(kBakedMagic) + "\")");
  uint64_t hash = 0;
  if (!in.U64(hash) || hash != Fnv1a(font_->data)) return fail("the atlas of this font file");
  BakedWriter settings;
  Settings(settings);
  for (uint8_t byte : settings.bytes) {
    uint8_t read = 0;
    if (!in.U8(read) || read != byte) return fail("the atlas of this program's distance-field settings");
  }
  // The metrics come from the font itself; the file's must agree with them.
  for (float metric : {ascent_, descent_, lineGap_, scale_}) {
    float read = 0.0f;
    if (!in.Float(read) || read != metric) return fail("the font's own metrics");
  }
  glm::ivec2 size{0};
  // Bounds the size before anything is reserved, at most 1024 x 8192 bytes. A power of two shares
  // no bit with the number below it: 512 & 511 is 0, while 768 & 767 is 512.
  if (!in.I32(size.x) || !in.I32(size.y) || size.x != kAtlasWidth || size.y < 1 || size.y > 8192 ||
      (size.y & (size.y - 1)) != 0) {
    return fail("an atlas " + std::to_string(kAtlasWidth) + " wide and a power of two up to 8192 high");
  }
  std::vector<Glyph> glyphs(256);
  std::vector<bool> present(256, false);
  for (size_t c = 0; c < 256; ++c) {
    uint8_t has = 0;
    if (!in.U8(has) || has > 1) return fail("0 or 1 for whether the font has character " + std::to_string(c));
    present[c] = has == 1;
    Glyph& g = glyphs[c];
    float* values[] = {&g.min.x,   &g.min.y,   &g.max.x,   &g.max.y,  &g.uvMin.x,
                       &g.uvMin.y, &g.uvMax.x, &g.uvMax.y, &g.advance};
    for (float* value : values) {
      // NaN has to be caught here, since both comparisons of the range check below would let it
      // through.
      if (!in.Float(*value) || !std::isfinite(*value))
        return fail("character " + std::to_string(c) + "'s metrics");
    }
    for (float uv : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}) {
      if (uv < 0.0f || uv > 1.0f) return fail("character " + std::to_string(c) + "'s place within the atlas");
    }
  }
  // Find falls back on '?' without looking at present_.
  if (!present['?']) return fail("a '?' to stand in for missing characters");
  std::vector<uint8_t> pixels;
  const size_t count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
  pixels.reserve(count);
  while (pixels.size() < count) {
    uint8_t value = 0;
    uint8_t run = 0;
    // A run of zero would make no progress and one past the end would overfill the atlas; with
    // both refused, the loop ends on exactly `count` texels.
    if (!in.U8(value) || !in.U8(run) || run == 0 || pixels.size() + run > count) {
      return fail("runs of the atlas's " + std::to_string(count) + " texels");
    }
    pixels.insert(pixels.end(), run, value);
  }
  if (in.at != bytes.size()) return fail("the end of the file after the atlas's texels");
  glyphs_ = std::move(glyphs);
  present_ = std::move(present);
  size_ = size;
  pixels_ = std::move(pixels);
  return true;
}

const Glyph& FontAtlas::Find(char32_t codePoint) const {
  // The range test has to come first, as both tables hold just 256 entries.
  if (codePoint < 256 && present_[codePoint]) return glyphs_[codePoint];
  return glyphs_['?'];
}

// Reads the font's own tables, which is why font_ is kept after the atlas is made. A character
// that shows as '?' gets no kerning.
float FontAtlas::Kerning(char32_t left, char32_t right) const {
  if (left >= 256 || right >= 256 || !present_[left] || !present_[right]) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

}  // namespace engine::gl
