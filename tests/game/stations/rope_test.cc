// The rope's Verlet step on hand-built ropes in a bare world: each test builds its points, lets the first
// frame start the rope (sticks and rest lengths) and then steps it directly.
#include "game/stations/jewellery/rope.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::kDt;

// A rope of points at `positions` (world), each with a link child of rest scale (1, 0.5, 1); started.
struct BuiltRope {
  engine::World world;
  Rope* rope = nullptr;
  std::vector<engine::Node*> points;

  explicit BuiltRope(const std::vector<glm::vec3>& positions, float gravity, int32_t iterations = 10) {
    testing::RegisterTypes();
    engine::Node* root = world.CreateNode("Jewel");
    for (size_t i = 0; i < positions.size(); ++i) {
      std::string name = std::to_string(i);
      name.insert(0, 1, 'P');
      engine::Node* point = world.CreateNode(name, root);
      point->SetPosition(positions[i]);
      world.CreateNode("Link", point)->SetLocalScale({1.0f, 0.5f, 1.0f});
      point->AddComponent<RopePoint>();
      points.push_back(point);
    }
    rope = root->AddComponent<Rope>();
    rope->gravity = gravity;
    rope->iterations = iterations;
    world.Frame(kDt);  // the first-frame hook gathers the points; no game manager, so no step yet
  }
  RopePoint& Point(size_t i) { return *points[i]->GetComponent<RopePoint>(); }
  glm::vec3 At(size_t i) const { return points[i]->Position(); }
  float LinkScaleY(size_t i) const { return points[i]->Child(0)->LocalScale().y; }
};

TEST(Rope, GathersItsPointsInOrderWithOneStickBetweenNeighbours) {
  BuiltRope built({{0, 0, 0}, {0.1f, 0, 0}, {0.3f, 0, 0}}, 0.0f);
  ASSERT_EQ(built.rope->ropePoints.size(), 3u);
  ASSERT_EQ(built.rope->Sticks().size(), 2u);
  EXPECT_EQ(built.rope->Sticks()[1].pointA.Get(), &built.Point(1));
  EXPECT_EQ(built.rope->Sticks()[1].pointB.Get(), &built.Point(2));
  EXPECT_NEAR(built.rope->Sticks()[0].length, 0.1f, 1e-6f);
  EXPECT_NEAR(built.rope->Sticks()[1].length, 0.2f, 1e-6f);
}

TEST(Rope, WithoutGravityKeepsItsShapeAndTurnsEachPointAwayFromTheLast) {
  std::vector<glm::vec3> shape = {{0, 0, 0}, {0.1f, 0.05f, 0}, {0.2f, 0.02f, 0}, {0.25f, -0.08f, 0}};
  BuiltRope built(shape, 0.0f);
  for (int step = 0; step < 120; ++step) built.rope->Simulate(kDt);
  for (size_t i = 0; i < shape.size(); ++i) testing::ExpectNear(built.At(i), shape[i], 1e-5f);
  for (size_t k = 1; k < shape.size(); ++k) {
    glm::quat facing = engine::LookRotation(shape[k] - shape[k - 1]);
    EXPECT_LT(engine::Angle(built.points[k]->Rotation(), facing), 0.01f) << "point " << k;
  }
  EXPECT_LT(engine::Angle(built.points[0]->Rotation(), glm::quat(1, 0, 0, 0)), 1e-4f);
}

TEST(Rope, AFreePointFallsByGravityTimesDtSquaredAndCarriesAtMostThreeHundredths) {
  // No constraint passes: the free end moves by integration alone.
  BuiltRope built({{0, 0, 0}, {0.1f, 0, 0}}, 50.0f, 0);
  built.Point(0).locked = true;
  built.rope->Simulate(kDt);
  EXPECT_NEAR(built.At(1).y, -50.0f * kDt * kDt, 1e-6f);
  EXPECT_EQ(built.At(0), glm::vec3(0, 0, 0));

  float fall = 50.0f * kDt * kDt;
  for (int step = 0; step < 200; ++step) {
    glm::vec3 before = built.At(1);
    glm::vec3 carried = before - built.Point(1).prevPos;
    built.rope->Simulate(kDt);
    float moved = glm::distance(built.At(1), before);
    ASSERT_LE(moved, Rope::kMaxCarry + fall + 1e-5f) << "step " << step;
    ASSERT_LE(glm::length(carried), Rope::kMaxCarry + fall + 1e-5f) << "step " << step;
  }
  // Falling at its capped speed by now: 0.03 carried plus this step's gravity.
  glm::vec3 before = built.At(1);
  built.rope->Simulate(kDt);
  EXPECT_NEAR(before.y - built.At(1).y, Rope::kMaxCarry + fall, 1e-4f);
}

