#include "game/art/jewel_icon_texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "game/art/texture_painter.h"

namespace game {
namespace {

// The chain's points, from stud to stud, as fractions of the icon: a parabola sagging to its middle.
constexpr int kChainPoints = 13;

glm::vec2 ChainPoint(int i, glm::vec2 size) {
  // With 13 points, i = 6 gives t = 0.5 exactly, so the lowest point is one of the chain's own:
  // (0.5, 0.38), against a height of 0.78 at the studs.
  float t = static_cast<float>(i) / static_cast<float>(kChainPoints - 1);
  float x = 0.14f + 0.72f * t;
  float y = 0.78f - 0.4f * (1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f));
  return glm::vec2(x, y) * size;
}

// Signed distance to a heart whose lobes sit at `top`, `r` the lobe radius.
float HeartDistance(glm::vec2 p, glm::vec2 top, float r) {
  float lobes = std::min(glm::distance(p, top + glm::vec2(-r * 0.75f, 0.0f)),
                         glm::distance(p, top + glm::vec2(r * 0.75f, 0.0f))) -
                r;
  // The point: a square turned 45 degrees below the lobes.
  glm::vec2 q = p - (top + glm::vec2(0.0f, -r * 0.85f));
  // 0.7071 is about 1 / sqrt(2), so the turn keeps lengths and the result is still a distance in
  // pixels, comparable with the lobes'.
  glm::vec2 turned((q.x + q.y) * 0.7071f, (q.y - q.x) * 0.7071f);
  float point = TexturePainter::RoundedRectDistance(turned, {0.0f, 0.0f}, glm::vec2(r * 1.05f), r * 0.2f);
  return std::min(lobes, point);
}

// Signed distance to a five-pointed star about `centre`, `r` from the centre to a point (exact up to the
// pointed star's own corners, enough for an icon's edge).
float StarDistance(glm::vec2 p, glm::vec2 centre, float r) {
  constexpr float kSector = glm::pi<float>() / 5.0f;  // a point to the next dip
  const float inner = r * 0.48f;
  glm::vec2 q = p - centre;
  // Fold the plane into the sector from a point (up) to the next dip, then measure to that edge.
  float angle = std::atan2(q.x, q.y);
  angle = std::abs(std::remainder(angle, 2.0f * kSector));
  float length = glm::length(q);
  glm::vec2 folded(length * std::sin(angle), length * std::cos(angle));
  glm::vec2 tip(0.0f, r), dip(inner * std::sin(kSector), inner * std::cos(kSector));
  glm::vec2 edge = dip - tip;
  float along = std::clamp(glm::dot(folded - tip, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
  float distance = glm::length(folded - tip - edge * along);
  // Inside where the point lies on the centre's side of the edge.
  bool inside = (edge.x * (folded.y - tip.y) - edge.y * (folded.x - tip.x)) < 0.0f;
  return inside ? -distance : distance;
}

// Signed distance to five round petals about `centre`, each `r` out.
float FlowerDistance(glm::vec2 p, glm::vec2 centre, float r) {
  float best = 1e9f;
  for (int k = 0; k < 5; ++k) {
    float angle = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
    glm::vec2 petal = centre + 0.55f * r * glm::vec2(std::sin(angle), std::cos(angle));
    best = std::min(best, glm::distance(p, petal) - 0.45f * r);
  }
  return best;
}

}  // namespace

void JewelIconTexture::Reflect(engine::Visitor& v) {
  ReflectSize(v);
  v("chainColor", chainColor);
  v("beadColor", beadColor);
  v("beadEvery", beadEvery);
  v("pendant", pendant);
  v("pendantColor", pendantColor);
  v("accentColor", accentColor);
  v("outlineColor", outlineColor);
  if (v.Reading() && pendant != "none" && pendant != "heart" && pendant != "drop" && pendant != "star" &&
      pendant != "flower") {
    v.Fail("a pendant of \"none\", \"heart\", \"drop\", \"star\" or \"flower\"");
  }
  if (v.Reading() && beadEvery < 0) v.Fail("a beadEvery of 0 (no beads) or more");
}

void JewelIconTexture::OnLoaded() {
  Resize(Width(), Height());
  wrapMode = engine::WrapMode::Clamp;
  PaintWhenRead();
}

void JewelIconTexture::PaintPixels() {
  glm::vec2 size(static_cast<float>(Width()), static_cast<float>(Height()));
  float unit = std::min(size.x, size.y);
  std::vector<glm::vec2> chain;
  for (int i = 0; i < kChainPoints; ++i) chain.push_back(ChainPoint(i, size));
  float chainHalf = unit * 0.018f, outline = unit * 0.016f;
  float beadRadius = unit * 0.045f, studRadius = unit * 0.05f;
  glm::vec2 bottom = chain[kChainPoints / 2];
  float pendantSize = unit * 0.09f;

  TexturePainter::Paint(*this, [&](glm::vec2 p) {
    // Each shape as a signed distance with its colour, painted from the back: chain, beads, studs, pendant.
    struct Shape {
      float distance;
      engine::Color color;
    };
    std::vector<Shape> shapes;
    float chainDistance = 1e9f;
    for (int i = 0; i + 1 < kChainPoints; ++i) {
      chainDistance = std::min(chainDistance, TexturePainter::SegmentDistance(p, chain[i], chain[i + 1]));
    }
    shapes.push_back({chainDistance - chainHalf, chainColor});
    for (int i = 1; i + 1 < kChainPoints; ++i) {
      bool isPendant = i == kChainPoints / 2 && pendant != "none";
      if (beadEvery > 0 && i % beadEvery == 0 && !isPendant) {
        shapes.push_back({glm::distance(p, chain[i]) - beadRadius, beadColor});
      }
    }
    shapes.push_back({glm::distance(p, chain.front()) - studRadius, chainColor});
    shapes.push_back({glm::distance(p, chain.back()) - studRadius, chainColor});
    if (pendant == "heart") {
      shapes.push_back(
          {HeartDistance(p, bottom - glm::vec2(0.0f, pendantSize * 1.3f), pendantSize * 0.8f), pendantColor});
    } else if (pendant == "drop") {
      glm::vec2 centre = bottom - glm::vec2(0.0f, pendantSize * 1.5f);
      glm::vec2 q = (p - centre) / glm::vec2(0.65f, 1.0f);
      shapes.push_back({(glm::length(q) - pendantSize) * 0.65f, pendantColor});
    } else if (pendant == "star") {
      shapes.push_back(
          {StarDistance(p, bottom - glm::vec2(0.0f, pendantSize * 1.25f), pendantSize * 1.2f), pendantColor});
    } else if (pendant == "flower") {
      glm::vec2 centre = bottom - glm::vec2(0.0f, pendantSize * 1.3f);
      shapes.push_back({FlowerDistance(p, centre, pendantSize * 1.1f), pendantColor});
      shapes.push_back({glm::distance(p, centre) - pendantSize * 0.42f, accentColor});
    }
    engine::Color out(0.0f, 0.0f, 0.0f, 0.0f);
    for (const Shape& shape : shapes) {
      out = TexturePainter::Over(out, outlineColor, TexturePainter::Coverage(shape.distance - outline));
      out = TexturePainter::Over(out, shape.color, TexturePainter::Coverage(shape.distance));
    }
    return out;
  });
}

}  // namespace game
