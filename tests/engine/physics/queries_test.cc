// Ray casts and sphere overlaps: each shape at turned and scaled poses, the closest of several, masks,
// colliders that must not be seen, and the edge cases of bad or odd input.
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace engine::physics_test {
namespace {

// Checks ray casts and sphere overlaps against shapes whose hits can be worked out by hand. Two
// tables share one shape description and one builder: each row makes a world holding a single
// shape, runs the query and compares the result with the row's numbers. The separate tests place
// several colliders to check order, masks, switched-off colliders, starts inside or on a shape,
// and invalid input. Each test builds its own world, so the tests share no physics state and can
// run in any order.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

enum class Kind { Box, Sphere, Capsule };

struct ShapeCase {
  // Names the node and also the generated test, so within a table it must be unique and made only
  // of letters and digits, as GoogleTest requires.
  const char* name;
  Kind kind;
  Pose pose;
  glm::vec3 center;  // the collider's centre, local
  glm::vec3 size;    // box: size; sphere: (radius); capsule: (radius, height, axis 0/1/2)
};

// Builds the shape that the kind selects and returns it as the base collider, so both tables can
// compare it by address with what a query reports.
Collider& AddShape(World& world, const ShapeCase& shape, int layer = 0) {
  Collider* collider = nullptr;
  switch (shape.kind) {
    case Kind::Box:
      collider = &AddBox(world, shape.name, shape.pose, shape.size, layer);
      break;
    case Kind::Sphere:
      collider = &AddSphere(world, shape.name, shape.pose, shape.size.x, layer);
      break;
    case Kind::Capsule: {
      CapsuleCollider& capsule = AddCapsule(world, shape.name, shape.pose, shape.size.x, shape.size.y, layer);
      // The axis travels as a float in size.z, hence the cast through int: 1 lays the capsule
      // along its local y, 2 along its local z.
      capsule.SetDirection(static_cast<CapsuleAxis>(static_cast<int>(shape.size.z)));
      collider = &capsule;
      break;
    }
  }
  // The centre is local, so the node's scale and rotation act on it. In BoxOffCentre, centre y = 1
  // under scale 2 lands at y = 2, and the top face at y = 3.
  collider->SetCenter(shape.center);
  return *collider;
}

struct RayCase {
  ShapeCase shape;
  glm::vec3 origin;
  // Need not be of unit length; BoxOffCentre uses (0, -2, 0) to show that the distance stays in
  // world units.
  glm::vec3 direction;
  float distance;
  glm::vec3 normal;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes of the case.
void PrintTo(const RayCase& c, std::ostream* out) {
  *out << c.shape.name;
}

class RayAgainstShape : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayAgainstShape, HitsWhereTheTurnedAndScaledShapeIs) {
  const RayCase& c = GetParam();
  World world;
  Collider& collider = AddShape(world, c.shape);
  std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, c.origin, c.direction, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  // Normalising first matters for rows with a longer direction: 10 - 7 along a unit step gives y =
  // 3, where the raw direction would give -4.
  glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
  EXPECT_LT(glm::length(hit->point - expectedPoint), 1e-4f);
  EXPECT_LT(glm::length(hit->normal - c.normal), 1e-4f)
      << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
  EXPECT_EQ(hit->collider, &collider);
  EXPECT_EQ(hit->node, collider.GetNode());

  // Just short of the surface is a miss; exactly at it is a hit.
  EXPECT_FALSE(PhysicsWorld::Raycast(world, c.origin, c.direction, c.distance - 1e-3f));
  // The margin of 1e-5 absorbs rounding: at the table's longest distance, 9.5, neighbouring floats
  // are about 1e-6 apart.
  EXPECT_TRUE(PhysicsWorld::Raycast(world, c.origin, c.direction, c.distance + 1e-5f));
}

// 1/cos 30° and the world normal of the -z face of a box turned 30° about y.
const float kFace30 = 10.0f - 1.0f / std::cos(glm::radians(30.0f));
const glm::vec3 kNormal30{-std::sin(glm::radians(30.0f)), 0.0f, -std::cos(glm::radians(30.0f))};

// Some distances worked out. The scaled sphere takes its largest scale, 4, so its radius is 2, its
// near side is at x = 1, and the ray from -5 travels 6. The turned sphere's centre moves from (0,
// 2, 0) to (0, 0, 2), so its top is at 0.5 and the distance 9.5. A capsule's height counts its
// round ends: height 2 reaches 1 from the centre. Stretched by 3 along its axis it reaches 3,
// giving 10 - 3 = 7.
INSTANTIATE_TEST_SUITE_P(
    Table, RayAgainstShape,
    ::testing::Values(
        RayCase{{"BoxFaceOn", Kind::Box, {{0, 0, 5}}, {0, 0, 0}, {2, 2, 2}},
                {0, 0, 0},
                {0, 0, 1},
                4.0f,
                {0, 0, -1}},
        RayCase{{"BoxTurned30", Kind::Box, {{0, 0, 10}, {0, 30, 0}}, {0, 0, 0}, {2, 2, 2}},
                {0, 0, 0},
                {0, 0, 1},
                kFace30,
                kNormal30},
        // Turned 90° about z and stretched along its own x: its long side stands up the world's y.
        RayCase{
            {"BoxTurnedAndStretched", Kind::Box, {{0, 0, 0}, {0, 0, 90}, {2, 1, 1}}, {0, 0, 0}, {1, 1, 1}},
            {0, 5, 0},
            {0, -1, 0},
            4.0f,
            {0, 1, 0}},
        RayCase{{"BoxOffCentre", Kind::Box, {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}, {0, 1, 0}, {1, 1, 1}},
                {0, 10, 0},
                {0, -2, 0},
                7.0f,
                {0, 1, 0}},
        RayCase{{"SphereScaledTakesTheLargestAxis",
                 Kind::Sphere,
                 {{3, 0, 0}, {0, 0, 0}, {1, 4, 2}},
                 {0, 0, 0},
                 {0.5f, 0, 0}},
                {-5, 0, 0},
                {1, 0, 0},
                6.0f,
                {-1, 0, 0}},
        RayCase{
            {"SphereCentreTurnsWithTheNode", Kind::Sphere, {{0, 0, 0}, {90, 0, 0}}, {0, 2, 0}, {0.5f, 0, 0}},
            {0, 10, 2},
            {0, -1, 0},
            9.5f,
            {0, 1, 0}},
        RayCase{{"CapsuleEnd", Kind::Capsule, {{0, 0, 0}, {0, 0, 90}}, {0, 0, 0}, {0.5f, 2, 1}},
                {5, 0, 0},
                {-1, 0, 0},
                4.0f,
                {1, 0, 0}},
        RayCase{{"CapsuleSide", Kind::Capsule, {{0, 0, 0}, {0, 0, 90}}, {0, 0, 0}, {0.5f, 2, 1}},
                {0.3f, 5, 0},
                {0, -1, 0},
                4.5f,
                {0, 1, 0}},
        RayCase{{"CapsuleStretchedAlongItsAxis",
                 Kind::Capsule,
                 {{0, 0, 0}, {0, 0, 0}, {1, 3, 1}},
                 {0, 0, 0},
                 {0.5f, 2, 1}},
                {0, 10, 0},
                {0, -1, 0},
                7.0f,
                {0, 1, 0}},
        RayCase{{"CapsuleAlongZ", Kind::Capsule, {{0, 0, 0}}, {0, 0, 0}, {0.25f, 3, 2}},
                {0, 0, -5},
                {0, 0, 1},
                3.5f,
                {0, 0, -1}}),
    [](const auto& param) { return std::string(param.param.shape.name); });

// The unit boxes stand in line on layers 8, 9 and 10. Narrowing the mask removes the nearest one
// each time, so the hit must move on to the closest box still allowed.
TEST(Raycast, TakesTheClosestOfSeveralAndOnlyTheLayersOfItsMask) {
  World world;
  AddBox(world, "Near", {{0, 0, 3}}, glm::vec3(1.0f), 8);
  BoxCollider& middle = AddBox(world, "Middle", {{0, 0, 6}}, glm::vec3(1.0f), 9);
  BoxCollider& far = AddBox(world, "Far", {{0, 0, 9}}, glm::vec3(1.0f), 10);
  std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->Name(), "Near");
  EXPECT_FLOAT_EQ(hit->distance, 2.5f);
  hit = PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f, LayerMask::Of(9) | LayerMask::Of(10));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &middle);
  hit = PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f, LayerMask::Of(10));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &far);
  EXPECT_FALSE(PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f, LayerMask::Of(3)));
  // A default-constructed mask holds no layers, which differs from leaving the argument out: the
  // first cast passes no mask and sees layer 8.
  EXPECT_FALSE(PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f, LayerMask{}));
}

