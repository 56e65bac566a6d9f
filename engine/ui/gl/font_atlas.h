// A font made ready for the GPU: the glyphs of printable ASCII and Latin-1 rendered once with stb_truetype as
// signed distance fields into one single-channel atlas, so labels stay crisp at any size and scale. Metrics
// are kept in "atlas units": pixels at the em size the atlas was made at (kBakeEm), y up from the baseline.
//
// Painting the fields is most of what the first frame costs, so the atlas is painted ahead of time too and kept
// beside the font ("<font>.atlas", scripts/bake_font_atlas): Load takes that baked atlas when it is the one this
// font and these settings paint, and paints it afresh otherwise (a test holds the baked file to the painter).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::gl {

struct Glyph {
  // The glyph's quad relative to the pen on the baseline, y up; empty for a space.
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  // The quad's texture coordinates: (u, v) at min, (u, v) at max.
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  float advance = 0.0f;
};

class FontAtlas {
 public:
  static constexpr float kBakeEm = 48.0f;

  // The atlas of a TrueType file, or nullptr with `error` saying why: the baked one beside it when that is this
  // font's (a baked file that is not, or is damaged, is said in a warning and painted over), else painted.
  static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string& error);
  // The same, always painted from the font.
  static std::unique_ptr<FontAtlas> Paint(const std::filesystem::path& file, std::string& error);
  // Where Load looks for the baked atlas of `font`.
  static std::filesystem::path BakedFile(const std::filesystem::path& font);
  // The atlas in the baked file's form.
  std::vector<uint8_t> Baked() const;
  ~FontAtlas();

  // The glyph for a code point; characters the font or the atlas lacks show as '?'.
  const Glyph& Find(char32_t codePoint) const;
  float Kerning(char32_t left, char32_t right) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // below the baseline: negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }

  glm::ivec2 Size() const { return size_; }
  // One byte per texel, rows from the top of the atlas down.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

 private:
  FontAtlas();
  struct Font;

  // Reads the font's file into font_; false with `error` when it is not a TrueType font with a '?'.
  bool ReadFont(const std::filesystem::path& file, std::string& error);
  void PaintGlyphs();
  // Takes the baked form; false with `expected` (and the byte it was expected at) when it is not this font's.
  bool TakeBaked(const std::vector<uint8_t>& bytes, std::string& expected, size_t& at);

  std::unique_ptr<Font> font_;
  std::vector<Glyph> glyphs_;  // by code point, 0 to 255
  std::vector<bool> present_;  // whether the font has the code point
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  float scale_ = 1.0f;  // font units to atlas units
  glm::ivec2 size_{0};
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::gl
