/*
 * Paints a white tick by turning each pixel's distance from two joined strokes into alpha.
 */
#include "game/art/check_mark_texture.h"

#include <algorithm>

#include "game/art/texture_painter.h"

namespace game {

void CheckMarkTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("thickness", thickness);
  if (v.Reading() && thickness <= 0.0f) v.Fail("a thickness above 0 pixels");
}

void CheckMarkTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void CheckMarkTexture::PaintPixels() {
  glm::vec2 size(static_cast<float>(Width()), static_cast<float>(Height()));
  glm::vec2 a = size * glm::vec2(0.2f, 0.52f), b = size * glm::vec2(0.42f, 0.28f),
            c = size * glm::vec2(0.8f, 0.74f);
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    // The nearer stroke wins, so the two meet at b without adding up. Half the thickness moves the
    // edge to zero: at thickness 8, a pixel 4 from the line gives 0.
    float d = std::min(TexturePainter::SegmentDistance(p, a, b), TexturePainter::SegmentDistance(p, b, c));
    return engine::Color(1.0f, 1.0f, 1.0f, TexturePainter::Coverage(d - thickness * 0.5f));
  });
}

}  // namespace game