// Each of the first three boxes is taken out in a different way: its collider disabled, its own
// node inactive, or its parent inactive. Only the fourth may stop the ray.
TEST(Raycast, PassesThroughDisabledCollidersAndInactiveNodes) {
  World world;
  BoxCollider& disabled = AddBox(world, "Disabled", {{0, 0, 3}}, glm::vec3(1.0f));
  BoxCollider& hidden = AddBox(world, "Hidden", {{0, 0, 6}}, glm::vec3(1.0f));
  Node& parent = *world.CreateNode("Parent");
  BoxCollider& under = AddBox(world, "Under", {{0, 0, 9}}, glm::vec3(1.0f));
  // The parent sits at the origin without rotation or scale, so the box is at z = 9 under it too.
  under.GetNode()->SetParent(&parent);
  AddBox(world, "Last", {{0, 0, 12}}, glm::vec3(1.0f));
  disabled.SetEnabled(false);
  hidden.GetNode()->SetActive(false);
  parent.SetActive(false);
  std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->Name(), "Last");
  // Overlaps must skip the same colliders: these query spheres sit at the centres of the disabled
  // box and of the one under the inactive parent.
  EXPECT_TRUE(PhysicsWorld::OverlapSphere(world, {0, 0, 3}, 0.1f).empty());
  EXPECT_TRUE(PhysicsWorld::OverlapSphere(world, {0, 0, 9}, 0.1f).empty());

  disabled.SetEnabled(true);
  hit = PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &disabled) << "switched back on, it is seen again";
}

