// Rigid bodies: falling, resting, the kinematic and gravity switches, stacks, thin ground at speed,
// frame-rate independence and game code moving a body.
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace engine::physics_test {
namespace {

constexpr float kG = 9.81f;

TEST(RigidBody, ReleasedFromRestFallsHalfGTSquared) {
  World world;
  RigidBody& body = AddBody(AddSphere(world, "Ball", {{0, 50, 0}}, 0.25f));
  for (int second = 1; second <= 2; ++second) {
    RunSeconds(world, 1.0f);
    float t = static_cast<float>(second);
    EXPECT_NEAR(body.GetNode()->Position().y, 50.0f - 0.5f * kG * t * t, 1e-3f) << "after " << t << " s";
    EXPECT_NEAR(body.velocity.y, -kG * t, 1e-3f);
  }
}

struct RestCase {
  const char* name;
  bool kinematicGround;
  float restingHeight;  // of the body's node, over a ground whose top is at 0
};

void PrintTo(const RestCase& c, std::ostream* out) {
  *out << c.name;
}

class Resting : public ::testing::TestWithParam<RestCase> {};

// Bodies of each shape come to rest on the top face and then stay exactly there: no sinking, no jitter.
TEST_P(Resting, ComesToRestOnTheTopFaceAndStaysThere) {
  const RestCase& c = GetParam();
  World world;
  BoxCollider& ground = AddGround(world);
  if (c.kinematicGround) AddBody(ground).isKinematic = true;
  Collider* shape = nullptr;
  std::string name = c.name;
  if (name.starts_with("Box"))
    shape = &AddBox(world, "Body", {{0.3f, 2, -0.2f}, {0, 30, 0}}, {0.5f, 0.4f, 0.5f});
  if (name.starts_with("Sphere")) shape = &AddSphere(world, "Body", {{0, 2, 0}}, 0.3f);
  if (name.starts_with("Capsule")) shape = &AddCapsule(world, "Body", {{0, 2, 0}}, 0.2f, 1.0f);
  ASSERT_NE(shape, nullptr);
  RigidBody& body = AddBody(*shape);
  Node& node = *body.GetNode();
  RunSeconds(world, 2.0f);
  EXPECT_NEAR(node.Position().y, c.restingHeight, 1e-4f);
  glm::vec3 rested = node.Position();
  for (int frame = 0; frame < 120; ++frame) {
    world.Frame(1.0f / 60.0f);
    ASSERT_LT(glm::length(node.Position() - rested), 1e-6f) << "moved at rest, frame " << frame;
  }
  EXPECT_LT(glm::length(body.velocity), 1e-6f);
  EXPECT_EQ(ground.GetNode()->Position(), glm::vec3(0, -0.5f, 0)) << "the ground does not give way";
}

INSTANTIATE_TEST_SUITE_P(Table, Resting,
                         ::testing::Values(RestCase{"Box", false, 0.2f}, RestCase{"Sphere", false, 0.3f},
                                           RestCase{"Capsule", false, 0.5f},
                                           RestCase{"BoxOnAKinematicGround", true, 0.2f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RigidBody, KinematicBodiesAndBodiesWithoutGravityStayPut) {
  World world;
  RigidBody& kinematic = AddBody(AddBox(world, "Kinematic", {{0, 3, 0}}, glm::vec3(1.0f)));
  kinematic.isKinematic = true;
  kinematic.velocity = {0, -5, 0};
  RigidBody& weightless = AddBody(AddBox(world, "Weightless", {{5, 3, 0}}, glm::vec3(1.0f)));
  weightless.useGravity = false;
  RunSeconds(world, 1.0f);
  EXPECT_EQ(kinematic.GetNode()->Position(), glm::vec3(0, 3, 0));
  EXPECT_EQ(kinematic.velocity, glm::vec3(0.0f)) << "a kinematic body has no velocity of its own";
  EXPECT_EQ(weightless.GetNode()->Position(), glm::vec3(5, 3, 0));

  // Without gravity a body still keeps the velocity it is given.
  weightless.velocity = {1, 0, 0};
  RunSeconds(world, 1.0f);
  EXPECT_NEAR(weightless.GetNode()->Position().x, 6.0f, 1e-4f);
}

TEST(RigidBody, SwitchedToDynamicInMidAirFallsFromWhereItIs) {
  World world;
  AddGround(world);
  RigidBody& body = AddBody(AddBox(world, "Piece", {{0, 5, 0}}, {0.4f, 0.02f, 0.4f}));
  body.isKinematic = true;
  body.useGravity = false;
  RunSeconds(world, 0.5f);
  EXPECT_EQ(body.GetNode()->Position().y, 5.0f);
  body.isKinematic = false;
  body.useGravity = true;
  RunSeconds(world, 0.5f);
  EXPECT_NEAR(body.GetNode()->Position().y, 5.0f - 0.5f * kG * 0.25f, 1e-3f);
  RunSeconds(world, 1.5f);
  EXPECT_NEAR(body.GetNode()->Position().y, 0.01f, 1e-4f);
}

TEST(RigidBody, TwoStackedBodiesRestOneOnTheOther) {
  World world;
  AddGround(world);
  RigidBody& lower = AddBody(AddBox(world, "Lower", {{0, 0.8f, 0}}, glm::vec3(1.0f)));
  RigidBody& upper = AddBody(AddBox(world, "Upper", {{0.2f, 2.5f, 0}}, {0.5f, 0.5f, 0.5f}));
  upper.mass = 3.0f;
  RunSeconds(world, 3.0f);
  EXPECT_NEAR(lower.GetNode()->Position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(upper.GetNode()->Position().y, 1.25f, 1e-4f);
  glm::vec3 lowerRested = lower.GetNode()->Position();
  glm::vec3 upperRested = upper.GetNode()->Position();
  RunSeconds(world, 1.0f);
  EXPECT_LT(glm::length(lower.GetNode()->Position() - lowerRested), 1e-6f);
  EXPECT_LT(glm::length(upper.GetNode()->Position() - upperRested), 1e-6f);
}

// A quilt piece 2 cm thick dropped on ground 1 cm thick, from a send-back's 0.2 m up to the highest point of
// the game's scenes (its print camera, 20 m up): it lands on the ground, never below it.
class ThinGround : public ::testing::TestWithParam<float> {};

TEST_P(ThinGround, IsNotPassedThroughByAFallingPiece) {
  float height = GetParam();
  World world;
  AddGround(world, 0.0f, 0.01f);
  RigidBody& piece = AddBody(AddBox(world, "Piece", {{0, height, 0}}, {0.4f, 0.02f, 0.4f}));
  float fallTime = std::sqrt(2.0f * height / kG);
  for (int frame = 0; frame < static_cast<int>((fallTime + 1.0f) * 60.0f); ++frame) {
    world.Frame(1.0f / 60.0f);
    ASSERT_GE(piece.GetNode()->Position().y, 0.01f - 1e-4f) << "below the ground at frame " << frame;
  }
  EXPECT_NEAR(piece.GetNode()->Position().y, 0.01f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Heights, ThinGround, ::testing::Values(0.2f, 2.2f, 20.0f));

TEST(RigidBody, TheSameDropEndsAtTheSameRestingPlaceAtAnyFrameRate) {
  auto restingPlace = [](float fps) {
    World world;
    AddGround(world);
    AddBox(world, "Step", {{0.4f, 0.1f, 0}}, {0.4f, 0.2f, 2.0f});
    RigidBody& body = AddBody(AddBox(world, "Piece", {{0, 2, 0}}, {0.5f, 0.1f, 0.5f}));
    body.velocity = {0.5f, 0, 0};
    RunSeconds(world, 3.0f, fps);
    return body.GetNode()->Position();
  };
  glm::vec3 at60 = restingPlace(60.0f);
  EXPECT_NEAR(at60.y, 0.25f, 1e-4f) << "lands on the step";
  for (float fps : {30.0f, 144.0f}) {
    glm::vec3 at = restingPlace(fps);
    EXPECT_LT(glm::length(at - at60), 1e-5f) << fps << " fps: " << at.x << " " << at.y << " " << at.z;
  }
}

TEST(RigidBody, SlidingOnTheGroundIsStoppedByFriction) {
  World world;
  AddGround(world);
  RigidBody& body = AddBody(AddBox(world, "Piece", {{0, 0.05f, 0}}, {0.4f, 0.1f, 0.4f}));
  body.velocity = {2, 0, 0};
  RunSeconds(world, 2.0f);
  // v² / (2 µ g): the distance a Coulomb friction of 0.5 stops a 2 m/s slide in.
  EXPECT_NEAR(body.GetNode()->Position().x, 4.0f / (2.0f * PhysicsWorld::kFriction * kG), 0.02f);
  EXPECT_LT(glm::length(body.velocity), 1e-5f);
  EXPECT_NEAR(body.GetNode()->Position().y, 0.05f, 1e-4f);
}

TEST(RigidBody, APositionWrittenByGameCodeWinsItsFrameAndTheBodyCarriesOnFromThere) {
  // As a send-back tween does: the body is dynamic with gravity while code sets its position every frame.
  World world;
  AddGround(world);
  RigidBody& body = AddBody(AddBox(world, "Piece", {{0, 1, 0}}, {0.4f, 0.02f, 0.4f}));
  Node& node = *body.GetNode();
  for (int frame = 0; frame < 12; ++frame) {
    world.Frame(1.0f / 60.0f);
    glm::vec3 tweened(0.1f * static_cast<float>(frame), 1.0f, 0.0f);
    node.SetPosition(tweened);  // the tween's write, after the physics phase
    EXPECT_EQ(node.Position(), tweened);
  }
  // The next step starts where the code left it.
  world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(node.Position().x, 1.1f, 1e-5f);
  EXPECT_LT(node.Position().y, 1.0f);
  EXPECT_GT(node.Position().y, 0.9f);
  RunSeconds(world, 2.0f);
  EXPECT_NEAR(node.Position().y, 0.01f, 1e-4f) << "then falls and rests";
  EXPECT_NEAR(node.Position().x, 1.1f, 1e-5f);
}

TEST(RigidBody, AKinematicBodyMovedIntoADynamicOnePushesItOut) {
  World world;
  AddGround(world);
  RigidBody& resting = AddBody(AddBox(world, "Resting", {{0, 0.25f, 0}}, glm::vec3(0.5f)));
  RigidBody& pusher = AddBody(AddBox(world, "Pusher", {{-1, 0.25f, 0}}, glm::vec3(0.5f)));
  pusher.isKinematic = true;
  for (int frame = 0; frame < 30; ++frame) {
    world.Frame(1.0f / 60.0f);
    pusher.GetNode()->SetPosition(pusher.GetNode()->Position() + glm::vec3(0.02f, 0, 0));
  }
  world.Frame(1.0f / 60.0f);
  float gap = resting.GetNode()->Position().x - pusher.GetNode()->Position().x;
  EXPECT_GE(gap, 0.5f - 2e-4f) << "the dynamic body never stays inside the kinematic one";
  EXPECT_NEAR(resting.GetNode()->Position().y, 0.25f, 1e-4f);
}

TEST(RigidBody, ABodyWhoseColliderIsOffMovesThroughEverything) {
  World world;
  AddGround(world);
  BoxCollider& shape = AddBox(world, "Ghost", {{0, 1, 0}}, glm::vec3(0.5f));
  AddBody(shape);
  shape.SetEnabled(false);
  RunSeconds(world, 1.0f);
  EXPECT_LT(shape.GetNode()->Position().y, -2.0f);
}

}  // namespace
}  // namespace engine::physics_test

namespace engine::physics_test {
namespace {

// A seeded sample of drops: bodies of every shape, turned any way, dropped from up to 6 m onto a ground with
// turned boxes, balls and capsules lying on it. Whatever they hit, none may end below the ground or inside a
// still collider, be flung or hold speed while standing, and nothing may turn non-finite.
TEST(RigidBody, SeededDropsOntoClutterEndOnTopOfItAndSettle) {
  std::mt19937 random(20261224);
  std::uniform_real_distribution<float> across(-1.5f, 1.5f);
  std::uniform_real_distribution<float> turn(0.0f, 360.0f);
  std::uniform_real_distribution<float> extent(0.1f, 0.6f);
  std::uniform_real_distribution<float> height(0.5f, 6.0f);
  // CI plays a dozen; SNIP_SOAK_ROUNDS=2000 plays a longer sample (about ten seconds).
  const char* soak = std::getenv("SNIP_SOAK_ROUNDS");
  int rounds = soak ? std::max(std::atoi(soak), 1) : 12;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    World world;
    AddGround(world, 0.0f, 0.01f);
    std::vector<Collider*> still;
    for (int i = 0; i < 4; ++i) {
      Pose pose{{across(random), 0.1f, across(random)}, {turn(random), turn(random), turn(random)}};
      if (i % 3 == 0) still.push_back(&AddBox(world, "Block", pose, {extent(random), 0.2f, extent(random)}));
      if (i % 3 == 1) still.push_back(&AddSphere(world, "Ball", pose, 0.1f));
      if (i % 3 == 2) still.push_back(&AddCapsule(world, "Log", pose, 0.1f, 0.8f));
    }
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 3; ++i) {
      Pose pose{{across(random), height(random), across(random)}, {turn(random), turn(random), turn(random)}};
      Collider* shape = nullptr;
      if ((round + i) % 3 == 0)
        shape = &AddBox(world, "Dropped", pose, {extent(random), 0.05f, extent(random)});
      if ((round + i) % 3 == 1) shape = &AddSphere(world, "Dropped", pose, extent(random) * 0.5f);
      if ((round + i) % 3 == 2) shape = &AddCapsule(world, "Dropped", pose, 0.1f, extent(random) * 2.0f);
      bodies.push_back(&AddBody(*shape));
    }
    RunSeconds(world, 5.5f);
    std::vector<glm::vec3> before;
    for (RigidBody* body : bodies) before.push_back(body->GetNode()->Position());
    RunSeconds(world, 0.5f);
    for (size_t b = 0; b < bodies.size(); ++b) {
      RigidBody* body = bodies[b];
      Shape shape = body->OwnCollider()->WorldShape();
      glm::vec3 at = body->GetNode()->Position();
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
      EXPECT_GE(shape.Project({0, 1, 0}).x, -1e-3f) << "below the ground";
      // A body may still creep down a steep crease between round and turned shapes, but nothing is flung, and
      // a body that stands still holds no more speed than one step's gravity, which its touches take away.
      float moved = glm::length(at - before[b]);
      EXPECT_LT(glm::length(body->velocity), 1.0f) << "flung";
      if (moved < 1e-4f) {
        EXPECT_LT(glm::length(body->velocity), 0.1f) << "gathering speed while it stands";
      }
      for (const Collider* other : still) {
        std::optional<Penetration> overlap = Penetrate(shape, other->WorldShape());
        EXPECT_TRUE(!overlap || overlap->depth < 2e-3f)
            << "inside " << other->GetNode()->Name() << " by " << overlap->depth;
      }
    }
  }
}

}  // namespace
}  // namespace engine::physics_test
