/*
 * Paints a repeating fabric tile by turning each pixel's distance from a motif into ink coverage
 * over white. Loading sets size and wrap mode; painting waits until the pixels are first read.
 */
#include "game/art/print_texture.h"

#include <algorithm>
#include <cmath>

#include "game/art/texture_painter.h"

namespace game {

void PrintTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("pattern", pattern);
  v("ink", ink);
  v("size", size);
  if (v.Reading() && !(size > 0.0f && size < 1.0f)) v.Fail("a size between 0 and 1 (a share of the tile)");
}

void PrintTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Repeat;
  PaintWhenRead();
}

void PrintTexture::PaintPixels() {
  const glm::vec2 tile(static_cast<float>(Width()), static_cast<float>(Height()));
  const engine::Color ground = engine::Color::White();
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    glm::vec2 at = p / tile;  // 0..1 across the tile
    float scale = std::min(tile.x, tile.y);
    switch (pattern) {
      case PrintPattern::Dots: {
        // A dot in the middle and a quarter dot in each corner, so the tiles make a staggered polka.
        glm::vec2 middle = glm::abs(at - 0.5f) * tile;
        // Offset from the nearest tile corner, so the quarter dots of four neighbouring tiles meet
        // as one.
        glm::vec2 corner = (glm::vec2(0.5f) - glm::abs(at - 0.5f)) * tile;
        float radius = size * scale * 0.5f;
        float d = std::min(glm::length(middle), glm::length(corner)) - radius;
        return TexturePainter::Over(ground, ink, TexturePainter::Coverage(d));
      }
      case PrintPattern::Stripes: {
        // Scaled to pixels, as Coverage expects: size 0.22 on a tile 64 wide inks a stripe 14.08
        // pixels across.
        float d = (std::abs(at.x - 0.5f) - size * 0.5f) * tile.x;
        return TexturePainter::Over(ground, ink, TexturePainter::Coverage(d));
      }
      case PrintPattern::Gingham: {
        float across = TexturePainter::Coverage((std::abs(at.x - 0.5f) - size * 0.5f) * tile.x);
        float up = TexturePainter::Coverage((std::abs(at.y - 0.5f) - size * 0.5f) * tile.y);
        engine::Color once = TexturePainter::Over(ground, ink, std::max(across, up) * 0.6f);
        // Inks the crossings a second time: with opaque ink one band alone gives 0.6, and a full
        // crossing adds 0.7 of the remaining 0.4, making 0.88.
        return TexturePainter::Over(once, ink, across * up * 0.7f);
      }
    }
    return ground;
  });
}

}  // namespace game
