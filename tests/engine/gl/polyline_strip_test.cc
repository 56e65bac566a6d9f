// The strip a polyline is drawn as: its vertices, triangles, distances along the line and how far each join
// reaches out. No GPU needed.
#include "engine/render/gl/polyline_strip.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

// Three points make two segments: 3 * 2 = 6 vertices and 2 * 2 triangles * 3 = 12 indices.
TEST(PolylineStripTest, TwoVerticesPerPointAndTwoTrianglesPerSegment) {
  std::vector<glm::vec3> points = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
  PolylineStrip strip = BuildPolylineStrip(points);
  ASSERT_EQ(strip.positions.size(), 6u);
  EXPECT_EQ(strip.indices.size(), 12u);
  for (size_t i = 0; i < strip.positions.size(); ++i) {
    // Vertices 2i and 2i + 1 both sit on point i, so positions and bounds carry no line width;
    // only uv.y tells the sides apart.
    EXPECT_EQ(strip.positions[i], points[i / 2]);
    EXPECT_EQ(strip.uvs[i].y, static_cast<float>(i % 2)) << "one vertex on each side";
  }
  // Along the line, in the points' units: 0, 3, 3 + 4.
  EXPECT_FLOAT_EQ(strip.uvs[0].x, 0.0f);
  EXPECT_FLOAT_EQ(strip.uvs[2].x, 3.0f);
  EXPECT_FLOAT_EQ(strip.uvs[4].x, 7.0f);
  EXPECT_EQ(strip.bounds.min, glm::vec3(0, 0, 0));
  EXPECT_EQ(strip.bounds.max, glm::vec3(3, 4, 0));
}

// A join that turns by angle t needs a reach of 1 / cos(t / 2): 1 when straight, 1.414 at 90
// degrees. The sharp bend would need about 40, so the cap applies. Turning straight back has no
// finite reach and falls back to 1. Directions 2 and 0 belong to the middle and first points.
TEST(PolylineStripTest, JoinsReachOutSoBothSegmentsKeepTheirWidth) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> points;
    float reach;  // at the middle point
  };
  const Case cases[] = {
      {"straight on", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.0f},
      {"a right angle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, std::sqrt(2.0f)},
      {"a sharp bend, held back", {{0, 0, 0}, {1, 0, 0}, {0, 0.05f, 0}}, PolylineStrip::kMaxReach},
      {"straight back", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1.0f},
  };
  for (const Case& c : cases) {
    PolylineStrip strip = BuildPolylineStrip(c.points);
    ASSERT_EQ(strip.directions.size(), 6u) << c.what;
    EXPECT_NEAR(glm::length(strip.directions[2]), c.reach, 1e-4f) << c.what;
    EXPECT_NEAR(glm::length(strip.directions[0]), 1.0f, 1e-5f) << c.what << ": the ends do not reach out";
  }
}

// Four points collapse to two, giving 4 vertices; two equal points collapse to one, which has no
// segment to draw.
TEST(PolylineStripTest, RepeatedPointsAreDroppedAndTooFewMakeNoStrip) {
  std::vector<glm::vec3> repeated = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(BuildPolylineStrip(repeated).positions.size(), 4u);
  std::vector<glm::vec3> one = {{1, 1, 1}, {1, 1, 1}};
  EXPECT_TRUE(BuildPolylineStrip(one).indices.empty());
  EXPECT_TRUE(BuildPolylineStrip({}).indices.empty());
}

}  // namespace
}  // namespace engine::gl
