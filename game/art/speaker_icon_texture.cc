#include "game/art/speaker_icon_texture.h"

#include <algorithm>
#include <cmath>

#include "game/art/texture_painter.h"

namespace game {
namespace {

// Signed distance to the speaker's body: a small box and the cone opening to the right, in a unit square.
float SpeakerDistance(glm::vec2 p, float scale) {
  float box = TexturePainter::RoundedRectDistance(p, glm::vec2(0.24f, 0.5f) * scale,
                                                  glm::vec2(0.09f, 0.11f) * scale, 0.03f * scale);
  // The cone: between its narrow end at x 0.3 and its wide end at x 0.52, widening from 0.11 to 0.27.
  float x = p.x / scale, y = p.y / scale;
  float t = std::clamp((x - 0.3f) / 0.22f, 0.0f, 1.0f);
  float half = 0.11f + 0.16f * t;
  float cone = std::max({0.3f - x, x - 0.52f, std::abs(y - 0.5f) - half}) * scale;
  return std::min(box, cone);
}

// Distance to an arc of radius r about the cone's tip, spanning ±50° to the right.
float ArcDistance(glm::vec2 p, glm::vec2 centre, float r) {
  glm::vec2 d = p - centre;
  float angle = std::atan2(d.y, d.x);
  constexpr float kSpan = 0.87f;
  if (std::abs(angle) <= kSpan) return std::abs(glm::length(d) - r);
  glm::vec2 end = centre + r * glm::vec2(std::cos(kSpan), angle > 0.0f ? std::sin(kSpan) : -std::sin(kSpan));
  return glm::length(p - end);
}

}  // namespace

void SpeakerIconTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("muted", muted);
  v("thickness", thickness);
  if (v.Reading() && thickness <= 0.0f) v.Fail("a thickness above 0 pixels");
}

void SpeakerIconTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void SpeakerIconTexture::PaintPixels() {
  const float scale = static_cast<float>(std::min(Width(), Height()));
  const float half = thickness * 0.5f;
  const glm::vec2 tip = glm::vec2(0.5f, 0.5f) * scale;
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    float d = SpeakerDistance(p, scale);
    if (muted) {
      glm::vec2 a = glm::vec2(0.62f, 0.35f) * scale, b = glm::vec2(0.9f, 0.65f) * scale;
      glm::vec2 c = glm::vec2(0.62f, 0.65f) * scale, e = glm::vec2(0.9f, 0.35f) * scale;
      float cross =
          std::min(TexturePainter::SegmentDistance(p, a, b), TexturePainter::SegmentDistance(p, c, e)) - half;
      d = std::min(d, cross);
    } else {
      for (float r : {0.17f, 0.31f}) d = std::min(d, ArcDistance(p, tip, r * scale) - half);
    }
    return engine::Color(1.0f, 1.0f, 1.0f, TexturePainter::Coverage(d));
  });
}

}  // namespace game