// The start at z = 0.5 lies inside the box, the ball and the capsule at once. Their exit points,
// 1.5, 2.5 and 0.5 away, must not count as hits. The box beyond has its near face at z = 9.5,
// hence distance 9.
TEST(Raycast, FromInsideAShapeSeesOnlyWhatLiesBeyondIt) {
  World world;
  AddBox(world, "Around", {{0, 0, 0}}, glm::vec3(4.0f));
  AddSphere(world, "Ball", {{0, 0, 0}}, 3.0f);
  AddCapsule(world, "Pill", {{0, 0, 0}}, 1.0f, 4.0f);
  BoxCollider& beyond = AddBox(world, "Beyond", {{0, 0, 10}}, glm::vec3(1.0f));
  std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, {0, 0, 0.5f}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &beyond);
  EXPECT_FLOAT_EQ(hit->distance, 9.0f);
}

// The block's top face is at y = 1, exactly where the ray starts, so the direction alone decides
// between a hit at 0 and a miss.
TEST(Raycast, StartingOnASurfaceAndHeadingInHitsAtDistanceZero) {
  World world;
  AddBox(world, "Block", {{0, 0, 0}}, glm::vec3(2.0f));
  std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, {0, 1, 0}, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->distance, 0.0f);
  EXPECT_EQ(hit->normal, glm::vec3(0, 1, 0));
  EXPECT_FALSE(PhysicsWorld::Raycast(world, {0, 1, 0}, {0, 1, 0}, 5.0f)) << "heading out from the surface";
}

