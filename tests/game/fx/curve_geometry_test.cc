/*
 * Checks the curve helpers against values worked out by hand. The curve tests build small paths of
 * anchor nodes in a world, where a segment leaves its first anchor by that anchor's Out child and
 * enters the second by its In child. Points, lengths, directions and sampled lists are then
 * compared with the cubic Bezier formula. The two angle helpers take plain numbers, so their tests
 * are tables that need no world.
 */
#include "game/fx/curve_geometry.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_expect.h"

namespace game::ExtensionMethod {
namespace {

using engine::testing::ExpectNear;

class CurveGeometry : public ::testing::Test {
 protected:
  // An anchor at `position` with its incoming and outgoing handles at world positions.
  engine::Node* Anchor(const char* name, glm::vec3 position, glm::vec3 in, glm::vec3 out) {
    engine::Node* anchor = world.CreateNode(name);
    anchor->SetPosition(position);
    // In must be created before Out: the handles are also reached by index, Child(0) being In and
    // Child(1) Out.
    world.CreateNode("In", anchor)->SetPosition(in);
    world.CreateNode("Out", anchor)->SetPosition(out);
    return anchor;
  }

  // Googletest builds a new fixture for each test, so anchors that share a name across tests never
  // meet.
  engine::World world;
};

TEST_F(CurveGeometry, PointAtEndsAndMiddle) {
  glm::vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 0);
  engine::Node* a = Anchor("A", p0, p0, p1);
  engine::Node* b = Anchor("B", p3, p2, p3);
  ExpectNear(GetPoint(*a, *b, 0.0f), p0);
  ExpectNear(GetPoint(*a, *b, 1.0f), p3);
  // At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, which gives (2, 1.5, 0.375) here.
  ExpectNear(GetPoint(*a, *b, 0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f);
  // Moving a handle changes the curve at once: nothing is cached.
  a->Child(1)->SetPosition(p0);
  // With both handles on their anchors, t = 0.25 gives a factor of 0.15625, so x is 0.625 rather
  // than the 1 of an even pace.
  b->Child(0)->SetPosition(p3);
  // Handles on their anchors give the straight line, eased: 3t² - 2t³ of the way at t.
  ExpectNear(GetPoint(*a, *b, 0.25f), p3 * (3 * 0.0625f - 2 * 0.015625f));
}

TEST_F(CurveGeometry, PointNamesAnchorsWithoutBothHandles) {
  engine::Node* a = Anchor("Good", glm::vec3(0), glm::vec3(0), glm::vec3(1, 0, 0));
  engine::Node* lonely = world.CreateNode("OneHandle");
  lonely->SetPosition(glm::vec3(3, 0, 0));
  world.CreateNode("In", lonely)->SetPosition(glm::vec3(2, 0, 0));
  // At t = 1 the handles have no weight, so the end point is known although one handle is missing.
  ExpectNear(GetPoint(*a, *lonely, 1.0f), glm::vec3(3, 0, 0));
  EXPECT_NE(engine::testing::LoggedText().find("OneHandle"), std::string::npos);
  EXPECT_EQ(engine::testing::LoggedText().find("Good"), std::string::npos);
}

TEST_F(CurveGeometry, BezierDistanceOfStraightSegmentLeavesOutLastTwentieth) {
  // Handles at the thirds make the pace even, x = 10t, so a length measured up to t = 0.95 is 9.5
  // and not 10.
  engine::Node* a = Anchor("A", glm::vec3(0), glm::vec3(0), glm::vec3(10.0f / 3, 0, 0));
  engine::Node* b = Anchor("B", glm::vec3(10, 0, 0), glm::vec3(20.0f / 3, 0, 0), glm::vec3(10, 0, 0));
  EXPECT_NEAR(GetBezierDistance(*a, *b), 9.5f, 1e-3f);
}

TEST_F(CurveGeometry, TangentNormalAndOrientation) {
  glm::vec3 p(2, 3, 4);
  // Four equal points have no direction; the result must be zero, not the NaN of normalizing a
  // zero vector.
  ExpectNear(GetTangent(p, p, p, p, 0.5f), glm::vec3(0));
  ExpectNear(GetTangent(glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0), glm::vec3(3, 0, 0), 0.3f),
             glm::vec3(1, 0, 0));
  // The up hint is the negated part of upAxisRef across the tangent.
  ExpectNear(GetNormal(glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0), glm::vec3(3, 0, 0), 0.5f,
                       glm::vec3(0, -1, 0.5f)),
             glm::vec3(0, 1, -0.5f));

