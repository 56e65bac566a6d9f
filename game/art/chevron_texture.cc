/*
 * Paints a white chevron by turning each pixel's distance from two strokes that meet at the tip
 * into alpha.
 */
#include "game/art/chevron_texture.h"

#include <algorithm>

#include "game/art/texture_painter.h"

namespace game {

void ChevronTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("thickness", thickness);
  if (v.Reading() && thickness <= 0.0f) v.Fail("a thickness above 0 pixels");
}

void ChevronTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void ChevronTexture::PaintPixels() {
  glm::vec2 size(static_cast<float>(Width()), static_cast<float>(Height()));
  // The points scale with the texture but the thickness stays in pixels: at 64 by 64 the tip is at
  // about (42, 32), and a larger texture gets relatively thinner strokes.
  glm::vec2 top = size * glm::vec2(0.36f, 0.8f), tip = size * glm::vec2(0.66f, 0.5f),
            bottom = size * glm::vec2(0.36f, 0.2f);
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    float d = std::min(TexturePainter::SegmentDistance(p, top, tip),
                       TexturePainter::SegmentDistance(p, tip, bottom));
    return engine::Color(1.0f, 1.0f, 1.0f, TexturePainter::Coverage(d - thickness * 0.5f));
  });
}

}  // namespace game
