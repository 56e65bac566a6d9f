/*
 * Supplies the blend and the distance measures that paint callables combine for each pixel;
 * colours go in and come out with alpha not multiplied in.
 */
#include "game/art/texture_painter.h"

#include <algorithm>

namespace game {

engine::Color TexturePainter::Over(engine::Color under, engine::Color over, float coverage) {
  float a = over.a * coverage;
  float outA = a + under.a * (1.0f - a);
  // With both layers clear, the division below would be by zero.
  if (outA <= 0.0f) return engine::Color::Clear();
  auto channel = [&](float o, float u) { return (o * a + u * under.a * (1.0f - a)) / outA; };
  return {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b), outA};
}

float TexturePainter::RoundedRectDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // Offset from a core box shrunk by the radius: beyond it the length rounds the corners, within
  // it the larger component gives the depth.
  glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float TexturePainter::SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  // A segment of no length is measured from `a`, again avoiding a zero divisor.
  float t = glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace game
