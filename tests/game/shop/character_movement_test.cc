// The shopper's walk: the turn towards the input at rotSpeed (snapping within a step), the walk along her own
// forward scaled by the input's length, the run blend capped at 1, and the floor's walls, along which she
// slides at the pace the run blend then shows, or stands still and does not run on the spot.
#include "game/shop/character_movement.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/math/rotation.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

using testing::ExpectNear;
using testing::GameWorld;

// A power of two, so the frame times add up exactly, and no longer than the world's longest step, so that a
// frame is one step of the walk.
constexpr float kStep = 1.0f / 32.0f;
constexpr float kSpeed = 2.0f;       // the fixture's
constexpr float kRotSpeed = 160.0f;  // 5 degrees a step

class Walker {
 public:
  Walker() : shop_("shop_scene.json") { shop_.world.Frame(kStep); }

  void Face(float heading) { Node().SetRotation(engine::AngleAxis(heading, {0.0f, 1.0f, 0.0f})); }
  void Input(float horizontal, float vertical) {
    shop_.world.Input().QueueAxis("Horizontal", horizontal);
    shop_.world.Input().QueueAxis("Vertical", vertical);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) shop_.world.Frame(kStep);
  }
  engine::Node& Node() { return shop_.Node("Walker"); }
  CharacterMovement& Movement() { return shop_.Get<CharacterMovement>("Walker"); }
  float RunVal() { return shop_.Get<engine::Animator>("Walker").GetFloat("RunVal"); }
  // Her heading, in degrees from +z towards +x.
  float Heading() {
    glm::vec3 f = Node().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

 private:
  GameWorld shop_;
};

struct StraightCase {
  const char* name;
  float horizontal, vertical;
  float facing;    // already facing the input, so there is no turn
  float distance;  // in one step, over speed · step
  float runVal;
};

TEST(CharacterMovement, WalksAlongTheInputScaledByItsLengthAndCapsTheRunBlend) {
  const StraightCase cases[] = {
      {"half strength straight up", 0.0f, 0.5f, 0.0f, 0.5f, 0.5f},
      {"full strength right", 1.0f, 0.0f, 90.0f, 1.0f, 1.0f},
      {"the full diagonal", 1.0f, 1.0f, 45.0f, std::sqrt(2.0f), 1.0f},
      {"full strength down", 0.0f, -1.0f, 180.0f, 1.0f, 1.0f},
  };
  for (const StraightCase& c : cases) {
    SCOPED_TRACE(c.name);
    Walker walker;
    walker.Face(c.facing);
    glm::vec3 from = walker.Node().Position();
    walker.Input(c.horizontal, c.vertical);
    walker.Steps(1);
    glm::vec3 moved = walker.Node().Position() - from;
    EXPECT_NEAR(glm::length(moved), kSpeed * kStep * c.distance, 1e-4f);
    glm::vec3 expected = glm::normalize(glm::vec3(c.horizontal, 0.0f, c.vertical)) * glm::length(moved);
    ExpectNear(moved, expected, 1e-4f);
    EXPECT_NEAR(walker.Movement().Dir(), c.facing, 1e-3f);
    EXPECT_FLOAT_EQ(walker.RunVal(), c.runVal);
  }
}

TEST(CharacterMovement, NoInputNeitherTurnsNorMovesAndKeepsItsHeading) {
  Walker walker;
  walker.Input(1.0f, 0.0f);
  walker.Steps(3);
  glm::vec3 at = walker.Node().Position();
  glm::quat facing = walker.Node().Rotation();
  float dir = walker.Movement().Dir();
  EXPECT_NEAR(dir, 90.0f, 1e-4f);
  walker.Input(0.0f, 0.0f);
  walker.Steps(4);
  ExpectNear(walker.Node().Position(), at, 0.0f);
  EXPECT_EQ(walker.Node().Rotation(), facing);
  EXPECT_EQ(walker.Movement().Dir(), dir);
  EXPECT_EQ(walker.RunVal(), 0.0f);
}

