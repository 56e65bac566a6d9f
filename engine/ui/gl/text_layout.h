// Lays a label's text out in its rectangle: lines broken at '\n' and, where a line is wider than the
// rectangle, at the last space that fits (a word wider than the rectangle keeps its own line and overflows);
// each line placed by the alignment's horizontal fraction, the block of lines by its vertical one. Sizes are
// in the label's own units with the origin at the rectangle's lower-left corner; fontSize is the em size.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/gl/font_atlas.h"
#include "engine/ui/ui_alignment.h"

namespace engine::gl {

struct PlacedGlyph {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no quads for spaces)
  int lineCount = 0;
};

TextBlock LayOutText(const FontAtlas& font, std::string_view utf8, float fontSize, glm::vec2 rectSize,
                     UiAlignment alignment);

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::gl