TEST(Raycast, BadInputIsNoHitAndALongDirectionIsNormalised) {
  World world;
  AddBox(world, "Block", {{0, 0, 5}}, glm::vec3(2.0f));
  struct Input {
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
  };
  // Each row spoils one part of a ray that would otherwise hit the block at distance 4. The
  // direction of 1e-30 is not zero, but its squared length underflows to zero in a float.
  for (const Input& bad : {Input{{0, 0, 0}, {0, 0, 0}, 10.0f}, Input{{0, 0, 0}, {0, 0, 1e-30f}, 10.0f},
                           Input{{kNaN, 0, 0}, {0, 0, 1}, 10.0f}, Input{{0, 0, 0}, {0, kNaN, 1}, 10.0f},
                           Input{{0, 0, 0}, {0, 0, kInf}, 10.0f}, Input{{0, 0, -kInf}, {0, 0, 1}, 10.0f},
                           Input{{0, 0, 0}, {0, 0, 1}, kNaN}, Input{{0, 0, 0}, {0, 0, 1}, -1.0f}}) {
    EXPECT_FALSE(PhysicsWorld::Raycast(world, bad.origin, bad.direction, bad.maxDistance))
        << bad.origin.x << " " << bad.direction.z << " " << bad.maxDistance;
  }
  std::optional<RaycastHit> hit = PhysicsWorld::Raycast(world, {0, 0, 0}, {0, 0, 7}, kInf);
  ASSERT_TRUE(hit) << "an infinite distance has no limit";
  // The near face is at z = 4, so the answer is 4 and not 4 / 7.
  EXPECT_FLOAT_EQ(hit->distance, 4.0f) << "distances are in world units whatever the direction's length";
}

// --- sphere overlaps

struct OverlapCase {
  ShapeCase shape;
  glm::vec3 touchingCentre;  // a query sphere of radius 0.5 centred here just touches the shape
  // Any length will do, as the test normalises it before stepping along it.
  glm::vec3 outward;         // the way out from the touch point
};

void PrintTo(const OverlapCase& c, std::ostream* out) {
  *out << c.shape.name;
}

class SphereOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Touching counts as overlapping, so the same shape must be found at the touch and 0.2 deeper, and
// must be gone once a gap of 1e-3 opens. Comparing whole vectors also proves that the collider is
// listed once.
TEST_P(SphereOverlap, FindsTheShapeItTouchesAndNotOneJustApart) {
  const OverlapCase& c = GetParam();
  World world;
  Collider& collider = AddShape(world, c.shape);
  glm::vec3 out = glm::normalize(c.outward);
  EXPECT_EQ(PhysicsWorld::OverlapSphere(world, c.touchingCentre, 0.5f), std::vector<Collider*>{&collider});
  EXPECT_EQ(PhysicsWorld::OverlapSphere(world, c.touchingCentre - out * 0.2f, 0.5f),
            std::vector<Collider*>{&collider});
  EXPECT_TRUE(PhysicsWorld::OverlapSphere(world, c.touchingCentre + out * 1e-3f, 0.5f).empty());
}

// The offset on each axis that puts a centre 0.5 from a corner along the diagonal: 0.2887 on three
// axes has length 0.5.
const float kDiagonal = 0.5f / std::sqrt(3.0f);

