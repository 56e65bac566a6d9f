/*
 * Evaluates a cut line: its height at a place across the front, and which of its blend shapes
 * covers that place.
 */
#include "game/art/garment_cut_line.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace game {

float GarmentCutLine::HeightAt(float across) const {
  across = std::clamp(across, -1.0f, 1.0f);
  if (points.empty()) return 0.0f;
  float height = points.front().y;
  if (across >= points.back().x) {
    height = points.back().y;
  } else {
    // Finds the first point at or beyond `across`. Left of the first point, t goes negative and is
    // clamped, so the first height holds.
    for (size_t i = 1; i < points.size(); ++i) {
      if (across > points[i].x) continue;
      glm::vec2 a = points[i - 1], b = points[i];
      float t = b.x > a.x ? (across - a.x) / (b.x - a.x) : 0.0f;
      height = a.y + (b.y - a.y) * std::clamp(t, 0.0f, 1.0f);
      break;
    }
  }
  if (scallops > 0) {
    float f = (across + 1.0f) * 0.5f * static_cast<float>(scallops);
    height -= scallopDepth * std::sin(glm::pi<float>() * (f - std::floor(f)));
  }
  return height;
}

int GarmentCutLine::SectorOf(float across) const {
  int count = std::max(sectors, 1);
  int sector = static_cast<int>(
      std::floor((std::clamp(across, -1.0f, 1.0f) + 1.0f) * 0.5f * static_cast<float>(count)));
  // At across = 1 the floor gives `count` itself, so 8 sectors would yield 8; the clamp makes it
  // 7.
  return std::clamp(sector, 0, count - 1);
}

}  // namespace game