TEST(Rope, FreePointsOffThePlaneJumpToZZeroAndLockedOnesStay) {
  BuiltRope built({{0, 0, 0.4f}, {0.1f, 0, 0.3f}, {0.2f, 0, -0.2f}}, 0.0f, 0);
  built.Point(0).locked = true;
  built.rope->Simulate(kDt);
  EXPECT_FLOAT_EQ(built.At(0).z, 0.4f);
  EXPECT_FLOAT_EQ(built.At(1).z, 0.0f);
  EXPECT_FLOAT_EQ(built.At(2).z, 0.0f);
}

TEST(Rope, CoincidentNeighboursMeetAtTheirCentreAndTheLaterOneGetsTheZeroLook) {
  BuiltRope built({{0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}}, 0.0f);
  built.rope->Simulate(kDt);
  testing::ExpectNear(built.At(0), {0.2f, 0.1f, 0}, 1e-6f);
  testing::ExpectNear(built.At(1), {0.2f, 0.1f, 0}, 1e-6f);
  EXPECT_LT(engine::Angle(built.points[1]->Rotation(), glm::quat(1, 0, 0, 0)), 1e-4f);
  EXPECT_TRUE(std::isfinite(built.LinkScaleY(1)));
}

TEST(Rope, SolvesSticksInPlaceInIndexOrderMovingOnlyTheFreeEnd) {
  BuiltRope built({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 0.0f, 1);
  built.Point(0).locked = true;
  // Stretch the last stick by one unit, at rest.
  built.points[2]->SetPosition({4, 0, 0});
  built.Point(2).prevPos = {4, 0, 0};
  built.rope->Simulate(kDt);
  // Stick 0 holds; stick 1 pulls both its ends half the error in. Had stick 1 gone first, stick 0 would then
  // have pulled point 1 back to 1.25.
  testing::ExpectNear(built.At(1), {1.5f, 0, 0}, 1e-6f);
  testing::ExpectNear(built.At(2), {3.5f, 0, 0}, 1e-6f);
}

TEST(Rope, StretchesALinkByTheStepsMotionBeforeTheConstraintsCloseIt) {
  BuiltRope built({{0, 0, 0}, {0.1f, 0, 0}}, 30.0f, 20);
  built.Point(0).locked = true;
  built.rope->Simulate(kDt);
  float drop = 30.0f * kDt * kDt;
  float stretched = std::sqrt(0.1f * 0.1f + drop * drop) / 0.1f;
  EXPECT_NEAR(built.LinkScaleY(1), 0.5f * stretched, 1e-6f);
  EXPECT_NEAR(glm::distance(built.At(0), built.At(1)), 0.1f, 1e-6f);
  // The locked point's link keeps its rest scale.
  EXPECT_FLOAT_EQ(built.LinkScaleY(0), 0.5f);
}

TEST(Rope, HandsOutTheFirstEndThenTheLastAndLocksThem) {
  BuiltRope built({{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}}, 0.0f);
  EXPECT_EQ(built.rope->GetStud(), &built.Point(0));
  EXPECT_EQ(built.rope->GetStud(), &built.Point(2));
  EXPECT_EQ(built.rope->GetStud(), &built.Point(2));
  EXPECT_EQ(built.rope->HookedInd(), 3);
  EXPECT_TRUE(built.Point(0).locked);
  EXPECT_FALSE(built.Point(1).locked);
  EXPECT_TRUE(built.Point(2).locked);
}

TEST(Rope, UnderStrongGravityStaysFiniteAndSettles) {
  // A fall of almost three units a step against sticks of 0.05: the passes cannot hold the lengths, but the
  // capped motion keeps the rope from running away.
  std::vector<glm::vec3> shape;
  for (int i = 0; i < 20; ++i) shape.push_back({-0.5f + 0.05f * static_cast<float>(i), 0, 0});
  BuiltRope built(shape, 10000.0f, 10);
  built.Point(0).locked = true;
  built.Point(19).locked = true;
  built.points[19]->SetPosition({0.2f, 0, 0});
  std::vector<glm::vec3> before;
  for (int step = 0; step < 10000; ++step) {
    if (step == 9999) {
      for (size_t i = 0; i < shape.size(); ++i) before.push_back(built.At(i));
    }
    built.rope->Simulate(kDt);
  }
  for (size_t i = 0; i < shape.size(); ++i) {
    glm::vec3 at = built.At(i);
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "point " << i;
    ASSERT_TRUE(std::isfinite(built.LinkScaleY(i))) << "point " << i;
    EXPECT_LT(glm::length(at), 100.0f) << "point " << i;
    testing::ExpectNear(at, before[i], 1e-3f);
  }
}

}  // namespace
}  // namespace game
