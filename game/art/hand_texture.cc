/*
 * Paints a pointing hand pixel by pixel from signed distances, sized by the fields Reflect reads.
 * One distance to the whole glove gives both the outline and the fill.
 */
#include "game/art/hand_texture.h"

#include <algorithm>

#include "game/art/texture_painter.h"

namespace game {

void HandTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("fillColor", fillColor);
  v("outlineColor", outlineColor);
  v("outline", outline);
  // Negating the range test makes a NaN outline fail too.
  if (v.Reading() && !(outline >= 0.0f && outline < 0.2f)) v.Fail("an outline from 0 to 0.2 of the size");
}

void HandTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void HandTexture::PaintPixels() {
  const float size = static_cast<float>(std::min(Width(), Height()));
  auto at = [size](float x, float y) { return glm::vec2(x, y) * size; };
  // The glove as one shape: a palm, the pointing finger, the thumb and the three folded fingers.
  auto glove = [&](glm::vec2 p) {
    float palm = TexturePainter::RoundedRectDistance(p, at(0.6f, 0.34f), at(0.22f, 0.2f), 0.12f * size);
    // The cap's centre lies about 0.078 of the size from kFingertip and its radius is 0.075, so
    // the fill ends just short of that point and the outline covers it.
    float finger =
        TexturePainter::SegmentDistance(p, at(0.44f, 0.5f), kFingertip * size + at(0.05f, -0.06f)) -
        0.075f * size;
    float thumb = TexturePainter::SegmentDistance(p, at(0.42f, 0.3f), at(0.3f, 0.44f)) - 0.065f * size;
    float folded = TexturePainter::SegmentDistance(p, at(0.58f, 0.52f), at(0.8f, 0.5f)) - 0.07f * size;
    // The smallest distance joins the parts, so no outline runs between them.
    return std::min({palm, finger, thumb, folded});
  };
  const float border = outline * size;
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    float d = glove(p);
    engine::Color c =
        TexturePainter::Over(engine::Color::Clear(), outlineColor, TexturePainter::Coverage(d - border));
    return TexturePainter::Over(c, fillColor, TexturePainter::Coverage(d));
  });
}

}  // namespace game
