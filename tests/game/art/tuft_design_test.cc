// The tuft designs' geometry (game/art/tuft_design.h): every shipped design's fill lines stay on their parts
// and lie close enough everywhere inside them that tufts of the game's size cover each part without a gap,
// and a region tufted as the gun runs its lines looks full only as it is done.
#include "game/art/tuft_design.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace game {
namespace {

// The size the game scene gives most designs, and how far a tuft of the shipped loop (radius 0.012, yarn
// 0.0065 thick, scaled by 3) reaches from its centre.
constexpr float kSize = 0.6f;
constexpr float kTuftReach = 0.0458f;

// The size and the spacing of the gun's turns the game scene gives each design, and the speed of the gun
// (pieces of its line a second) of the levels that offer it (scripts/scene_tufting.py).
struct Shipped {
  float size;
  float spacing;
  float speed = 14.0f;
};
Shipped ShippedAs(std::string_view name) {
  if (name == "heart") return {0.48f, 0.09f};
  if (name == "flower") return {0.51f, 0.09f, 15.0f};
  if (name == "rainbow") return {kSize, 0.027f};
  return {kSize, 0.09f};
}

glm::vec2 Bezier(const TuftAnchor& a, const TuftAnchor& b, float t) {
  glm::vec2 p0 = a.at, p1 = a.at + a.out, p2 = b.at + b.in, p3 = b.at;
  float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// The fill line as the gun runs it, densely sampled.
std::vector<glm::vec2> Sampled(const TuftCurve& curve) {
  std::vector<glm::vec2> points;
  for (size_t k = 0; k + 1 < curve.size(); ++k) {
    for (int m = 0; m < 40; ++m)
      points.push_back(Bezier(curve[k], curve[k + 1], static_cast<float>(m) / 40.0f));
  }
  points.push_back(curve.back().at);
  return points;
}

TEST(TuftDesigns, NineDesignsOfOneToThreeRegions) {
  struct Case {
    const char* name;
    size_t regions;
  };
  const Case cases[] = {{"heart", 1}, {"star", 1}, {"flower", 3},    {"smiley", 3}, {"cloud", 1},
                        {"paw", 2},   {"sun", 2},  {"butterfly", 2}, {"rainbow", 3}};
  EXPECT_EQ(TuftDesign::Names().size(), std::size(cases));
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<TuftDesign> design = TuftDesign::Named(c.name, kSize);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->regions.size(), c.regions);
    EXPECT_FALSE(design->outlined.empty());
  }
  EXPECT_FALSE(TuftDesign::Named("dragon", kSize));
  EXPECT_FALSE(TuftDesign::Named("heart", 0.0f));
}

TEST(TuftDesigns, TheFillLinesStayOnTheirPartsAndCoverThemWithTufts) {
  for (std::string_view name : TuftDesign::Names()) {
    const float size = ShippedAs(name).size, spacing = ShippedAs(name).spacing;
    const TuftDesign design = *TuftDesign::Named(name, size);
    for (size_t r = 0; r < design.regions.size(); ++r) {
      for (size_t p = 0; p < design.regions[r].parts.size(); ++p) {
        SCOPED_TRACE(std::string(name) + " region " + std::to_string(r) + " part " + std::to_string(p));
        const TuftPart& part = design.regions[r].parts[p];
        const TuftCurve fill = part.Fill(spacing);
        ASSERT_GE(fill.size(), 2u);
        const std::vector<glm::vec2> line = Sampled(fill);
        for (const glm::vec2& at : line)
          EXPECT_LE(part.Distance(at), spacing * 0.25f) << at.x << ", " << at.y;
        // Every point of the part (on a fine grid) has the line within a tuft's reach.
        int inside = 0;
        for (float x = -size; x <= size; x += size / 100.0f) {
          for (float y = -size; y <= size; y += size / 100.0f) {
            glm::vec2 q(x, y);
            if (part.Distance(q) > 0.0f) continue;
            ++inside;
            float nearest = 1e9f;
            for (const glm::vec2& at : line) nearest = std::min(nearest, glm::distance(at, q));
            EXPECT_LE(nearest, kTuftReach) << "uncovered at " << x << ", " << y;
          }
        }
        EXPECT_GT(inside, 10);
      }
    }
  }
}