  engine::Node* a = Anchor("A", glm::vec3(0), glm::vec3(0), glm::vec3(1, 0, 0));
  engine::Node* b = Anchor("B", glm::vec3(3, 0, 0), glm::vec3(2, 0, 0), glm::vec3(3, 0, 0));
  // The reference axis points down because it is negated to give up: local z then follows the
  // tangent and local y stays world up.
  glm::quat rotation = GetOrientation(*a, *b, 0.5f, glm::vec3(0, -1, 0));
  ExpectNear(rotation * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
  ExpectNear(rotation * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
}

TEST(ClampAngle, Cases) {
  struct Case {
    float angle, from, to, expected;
  };
  // A negative angle gains 360, so -30 gives 330. Past 180 the lower bound counts as 360 + from,
  // which lifts 200 to 315, while 400 stays unwrapped.
  for (Case c : {Case{-30, -45, 45, 330}, Case{200, -45, 45, 315}, Case{60, -45, 45, 45},
                 Case{400, -45, 45, 400}, Case{10, -45, 45, 10}}) {
    EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.from, c.to), c.expected) << c.angle;
  }
}

TEST(ModularClamp, Cases) {
  struct Case {
    float val, min, max, rangemin, rangemax, expected;
  };
  // The value is wrapped into the range first and clamped to min and max afterwards. The range may
  // be given backwards: 5 in 200 to 100 wraps to 105, which a max of 100 then cuts to 100.
  for (Case c :
       {Case{370, 0, 360, 0, 360, 10}, Case{-10, 0, 360, 0, 360, 350}, Case{5, 0, 100, 200, 100, 100},
        Case{5, 0, 1000, 200, 100, 105}, Case{-725, -1000, 1000, 0, 360, 355},
        // An empty range wraps everything onto its one value.
        Case{42, 0, 360, 7, 7, 7}}) {
    EXPECT_FLOAT_EQ(ModularClamp(c.val, c.min, c.max, c.rangemin, c.rangemax), c.expected) << c.val;
  }
}

TEST_F(CurveGeometry, PointsFromCurveCountsAndEnds) {
  std::vector<engine::Ref<engine::Node>> path{
      Anchor("A", glm::vec3(0), glm::vec3(0), glm::vec3(1, 0, 0)),
      Anchor("B", glm::vec3(3, 0, 0), glm::vec3(2, 0, 0), glm::vec3(4, 0, 0)),
      Anchor("C", glm::vec3(6, 1, 0), glm::vec3(5, 1, 0), glm::vec3(6, 1, 0)),
  };
  struct Case {
    float increment;
    size_t count;
  };
  // One starting point plus, for each of the two segments, 1 / increment steps rounded up: 0.3
  // gives 1 + 2 * 4 = 9.
  for (Case c : {Case{0.25f, 9}, Case{0.3f, 9}, Case{1.0f, 3}, Case{2.0f, 3}}) {
    std::vector<glm::vec3> points = GetPointsFromCurve(path, c.increment);
    ASSERT_EQ(points.size(), c.count) << c.increment;
    ExpectNear(points.front(), glm::vec3(0));
    ExpectNear(points.back(), glm::vec3(6, 1, 0));
  }
  // With 0.3 each segment gives 0.3, 0.6, 0.9 and exactly 1 (the join, not repeated).
  std::vector<glm::vec3> points = GetPointsFromCurve(path, 0.3f);
  ExpectNear(points[3], GetPoint(*path[0], *path[1], 0.9f));
  ExpectNear(points[4], glm::vec3(3, 0, 0));
  // The parameter starts again at each join, so the first step past B is 0.3 of the second
  // segment.
  ExpectNear(points[5], GetPoint(*path[1], *path[2], 0.3f));
  // A lone anchor forms no segment and yields just one point.
  EXPECT_EQ(GetPointsFromCurve(std::span(path).first(1), 0.5f).size(), 1u);
}

}  // namespace
}  // namespace game::ExtensionMethod