TEST(CharacterMovement, TurnsAtRotSpeedAndWalksAnArcWhileTurning) {
  Walker walker;
  walker.Face(0.0f);
  walker.Input(0.0f, -1.0f);  // straight behind her
  glm::vec3 from = walker.Node().Position();
  walker.Steps(1);
  EXPECT_NEAR(std::fabs(walker.Heading()), kRotSpeed * kStep, 1e-3f);
  // The first step goes along the new forward, nearly the way she faced, not the way of the input.
  glm::vec3 first = walker.Node().Position() - from;
  EXPECT_GT(first.z, 0.0f);
  ExpectNear(first, walker.Node().Forward() * kSpeed * kStep, 1e-4f);
  walker.Steps(8);
  EXPECT_NEAR(std::fabs(walker.Heading()), kRotSpeed * kStep * 9.0f, 1e-2f);
  // Thirty-six steps of five degrees make the half turn; then she walks straight down.
  walker.Steps(27);
  EXPECT_NEAR(std::fabs(walker.Heading()), 180.0f, 1e-3f);
  glm::vec3 before = walker.Node().Position();
  walker.Steps(1);
  ExpectNear(walker.Node().Position() - before, glm::vec3(0.0f, 0.0f, -kSpeed * kStep), 1e-4f);
  // The arc: she went forward and to one side before coming back down.
  EXPECT_GT(std::fabs(before.x - from.x), 0.1f);
}

TEST(CharacterMovement, ATurnWithinOneStepSnapsToTheInput) {
  for (float heading : {0.25f, 3.0f, 4.99f, -3.5f}) {
    SCOPED_TRACE(heading);
    Walker walker;
    walker.Face(0.0f);
    float radians = glm::radians(heading);
    walker.Input(std::sin(radians) * 0.8f, std::cos(radians) * 0.8f);
    walker.Steps(1);
    glm::quat target = engine::AngleAxis(walker.Movement().Dir(), {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(walker.Node().Rotation(), target);
    EXPECT_NEAR(walker.Movement().Dir(), heading, 1e-3f);
  }
}

TEST(CharacterMovement, NeverLeavesTheFloorWhenWalkedIntoAWallOrACorner) {
  struct Push {
    float horizontal, vertical;
  };
  for (Push push :
       {Push{1.0f, 0.0f}, Push{0.0f, -1.0f}, Push{1.0f, 1.0f}, Push{-1.0f, -1.0f}, Push{-0.3f, 1.0f}}) {
    SCOPED_TRACE(std::to_string(push.horizontal) + ", " + std::to_string(push.vertical));
    Walker walker;
    walker.Input(push.horizontal, push.vertical);
    for (int i = 0; i < 120; ++i) {
      walker.Steps(1);
      glm::vec3 at = walker.Node().Position();
      // The fixture's floor is 4 by 4 about the origin; the agent keeps its radius (0.25) from its edges.
      ASSERT_LE(std::fabs(at.x), 1.75f + 1e-4f) << "step " << i;
      ASSERT_LE(std::fabs(at.z), 1.75f + 1e-4f) << "step " << i;
    }
    glm::vec3 end = walker.Node().Position();
    if (push.horizontal != 0.0f) {
      EXPECT_NEAR(std::fabs(end.x), 1.75f, 0.02f);
    }
    if (push.vertical != 0.0f) {
      EXPECT_NEAR(std::fabs(end.z), 1.75f, 0.02f);
    }
  }
}

TEST(CharacterMovement, AtTheFloorsEdgeSheStandsOrSlidesAndHerRunFollowsHerPace) {
  struct Push {
    const char* name;
    float horizontal, vertical;
    float runVal;  // once she is at the edge: the share of her step the slide along it keeps
  };
  const Push pushes[] = {
      {"straight into the edge", 1.0f, 0.0f, 0.0f},
      {"slantwise into the edge", 1.0f, 0.5f, 0.5f / std::sqrt(1.25f)},
      {"into the corner", 1.0f, 1.0f, 0.0f},
  };
  for (const Push& push : pushes) {
    SCOPED_TRACE(push.name);
    Walker walker;
    walker.Face(glm::degrees(std::atan2(push.horizontal, push.vertical)));
    walker.Input(push.horizontal, push.vertical);
    walker.Steps(1);
    EXPECT_FLOAT_EQ(walker.RunVal(), 1.0f) << "in the open she runs at the stick's strength";
    // Walk on until she is at the edge (the fixture's floor keeps her 1.75 from the middle).
    int steps = 0;
    while (std::fabs(walker.Node().Position().x) < 1.75f - 1e-4f && steps++ < 200) walker.Steps(1);
    if (push.vertical == push.horizontal) walker.Steps(120);  // on into the corner
    const glm::vec3 before = walker.Node().Position();
    walker.Steps(1);
    const glm::vec3 moved = walker.Node().Position() - before;
    const float wanted = kSpeed * kStep * std::hypot(push.horizontal, push.vertical);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(moved) / wanted, push.runVal, 1e-3f);
    EXPECT_NEAR(walker.RunVal(), push.runVal, 1e-3f);
  }
}

}  // namespace
}  // namespace game