// The gun as the tufting station runs it at 60 frames a second: a tuft where it is in every frame, then on
// along the piece of the line by the speed's share of it, on to the next piece once it reaches the end (the
// overshoot dropped). A region looks full once tufts of the game's size cover 97 % of its area; from then
// on, at most about half a second of holding may be left, and at the end all of it is covered. Before the
// gun's pieces lay evenly along its lines and its turns each stepped in, the star looked full for 2.9 of its
// 5.8 seconds and the heart for 3.4 of its 8, and the smiley's eyes and the flower's middle were held on one
// spot for a second or more.
TEST(TuftDesigns, ARegionLooksFullOnlyAsItIsDone) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr float kLooksFull = 0.97f;
  constexpr float kLeftWhenFull = 0.75f;
  for (std::string_view name : TuftDesign::Names()) {
    const Shipped shipped = ShippedAs(name);
    const TuftDesign design = *TuftDesign::Named(name, shipped.size);
    for (size_t r = 0; r < design.regions.size(); ++r) {
      SCOPED_TRACE(std::string(name) + " region " + std::to_string(r));
      const std::vector<TuftPart>& parts = design.regions[r].parts;
      // The design's square on a grid of cells; those whose middle is in one of the region's parts are its area.
      constexpr int kCells = 240;
      const float cell = shipped.size * 1.2f / kCells, origin = -shipped.size * 0.6f;
      auto middle = [&](int x, int y) {
        return glm::vec2(origin + (static_cast<float>(x) + 0.5f) * cell,
                         origin + (static_cast<float>(y) + 0.5f) * cell);
      };
      std::vector<char> inside(kCells * kCells, 0), covered(kCells * kCells, 0);
      int area = 0;
      for (int y = 0; y < kCells; ++y) {
        for (int x = 0; x < kCells; ++x) {
          const glm::vec2 at = middle(x, y);
          inside[y * kCells + x] = std::any_of(
              parts.begin(), parts.end(), [&](const TuftPart& part) { return part.Distance(at) <= 0.0f; });
          area += inside[y * kCells + x];
        }
      }
      ASSERT_GT(area, 100);
      int tufted = 0, frames = 0, fullAt = -1;
      for (const TuftPart& part : parts) {
        const TuftCurve line = part.Fill(shipped.spacing);
        for (size_t k = 0; k + 1 < line.size(); ++k) {
          for (float t = 0.0f; t < 1.0f - 1e-5f; t += shipped.speed * kFrame) {
            const glm::vec2 tuft = Bezier(line[k], line[k + 1], t);
            const int x0 = std::max(0, static_cast<int>((tuft.x - kTuftReach - origin) / cell));
            const int x1 = std::min(kCells - 1, static_cast<int>((tuft.x + kTuftReach - origin) / cell));
            const int y0 = std::max(0, static_cast<int>((tuft.y - kTuftReach - origin) / cell));
            const int y1 = std::min(kCells - 1, static_cast<int>((tuft.y + kTuftReach - origin) / cell));
            for (int y = y0; y <= y1; ++y) {
              for (int x = x0; x <= x1; ++x) {
                char& mark = covered[y * kCells + x];
                if (mark || glm::distance(middle(x, y), tuft) > kTuftReach) continue;
                mark = 1;
                tufted += inside[y * kCells + x];
              }
            }
            ++frames;
            if (fullAt < 0 && static_cast<float>(tufted) >= kLooksFull * static_cast<float>(area))
              fullAt = frames;
          }
        }
      }
      ASSERT_GE(fullAt, 0) << "never looks full: " << tufted << " of " << area << " cells";
      EXPECT_LE(static_cast<float>(frames - fullAt) * kFrame, kLeftWhenFull)
          << "looks full after " << static_cast<float>(fullAt) * kFrame << " of "
          << static_cast<float>(frames) * kFrame << " seconds";
      EXPECT_GE(static_cast<float>(tufted), 0.995f * static_cast<float>(area));
    }
  }
}

