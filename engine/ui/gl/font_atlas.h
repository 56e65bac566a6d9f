// A font made ready for the GPU: the glyphs of printable ASCII and Latin-1 rendered once with stb_truetype as
// signed distance fields into one single-channel atlas, so labels stay crisp at any size and scale. Metrics
// are kept in "atlas units": pixels at the em size the atlas was made at (kBakeEm), y up from the baseline.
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

  // The atlas of a TrueType file, or nullptr with `error` saying why.
  static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string& error);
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
