// TexturePainter: how the game's drawn textures (UI panels, check marks, dress icons) are painted. Each is
// described by signed distances in pixels (negative inside a shape) and painted with a one-pixel soft edge,
// so the shapes stay smooth at any size the UI shows them.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace game {

class TexturePainter {
 public:
  // Sets every pixel of level 0 to what `paint` gives for the pixel's centre (pixels from the lower-left
  // corner), then hands the texture to the GPU.
  static void Paint(engine::Texture& texture, const std::function<engine::Color(glm::vec2)>& paint);

  // How much of a pixel a shape covers, from the signed distance of the pixel's centre to its outline.
  static float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }
  // `over` drawn over `under`, `over`'s alpha times `coverage`.
  static engine::Color Over(engine::Color under, engine::Color over, float coverage);

  // Signed distances, in pixels.
  static float RoundedRectDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
  static float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);
};

}  // namespace game
