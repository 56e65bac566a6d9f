/*
 * Paints a dress on a hanger, on a clear ground, from a silhouette's measurements. PaintPixels
 * first fits both to the shorter side of the texture, then describes each as a distance in pixels
 * that is negative inside. Each pixel stacks hanger, outline, fill and ribbon in that order, so
 * later layers cover earlier ones.
 */
#include "game/art/dress_icon_texture.h"

#include <algorithm>
#include <cmath>

#include "game/art/texture_painter.h"

namespace game {

void DressIconTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("silhouette", silhouette);
  v("color", color);
  v("outlineColor", outlineColor);
  v("trimColor", trimColor);
  v("outline", outline);
  if (const char* fault = silhouette.Fault(); v.Reading() && fault) v.Fail(fault);
}

void DressIconTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void DressIconTexture::PaintPixels() {
  const DressSilhouette& s = silhouette;
  const float size = static_cast<float>(std::min(Width(), Height()));
  // The dress and its hanger fill the height, less a margin; heights in silhouette units, y down from the
  // top.
  const float hook = 0.12f, total = s.length + s.scallopDepth + hook;
  // Pixels per silhouette unit, set by whichever of height and hem width needs more room. With
  // size 128, total 1.5 and hemRadius 0.5, the height wins (1.5 against 1.05) and the scale is
  // about 71.7.
  const float scale = size * 0.84f / std::max(total, 2.0f * s.hemRadius * 1.05f);
  const glm::vec2 centre(static_cast<float>(Width()) * 0.5f, static_cast<float>(Height()) * 0.5f);
  const float topY = centre.y + (total * 0.5f - hook) * scale;

  // Signed distance (pixels) to the dress's front outline: the larger of how far outside its sides, its top
  // and its hem a point is.
  auto dressDistance = [&](glm::vec2 p) {
    float down = (topY - p.y) / scale;
    float half = s.RadiusAt(std::clamp(down, 0.0f, s.length));
    float across = std::clamp((p.x - centre.x) / (s.hemRadius * scale), -1.0f, 1.0f);
    float sides = (std::abs(p.x - centre.x) - half * scale);
    float topEdge = -down * scale;
    float hemEdge = (down - s.HemDepthAt(across)) * scale;
    return std::max({sides, topEdge, hemEdge});
  };
  auto hangerDistance = [&](glm::vec2 p) {
    glm::vec2 barLeft(centre.x - (s.topRadius + 0.05f) * scale, topY + 0.03f * scale);
    glm::vec2 barRight(centre.x + (s.topRadius + 0.05f) * scale, topY + 0.03f * scale);
    glm::vec2 apex(centre.x, topY + 0.07f * scale);
    float bar = std::min(TexturePainter::SegmentDistance(p, barLeft, apex),
                         TexturePainter::SegmentDistance(p, barRight, apex));
    float ring = std::abs(glm::length(p - glm::vec2(centre.x, topY + 0.095f * scale)) - 0.025f * scale);
    // The ring counts only above its middle or to the right of centre; elsewhere 1e9 removes it,
    // which opens the lower left quarter into a hook.
    return std::min(bar, p.y > topY + 0.095f * scale || p.x > centre.x ? ring : 1e9f) - 0.012f * scale;
  };
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    engine::Color pixel = engine::Color::Clear();
    pixel = TexturePainter::Over(pixel, outlineColor, TexturePainter::Coverage(hangerDistance(p)));
    float dress = dressDistance(p);
    pixel = TexturePainter::Over(pixel, outlineColor, TexturePainter::Coverage(dress));
    // Adding the outline width shrinks the fill inwards: with outline 3, a pixel 2 inside the edge
    // gets +1 and keeps the outline colour.
    pixel = TexturePainter::Over(pixel, color, TexturePainter::Coverage(dress + outline));
    // The waist ribbon.
    float waist = std::abs(topY - s.waistDrop * scale - p.y) - 0.018f * scale;
    // The larger distance keeps the ribbon within the fill, so it doesn't cross the outline.
    pixel =
        TexturePainter::Over(pixel, trimColor, TexturePainter::Coverage(std::max(waist, dress + outline)));
    return pixel;
  });
}

}  // namespace game