// Each touching centre is the shape's reach plus the query radius of 0.5. The scaled box reaches
// 0.5 * 3 = 1.5, giving 2. The capsule of height 4 reaches 2 at its end, giving 2.5, and 0.5 at
// its side, giving 1. The box turned 45° about y has its +x face looking along (0.707, 0, -0.707),
// so the centre lies 1.5 out that way.
INSTANTIATE_TEST_SUITE_P(
    Table, SphereOverlap,
    ::testing::Values(
        OverlapCase{{"BoxFace", Kind::Box, {{0, 0, 0}}, {0, 0, 0}, {2, 2, 2}}, {1.5f, 0, 0}, {1, 0, 0}},
        OverlapCase{{"BoxCorner", Kind::Box, {{0, 0, 0}}, {0, 0, 0}, {2, 2, 2}},
                    glm::vec3(1.0f + kDiagonal),
                    {1, 1, 1}},
        OverlapCase{{"BoxTurned45", Kind::Box, {{0, 0, 0}, {0, 45, 0}}, {0, 0, 0}, {2, 2, 2}},
                    glm::vec3(std::cos(glm::radians(45.0f)), 0, -std::sin(glm::radians(45.0f))) * 1.5f,
                    {1, 0, -1}},
        OverlapCase{{"BoxScaled", Kind::Box, {{0, 0, 0}, {0, 0, 0}, {1, 3, 1}}, {0, 0, 0}, {1, 1, 1}},
                    {0, 2.0f, 0},
                    {0, 1, 0}},
        OverlapCase{{"Sphere", Kind::Sphere, {{0, 0, 0}}, {0, 0, 0}, {1, 0, 0}}, {0, 0, -1.5f}, {0, 0, -1}},
        OverlapCase{{"SphereScaled", Kind::Sphere, {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}, {0, 0, 0}, {1, 0, 0}},
                    {2.5f, 0, 0},
                    {1, 0, 0}},
        OverlapCase{
            {"CapsuleSide", Kind::Capsule, {{0, 0, 0}}, {0, 0, 0}, {0.5f, 4, 1}}, {1, 1, 0}, {1, 0, 0}},
        OverlapCase{
            {"CapsuleEnd", Kind::Capsule, {{0, 0, 0}}, {0, 0, 0}, {0.5f, 4, 1}}, {0, 2.5f, 0}, {0, 1, 0}},
        OverlapCase{{"CapsuleLying", Kind::Capsule, {{0, 0, 0}, {0, 0, 90}}, {0, 0, 0}, {0.5f, 4, 1}},
                    {-2.5f, 0, 0},
                    {-1, 0, 0}}),
    [](const auto& param) { return std::string(param.param.shape.name); });

TEST(OverlapSphere, ReturnsEveryColliderItTouchesInCreationOrderAndHonoursTheMask) {
  World world;
  BoxCollider& box = AddBox(world, "Box", {{0, 0, 0}}, glm::vec3(1.0f), 8);
  AddSphere(world, "FarBall", {{10, 0, 0}}, 0.5f, 8);
  SphereCollider& ball = AddSphere(world, "Ball", {{1.2f, 0, 0}}, 0.5f, 9);
  // The query spans x from 0.3 to 0.9, reaching the box's face at 0.5 and the ball's near side at
  // 0.7. The far ball, created between those two, must leave no gap or entry in the list.
  EXPECT_EQ(PhysicsWorld::OverlapSphere(world, {0.6f, 0, 0}, 0.3f), (std::vector<Collider*>{&box, &ball}));
  EXPECT_EQ(PhysicsWorld::OverlapSphere(world, {0.6f, 0, 0}, 0.3f, LayerMask::Of(9)),
            (std::vector<Collider*>{&ball}));
  EXPECT_EQ(PhysicsWorld::OverlapSphere(world, {0.2f, 0, 0}, 0.0f), (std::vector<Collider*>{&box}))
      << "radius 0 finds what holds the point";
  // An infinite radius finds nothing, unlike a ray's infinite distance, which is accepted as no
  // limit.
  for (float radius : {-1.0f, kNaN, kInf}) {
    EXPECT_TRUE(PhysicsWorld::OverlapSphere(world, {0, 0, 0}, radius).empty()) << radius;
  }
  EXPECT_TRUE(PhysicsWorld::OverlapSphere(world, {kNaN, 0, 0}, 1.0f).empty());
}

}  // namespace
}  // namespace engine::physics_test
