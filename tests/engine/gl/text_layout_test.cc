// Laying label text out: alignment in the rectangle, line breaks at '\n' and at spaces where a line would not
// fit, sizes in proportion to the font size, and stand-ins for characters the font lacks. On the real font in
// content/fonts; no GPU needed.
#include "engine/ui/gl/text_layout.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // The font is loaded once and shared by the suite's tests, which only lay text out with it.
  static void SetUpTestSuite() {
    std::string error;
    font_ = FontAtlas::Load(std::filesystem::path(SNIP_CONTENT_DIR) / "fonts" / "Quicksand-Bold.ttf", error);
    ASSERT_TRUE(font_) << error;
  }
  static void TearDownTestSuite() { font_.reset(); }

  // Starts inside out, so the first glyph sets both corners. A block without glyphs keeps min
  // above max.
  struct Extent {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
  };
  static Extent Of(const TextBlock& block) {
    Extent e;
    for (const PlacedGlyph& g : block.glyphs) {
      e.min = glm::min(e.min, g.min);
      e.max = glm::max(e.max, g.max);
    }
    return e;
  }

  static std::unique_ptr<FontAtlas> font_;
};

std::unique_ptr<FontAtlas> TextLayoutTest::font_;

// The origin is the rectangle's lower left corner and y grows upwards, so upper text ends near y =
// 300 and lower text starts near 0. The slack scales with the font size, 0.15 * 40 = 6 units at
// the sides, because a glyph's box need not start exactly at the pen position.
TEST_F(TextLayoutTest, AlignmentPlacesTheTextInTheRectangle) {
  const glm::vec2 rect(600, 300);
  const float size = 40.0f;
  Extent left = Of(LayOutText(*font_, "NEXT", size, rect, UiAlignment::UpperLeft));
  Extent centre = Of(LayOutText(*font_, "NEXT", size, rect, UiAlignment::MiddleCenter));
  Extent right = Of(LayOutText(*font_, "NEXT", size, rect, UiAlignment::LowerRight));
  float width = centre.max.x - centre.min.x;

  EXPECT_NEAR(left.min.x, 0.0f, size * 0.15f);
  EXPECT_NEAR(right.max.x, rect.x, size * 0.15f);
  EXPECT_NEAR((centre.min.x + centre.max.x) / 2, rect.x / 2, size * 0.1f);
  EXPECT_NEAR(left.max.x - left.min.x, width, 1e-3f) << "alignment moves the text, never reshapes it";
  // Upper: the capitals' tops just under the top edge; lower: the baseline a descent above the bottom edge.
  EXPECT_GT(left.max.y, rect.y - size * 0.5f);
  EXPECT_LE(left.max.y, rect.y);
  EXPECT_LT(right.min.y, size * 0.5f);
  EXPECT_GE(right.min.y, 0.0f);
  EXPECT_NEAR((centre.min.y + centre.max.y) / 2, rect.y / 2, size * 0.3f);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndAtTheLastSpaceThatFits) {
  const float size = 30.0f;
  TextBlock oneLine = LayOutText(*font_, "CHOOSE DRESS", size, {1000, 200}, UiAlignment::MiddleCenter);
  EXPECT_EQ(oneLine.lineCount, 1);

  TextBlock broken = LayOutText(*font_, "A\nB", size, {1000, 200}, UiAlignment::UpperLeft);
  EXPECT_EQ(broken.lineCount, 2);
  ASSERT_EQ(broken.glyphs.size(), 2u);
  // The newline places no glyph, so glyph 1 is the B. With y upwards, its top must be under the
  // bottom of the A.
  EXPECT_LT(broken.glyphs[1].max.y, broken.glyphs[0].min.y) << "the second line lies below the first";

  const float narrow = 160.0f;
  TextBlock wrapped =
      LayOutText(*font_, "cut the dress to shape", size, {narrow, 400}, UiAlignment::UpperLeft);
  EXPECT_GE(wrapped.lineCount, 3);
  for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.max.x, narrow + 1.0f);
  // The words have 3 + 3 + 5 + 2 + 5 = 18 letters; the 4 spaces of the 22 characters place no
  // glyph, whether or not a line breaks there.
  EXPECT_EQ(wrapped.glyphs.size(), 18u) << "every letter kept, spaces dropped";

  // With no space to break at, the word overflows the 20 units instead of being split or dropped.
  TextBlock tooLong = LayOutText(*font_, "needlework", size, {20, 400}, UiAlignment::UpperLeft);
  EXPECT_EQ(tooLong.lineCount, 1) << "a word wider than the rectangle keeps its own line";
}

// The rectangle is wide enough to keep both sizes on one line, so the extents compare like with
// like. Twice the font size gives twice the width and height, within one unit.
TEST_F(TextLayoutTest, SizesFollowTheFontSize) {
  Extent small = Of(LayOutText(*font_, "Stitch", 20.0f, {2000, 500}, UiAlignment::LowerLeft));
  Extent large = Of(LayOutText(*font_, "Stitch", 40.0f, {2000, 500}, UiAlignment::LowerLeft));
  EXPECT_NEAR(large.max.x - large.min.x, 2.0f * (small.max.x - small.min.x), 1.0f);
  EXPECT_NEAR(large.max.y - large.min.y, 2.0f * (small.max.y - small.min.y), 1.0f);
}

// The three bytes are one UTF-8 character, so exactly one glyph must come out. An equal uvMin
// shows that it is drawn from the question mark's place in the atlas.
TEST_F(TextLayoutTest, CharactersTheFontLacksShowAsQuestionMarks) {
  TextBlock missing = LayOutText(*font_, "\xE6\x97\xA5", 30.0f, {500, 100}, UiAlignment::MiddleCenter);
  TextBlock question = LayOutText(*font_, "?", 30.0f, {500, 100}, UiAlignment::MiddleCenter);
  ASSERT_EQ(missing.glyphs.size(), 1u);
  ASSERT_EQ(question.glyphs.size(), 1u);
  EXPECT_EQ(missing.glyphs[0].uvMin, question.glyphs[0].uvMin);

  // C3 A9 is a whole two-byte sequence; the last C3 lacks its second byte and becomes U+FFFD,
  // without reading past the end.
  EXPECT_EQ(DecodeUtf8("\xC3\xA9t\xC3"), (std::vector<char32_t>{U'\u00E9', U't', U'\uFFFD'}));
}

}  // namespace
}  // namespace engine::gl
