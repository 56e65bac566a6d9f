/*
 * Paints a white rounded rectangle, or a ring along its edge, whose shape lives only in the alpha
 * channel. Loading fixes size and wrap mode, and the pixels are painted when first read.
 */
#include "game/art/rounded_rect_texture.h"

#include <cmath>

#include "game/art/texture_painter.h"

namespace game {

void RoundedRectTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("radius", radius);
  v("border", border);
  v("filterMode", filterMode);
  if (v.Reading() && (radius < 0.0f || border < 0.0f)) v.Fail("a radius and a border of 0 or more pixels");
}

void RoundedRectTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void RoundedRectTexture::PaintPixels() {
  glm::vec2 half(static_cast<float>(Width()) * 0.5f, static_cast<float>(Height()) * 0.5f);
  // Half a pixel in from the edge, so the soft rim is inside the texture.
  glm::vec2 inner = half - glm::vec2(0.5f);
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    float d = TexturePainter::RoundedRectDistance(p, half, inner, radius);
    // Folds the distance about the ring's middle, keeping the ring inside the outline: with border
    // 4, d of 0 and -4 both give 0, and -2 gives -2.
    if (border > 0.0f) d = std::abs(d + border * 0.5f) - border * 0.5f;
    return engine::Color(1.0f, 1.0f, 1.0f, TexturePainter::Coverage(d));
  });
}

}  // namespace game
