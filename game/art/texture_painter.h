// TexturePainter: how the game's drawn textures (UI panels, check marks, dress icons) are painted. Each is
// described by signed distances in pixels (negative inside a shape) and painted with a one-pixel soft edge,
// so the shapes stay smooth at any size the UI shows them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace game {

class TexturePainter {
 public:
  // Sets every pixel of level 0 to what `paint` (a callable from glm::vec2 to engine::Color) gives for the
  // pixel's centre (pixels from the lower-left corner). Row by row into the bytes, rounded as
  // Texture::SetPixelAt rounds, with `paint` inlined: a scene's textures hold millions of pixels. A recipe
  // calls it from its PaintPixels, which runs when the pixels are first read (Texture::PaintWhenRead), so
  // it does not hand the texture to the GPU again.
  template <class PaintFunction>
  static void Paint(engine::Texture& texture, const PaintFunction& paint) {
    const size_t width = static_cast<size_t>(texture.Width());
    std::span<uint8_t> bytes = texture.MutableBytes();
    for (int y = 0; y < texture.Height(); ++y) {
      uint8_t* row = bytes.data() + static_cast<size_t>(y) * width * 4;
      const float centreY = static_cast<float>(y) + 0.5f;
      for (size_t x = 0; x < width; ++x) {
        const engine::Color color = paint(glm::vec2(static_cast<float>(x) + 0.5f, centreY));
        row[x * 4 + 0] = ToByte(color.r);
        row[x * 4 + 1] = ToByte(color.g);
        row[x * 4 + 2] = ToByte(color.b);
        row[x * 4 + 3] = ToByte(color.a);
      }
    }
  }

  // How much of a pixel a shape covers, from the signed distance of the pixel's centre to its outline.
  static float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }
  // `over` drawn over `under`, `over`'s alpha times `coverage`.
  static engine::Color Over(engine::Color under, engine::Color over, float coverage);

  // Signed distances, in pixels.
  static float RoundedRectDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
  static float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

 private:
  static uint8_t ToByte(float channel) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the value is never negative, where the two would differ.
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
};

}  // namespace game