TEST(TuftDesigns, RegionAtFindsTheRegionTuftedLastAtAPoint) {
  const TuftDesign smiley = *TuftDesign::Named("smiley", kSize);
  const float h = kSize / 2.0f;
  EXPECT_EQ(smiley.RegionAt({0.0f, 0.8f * h}), 0);             // the face, between the eyes
  EXPECT_EQ(smiley.RegionAt({-0.36f * h, 0.3f * h}), 1);       // the left eye
  EXPECT_EQ(smiley.RegionAt({0.0f, (0.05f - 0.52f) * h}), 2);  // the middle of the mouth
  EXPECT_EQ(smiley.RegionAt({2.0f * h, 2.0f * h}), -1);        // off the design
}

// The filed edges must give the part's own answers to the bit (the icons and the scene's anchors agree only
// so): over a fine sweep of directions, each boundary corner's direction and the floats either side of it
// (where a ray meets two edges at their ends), angles far outside [-pi, pi] as the spirals pass them, and
// the distance at every pixel of an icon. Besides the shipped parts, boundaries with edges a ray meets at a
// glancing angle: one through the centre, a very short one, one off centre.
TEST(TuftDesigns, FiledEdgesAnswerAsThePartDoesToTheBit) {
  std::vector<TuftPart> parts;
  for (std::string_view name : TuftDesign::Names()) {
    for (float size : {1.0f, kSize}) {
      const TuftDesign design = *TuftDesign::Named(name, size);
      for (const TuftDesignRegion& region : design.regions)
        parts.insert(parts.end(), region.parts.begin(), region.parts.end());
      parts.insert(parts.end(), design.outlined.begin(), design.outlined.end());
    }
  }
  TuftPart odd;
  odd.boundary = {{0.3f, 0.0f},  {0.30001f, 0.00001f}, {0.0f, 0.2f},
                  {-0.1f, 0.0f}, {0.0f, 0.0f},         {0.1f, -0.3f}};
  odd.centre = {0.0f, 0.0f};
  parts.push_back(odd);
  odd.centre = {0.05f, 0.02f};
  parts.push_back(odd);
  TuftPart point;  // a boundary of one corner: no edge to meet
  point.boundary = {{0.2f, 0.1f}};
  parts.push_back(point);
  parts.push_back(TuftPart{});  // and of none

  auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
  constexpr float kPi = glm::pi<float>();
  for (size_t i = 0; i < parts.size(); ++i) {
    const TuftPart& part = parts[i];
    const TuftPartRays rays(part);
    std::vector<float> angles;
    for (int k = 0; k <= 20000; ++k) angles.push_back(-kPi + 2.0f * kPi * static_cast<float>(k) / 20000.0f);
    for (float k = 0.0f; k < 3000.0f; k += 1.0f) angles.push_back(kPi / 2.0f - 2.0f * kPi * k / 30.0f);
    for (glm::vec2 corner : part.boundary) {
      float angle = std::atan2(corner.y - part.centre.y, corner.x - part.centre.x);
      for (float a = angle, b = angle, n = 0; n < 3; ++n) {
        angles.push_back(a);
        angles.push_back(b);
        a = std::nextafter(a, 10.0f);
        b = std::nextafter(b, -10.0f);
      }
    }
    angles.push_back(5000.0f);
    for (float angle : angles) {
      ASSERT_EQ(bits(rays.BoundaryRadius(angle)), bits(part.BoundaryRadius(angle)))
          << "part " << i << " at the angle " << angle;
    }
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const glm::vec2 p((static_cast<float>(x) + 0.5f - 100.0f) / 172.0f,
                          (static_cast<float>(y) + 0.5f - 100.0f) / 172.0f);
        ASSERT_EQ(bits(rays.Distance(p)), bits(part.Distance(p))) << "part " << i << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace game
