/*
 * Paints two icons pixel by pixel: a tuft design in its region colours, and a grey ball of yarn.
 * Both textures take their settings through Reflect, then OnLoaded sizes them and asks for
 * painting, and PaintPixels hands TexturePainter a function giving one pixel's colour. Each such
 * function starts from a clear colour and lays layers over it, so the order of the Over calls
 * decides what shows. Edges are measured as signed distances in pixels, negative inside.
 */
#include "game/art/tuft_icon_textures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "game/art/texture_painter.h"
#include "game/art/tuft_design.h"

namespace game {
namespace {

// The design fills this share of the icon, with room round it for the outline.
constexpr float kDesignShare = 0.86f;

engine::Color Scaled(engine::Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

void TuftDesignIconTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("design", design);
  v("regionColors", regionColors);
  v("outlineColor", outlineColor);
  // PaintPixels uses the design and the last colour without checking them again, so both are
  // checked here as they are read.
  if (!v.Reading()) return;
  if (!TuftDesign::Named(design, 1.0f)) {
    v.Fail("one of the designs " + TuftDesign::NameList());
  }
  if (regionColors.empty()) v.Fail("at least one region colour");
}

void TuftDesignIconTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void TuftDesignIconTexture::PaintPixels() {
  const glm::vec2 size(static_cast<float>(Width()), static_cast<float>(Height()));
  const float unit = std::min(size.x, size.y);
  // One design unit across the icon's design share: a pixel is unit * share / 1 design units.
  const float perPixel = 1.0f / (unit * kDesignShare);
  const TuftDesign shape = *TuftDesign::Named(design, 1.0f);
  std::vector<std::vector<TuftPartRays>> regions;
  for (const TuftDesignRegion& region : shape.regions) {
    // The iterator pair builds each TuftPartRays in place, which its explicit constructor allows,
    // once per painting and not per pixel.
    regions.emplace_back(region.parts.begin(), region.parts.end());
  }
  const float edge = unit * 0.022f;
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    const glm::vec2 at = (p - size * 0.5f) * perPixel;
    engine::Color out = engine::Color::Clear();
    float nearest = 1e9f;
    for (size_t r = 0; r < regions.size(); ++r) {
      engine::Color fill = regionColors[std::min(r, regionColors.size() - 1)];
      for (const TuftPartRays& part : regions[r]) {
        // Back from design units to pixels: in a 200 pixel icon 0.1 units are 17.2 pixels.
        float distance = part.Distance(at) / perPixel;
        nearest = std::min(nearest, std::abs(distance));
        if (distance < edge) {
          // A soft, woolly look: a little darker towards the part's edge.
          float shade = 1.0f - 0.12f * std::clamp(1.0f + distance / (unit * 0.08f), 0.0f, 1.0f);
          out = TexturePainter::Over(out, Scaled(fill, shade), TexturePainter::Coverage(distance));
        }
      }
    }
    // The outline round every part.
    out = TexturePainter::Over(out, outlineColor, TexturePainter::Coverage(nearest - edge * 0.5f));
    return out;
  });
}

void YarnIconTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("outlineColor", outlineColor);
}

void YarnIconTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void YarnIconTexture::PaintPixels() {
  const glm::vec2 size(static_cast<float>(Width()), static_cast<float>(Height()));
  const float unit = std::min(size.x, size.y);
  const glm::vec2 centre = size * 0.5f;
  const float radius = unit * 0.4f;
  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    engine::Color out = engine::Color::Clear();
    glm::vec2 off = p - centre;
    float ball = glm::length(off) - radius;
    // A disc slightly larger than the ball; the ball painted over it leaves only a rim.
    out = TexturePainter::Over(out, outlineColor, TexturePainter::Coverage(ball - unit * 0.022f));
    if (ball < 0.5f) {
      // Wound strands: two families of arcs across the ball, shaded darker where they cross.
      glm::vec2 q = off / radius;
      float a = std::sin((q.x * 0.8f + q.y) * 9.0f);
      float b = std::sin((q.x - q.y * 0.5f) * 7.5f + 1.0f);
      float strand = 0.78f + 0.11f * a + 0.08f * b;
      float light = 1.0f - 0.22f * std::clamp(glm::dot(q, glm::vec2(0.5f, -0.6f)), 0.0f, 1.0f);
      // strand lies between 0.59 and 0.97, so the added 0.12 can pass 1 and needs the clamp.
      float k = std::clamp(strand * light + 0.12f, 0.0f, 1.0f);
      out = TexturePainter::Over(out, engine::Color(k, k, k, 1.0f), TexturePainter::Coverage(ball));
    }
    return out;
  });
}

}  // namespace game
