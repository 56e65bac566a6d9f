/*
 * Turns a UTF-8 string into positioned glyph quads. The text is decoded to code points, split at
 * newlines, broken into lines measured in atlas units, and then placed in the label's units.
 * Breaking and drawing both take their steps from Advance, so a line's measured width matches
 * where the pen ends up.
 */
#include "engine/ui/gl/text_layout.h"

#include <cstdint>

namespace engine::gl {
namespace {

struct Line {
  size_t begin = 0;  // code point indices, end exclusive, trailing spaces left out
  size_t end = 0;
  float width = 0.0f;
};

// Kerning looks at the next code point of the whole text, even when that one lies past the end of
// the line.
float Advance(const FontAtlas& font, const std::vector<char32_t>& text, size_t i) {
  float advance = font.Find(text[i]).advance;
  if (i + 1 < text.size()) advance += font.Kerning(text[i], text[i + 1]);
  return advance;
}

float Width(const FontAtlas& font, const std::vector<char32_t>& text, size_t begin, size_t end) {
  float width = 0.0f;
  for (size_t i = begin; i < end; ++i) width += Advance(font, text, i);
  return width;
}

// Breaks one paragraph (no '\n' inside) into lines no wider than maxWidth where it can.
void BreakParagraph(const FontAtlas& font, const std::vector<char32_t>& text, size_t begin, size_t end,
                    float maxWidth, std::vector<Line>& lines) {
  size_t lineBegin = begin;
  while (true) {
    size_t lineEnd = end;
    // If all that remains fits, it becomes the last line and no break is sought.
    if (Width(font, text, lineBegin, end) > maxWidth) {
      // The last space at which the line still fits; none: the first space after the first word.
      size_t breakAt = std::string_view::npos;
      float width = 0.0f;
      for (size_t i = lineBegin; i < end; ++i) {
        if (text[i] == U' ' && i > lineBegin) {
          // Here width covers the text before this space. For "aa bb cc" at 10 units a character
          // and a limit of 50, the spaces come at 20 and 50; both fit, so the break falls after
          // "bb". Requiring i > lineBegin makes each line move forward, which lets the loop end.
          if (width <= maxWidth || breakAt == std::string_view::npos) breakAt = i;
          if (width > maxWidth) break;
        }
        width += Advance(font, text, i);
      }
      if (breakAt != std::string_view::npos) lineEnd = breakAt;
    }
    size_t trimmed = lineEnd;
    while (trimmed > lineBegin && text[trimmed - 1] == U' ') --trimmed;
    // Trailing spaces are left out of the width, or centred and right-aligned lines would look
    // shifted. An empty paragraph still adds a line, so "a\n\nb" makes three.
    lines.push_back({lineBegin, trimmed, Width(font, text, lineBegin, trimmed)});
    if (lineEnd >= end) return;
    lineBegin = lineEnd;
    while (lineBegin < end && text[lineBegin] == U' ') ++lineBegin;
    // Leftover spaces alone do not start another line.
    if (lineBegin >= end) return;
  }
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<uint8_t>(text[i]);
    // The top bits of the first byte give the sequence length. A stray continuation byte, or one
    // from 0xF8 up, gets 0.
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the payload bits of the first byte. For C3 A9 that is 3, and the loop makes (3 << 6) |
    // 0x29 = 0xE9.
    char32_t codePoint = length == 1 ? byte : byte & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(U'\uFFFD');
      // Skips one byte and not the whole claimed length, so a good character right after a broken
      // one is still read.
      ++i;
      continue;
    }
    out.push_back(codePoint);
    i += static_cast<size_t>(length);
  }
  return out;
}

TextBlock LayOutText(const FontAtlas& font, std::string_view utf8, float fontSize, glm::vec2 rectSize,
                     UiAlignment alignment) {
  TextBlock block;
  // The scale is a divisor below, so it must be positive.
  if (fontSize <= 0.0f) return block;
  const float scale = fontSize / FontAtlas::kBakeEm;
  std::vector<char32_t> text = DecodeUtf8(utf8);
  std::vector<Line> lines;
  size_t paragraph = 0;
  // The end of the text counts as a newline, so the last paragraph is laid out too and empty text
  // yields one empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      // The limit is converted to atlas units: at font size 24 the scale is 0.5 and a rectangle
      // 100 wide allows 200.
      BreakParagraph(font, text, paragraph, i, rectSize.x / scale, lines);
      paragraph = i + 1;
    }
  }
  block.lineCount = static_cast<int>(lines.size());

  const float lineHeight = font.LineHeight() * scale;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The fraction shares out the spare height: a block of 60 in a rectangle of 100 at 0.5 has its
  // top at 80. If the block is taller, the spare is negative and it overflows.
  const float top = rectSize.y - (rectSize.y - blockHeight) * VerticalFractionFromTop(alignment);
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(l);
    float pen = (rectSize.x - line.width * scale) * HorizontalFraction(alignment);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& glyph = font.Find(text[i]);
      if (glyph.max.x > glyph.min.x && glyph.max.y > glyph.min.y) {
        glm::vec2 origin(pen, baseline);
        block.glyphs.push_back(
            {origin + glyph.min * scale, origin + glyph.max * scale, glyph.uvMin, glyph.uvMax});
      }
      // Spaces add no quad but still move the pen.
      pen += Advance(font, text, i) * scale;
    }
  }
  return block;
}

}  // namespace engine::gl
