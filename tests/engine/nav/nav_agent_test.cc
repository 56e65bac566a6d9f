// Navigation agents on walkable polygons: sliding along walls at every edge and corner of an L-shaped floor,
// following the floor's height, and being put back on the floor when placed off it.
#include "engine/nav/nav_agent.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/nav/nav_area.h"
#include "engine/nav/nav_floor.h"
#include "tests/support/log_expect.h"

namespace engine {
namespace {

constexpr float kRadius = 0.25f;

// An L of three 2 × 2 squares, joined along whole edges:
//   z 4 +----+
//       | C  |
//   z 2 +----+----+
//       | A  | B  |
//   z 0 +----+----+
//       x 0  x 2  x 4
NavArea& AddLFloor(World& world, glm::vec3 at = glm::vec3(0.0f)) {
  Node& floor = *world.CreateNode("Floor");
  floor.SetLocalPosition(at);
  NavArea& area = *floor.AddComponent<NavArea>();
  area.SetPolygons({{{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}},
                    {{{4, 0, 0}, {4, 0, 2}, {2, 0, 2}, {2, 0, 0}}},  // the other way round: either will do
                    {{{0, 0, 2}, {2, 0, 2}, {2, 0, 4}, {0, 0, 4}}}});
  return area;
}

// The distance from a plan point to the L's outline, negative outside it.
float ClearanceInL(glm::vec2 p) {
  bool inA = p.x >= 0 && p.x <= 4 && p.y >= 0 && p.y <= 2;
  bool inC = p.x >= 0 && p.x <= 2 && p.y >= 2 && p.y <= 4;
  if (!inA && !inC) return -1.0f;
  NavFloor floor({{{{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {2, 0, 2}, {2, 0, 4}, {0, 0, 4}}}});
  float nearest = std::numeric_limits<float>::infinity();
  for (const NavFloor::Wall& wall : floor.Walls()) {
    glm::vec2 ab = wall.b - wall.a;
    float t = std::clamp(glm::dot(p - wall.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    nearest = std::min(nearest, glm::length(p - (wall.a + ab * t)));
  }
  return nearest;
}

NavAgent& AddAgent(World& world, glm::vec3 at, float radius = kRadius) {
  Node& node = *world.CreateNode("Walker");
  node.SetLocalPosition(at);
  NavAgent& agent = *node.AddComponent<NavAgent>();
  agent.radius = radius;
  return agent;
}

struct Push {
  const char* name;
  glm::vec2 start;
  glm::vec2 direction;  // pushed this way, 2 units a second, for 3 seconds
  glm::vec2 end;        // where it must end up
};

void PrintTo(const Push& push, std::ostream* out) {
  *out << push.name;
}

class PushedAgainstTheL : public ::testing::TestWithParam<Push> {};

TEST_P(PushedAgainstTheL, SlidesAlongTheWallsAndNeverLeavesTheFloor) {
  const Push& push = GetParam();
  World world;
  AddLFloor(world);
  NavAgent& agent = AddAgent(world, {push.start.x, 0, push.start.y});
  Node& node = *agent.GetNode();
  glm::vec2 step = glm::normalize(push.direction) * (2.0f / 60.0f);
  for (int frame = 0; frame < 180; ++frame) {
    world.Frame(1.0f / 60.0f);
    agent.Move({step.x, 0, step.y});
    glm::vec2 at(node.Position().x, node.Position().z);
    ASSERT_GE(ClearanceInL(at), kRadius - 1e-3f)
        << "too near an edge or off the floor at frame " << frame << ": " << at.x << ", " << at.y;
  }
  glm::vec2 at(node.Position().x, node.Position().z);
  EXPECT_LT(glm::length(at - push.end), 2e-3f) << at.x << ", " << at.y;
}

constexpr float r = kRadius;
INSTANTIATE_TEST_SUITE_P(
    Table, PushedAgainstTheL,
    ::testing::Values(
        // Straight into a wall: stops a radius short of it.
        Push{"IntoTheBottomWall", {1, 1}, {0, -1}, {1, r}},
        // At a slant against a wall: slides along it into the corner at its end.
        Push{"SlantIntoTheBottomWall", {1, 1}, {1, -0.3f}, {4 - r, r}},
        Push{"SlantIntoTheRightEnd", {3, 1}, {1, 0.4f}, {4 - r, 2 - r}},
        Push{"SlantIntoTheTopOfC", {1, 3}, {-0.2f, 1}, {r, 4 - r}},
        Push{"SlantIntoTheRightOfC", {1, 3}, {1, 0.3f}, {2 - r, 4 - r}},
        Push{"SlantIntoTheLeftWall", {1, 1}, {-1, -0.2f}, {r, r}},
        // At the L's inner corner: straight under the wall beside it, it stops; just clear of that wall, it
        // slides round the corner and on up the other arm; at a slant from either arm, it slides along the
        // wall, round the corner and on to the far corner of the other arm.
        Push{"StraightUnderTheInnerCorner", {2.1f, 1}, {0, 1}, {2.1f, 2 - r}},
        Push{"JustClearOfTheInnerCorner", {1.9f, 1}, {0, 1}, {2 - r, 4 - r}},
        Push{"RoundTheInnerCornerFromB", {3.5f, 1}, {-1, 1}, {r, 4 - r}},
        Push{"RoundTheInnerCornerFromC", {1, 3.5f}, {1, -1}, {4 - r, r}},
        // Round the inner corner: pushed along A's top from B it goes on into A and stops at the left wall.
        Push{"PastTheInnerCorner", {3.5f, 1.5f}, {-1, 0}, {r, 1.5f}}),
    [](const auto& param) {
      std::string name = param.param.name;
      std::erase(name, ' ');
      return name;
    });

// A seeded sample of wanderings over the L: moves of every length (up to 3 units at once) in every direction,
// from every start; the agent never comes nearer an edge than its radius. SNIP_SOAK_ROUNDS plays longer.
TEST(NavAgent, SeededWanderingsNeverLeaveTheFloorOrComeNearerAnEdgeThanTheRadius) {
  const char* soak = std::getenv("SNIP_SOAK_ROUNDS");
  int rounds = soak ? std::max(std::atoi(soak), 1) : 20;
  std::mt19937 random(1224);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> reach(0.0f, 3.0f);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    World world;
    AddLFloor(world);
    NavAgent& agent =
        AddAgent(world, {1 + unit(random) * 0.5f, 0, 1 + unit(random) * 0.5f}, 0.1f + reach(random) * 0.1f);
    world.Frame(1.0f / 60.0f);
    Node& node = *agent.GetNode();
    for (int move = 0; move < 200; ++move) {
      glm::vec2 direction(unit(random), unit(random));
      if (glm::length(direction) < 1e-3f) continue;
      glm::vec2 step = glm::normalize(direction) * reach(random) * (move % 4 == 0 ? 1.0f : 0.05f);
      agent.Move({step.x, 0, step.y});
      glm::vec2 at(node.Position().x, node.Position().z);
      ASSERT_GE(ClearanceInL(at), agent.radius - 1e-3f)
          << "move " << move << " ends at " << at.x << ", " << at.y;
    }
  }
}

TEST(NavAgent, FollowsTheHeightOfTheFloorAndItsNode) {
  World world;
  Node& ramp = *world.CreateNode("Ramp");
  ramp.SetLocalPosition({10, 1, 0});
  NavArea& area = *ramp.AddComponent<NavArea>();
  area.SetPolygons({{{{0, 0, 0}, {4, 2, 0}, {4, 2, 4}, {0, 0, 4}}}});
  NavAgent& agent = AddAgent(world, {11, 0, 2});
  world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(agent.GetNode()->Position().y, 1.5f, 1e-5f) << "at a quarter up the ramp, on the node 1 up";
  glm::vec3 moved = agent.Move({2, 5, 0});
  EXPECT_NEAR(agent.GetNode()->Position().x, 13.0f, 1e-5f);
  EXPECT_NEAR(agent.GetNode()->Position().y, 2.5f, 1e-5f) << "the offset's own height is ignored";
  EXPECT_NEAR(moved.y, 1.0f, 1e-5f);
}

TEST(NavAgent, PlacedOffTheFloorIsPutOnItsNearestPointWithAWarningNamingTheNode) {
  World world;
  AddLFloor(world);
  NavAgent& agent = AddAgent(world, {6, 3, 1});
  testing::ExpectLog(LogLevel::Warning, "NavAgent on \"Walker\": placed off the walkable area at (6, 3, 1)");
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(agent.Placed());
  EXPECT_LT(glm::length(agent.GetNode()->Position() - glm::vec3(4 - kRadius, 0, 1)), 1e-3f);
}

TEST(NavAgent, ASceneFilesAgentOffItsFloorIsPutOnItAtTheFirstFrame) {
  RegisterEngineTypes();
  SceneLoadResult result = LoadSceneText(R"({"nodes": [
      {"name": "Shop", "position": [0, 0.5, 0], "components": [{"type": "NavArea", "fields": {"polygons": [
        {"points": [[-2, 0, -2], [2, 0, -2], [2, 0, 2], [-2, 0, 2]]}]}}]},
      {"name": "Hub", "children": [{"name": "Shopper", "position": [0, 0, 5],
        "components": [{"type": "NavAgent", "fields": {"radius": 0.5}}]}]}]})",
                                         "shop.json");
  ASSERT_TRUE(result.ok()) << result.error;
  World world;
  world.Adopt(std::move(*result.scene), 0, "shop");
  testing::ExpectLog(LogLevel::Warning, "NavAgent on \"Hub/Shopper\": placed off the walkable area");
  world.Frame(1.0f / 60.0f);
  EXPECT_LT(glm::length(world.Find("Hub/Shopper")->Position() - glm::vec3(0, 0.5f, 1.5f)), 1e-3f);
}

TEST(NavAgent, StandingTooNearAnEdgeItIsMovedInQuietly) {
  World world;
  AddLFloor(world);
  NavAgent& agent = AddAgent(world, {0.1f, 0, 1});
  world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(agent.GetNode()->Position().x, kRadius, 1e-3f);
}

TEST(NavAgent, WithoutAFloorItStaysAndSaysSoOnce) {
  World world;
  NavAgent& agent = AddAgent(world, {1, 0, 1});
  testing::ExpectLog(LogLevel::Warning, "NavAgent on \"Walker\": the scene has no walkable area");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(agent.Move({1, 0, 0}), glm::vec3(0.0f));
  EXPECT_EQ(agent.GetNode()->Position(), glm::vec3(1, 0, 1));
}

TEST(NavAgent, ANonFiniteOffsetMovesNothing) {
  World world;
  AddLFloor(world);
  NavAgent& agent = AddAgent(world, {1, 0, 1});
  world.Frame(1.0f / 60.0f);
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(agent.Move({nan, 0, 0}), glm::vec3(0.0f));
  EXPECT_EQ(agent.Move({std::numeric_limits<float>::infinity(), 0, 0}), glm::vec3(0.0f));
  EXPECT_EQ(agent.GetNode()->Position(), glm::vec3(1, 0, 1));
}

void ExpectPath(const std::vector<glm::vec3>& path, const std::vector<glm::vec3>& expected) {
  ASSERT_EQ(path.size(), expected.size());
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_LT(glm::length(path[i] - expected[i]), 1e-4f)
        << "corner " << i << ": " << path[i].x << ", " << path[i].y << ", " << path[i].z;
  }
}

TEST(NavFloor, FindsTheWayRoundTheInnerCornerAndStraightWhereItCan) {
  World world;
  AddLFloor(world);
  NavFloor floor = NavFloor::Of(world);
  ExpectPath(floor.FindPath({3.5f, 1}, {1, 3.5f}), {{2, 0, 2}, {1, 0, 3.5f}});
  ExpectPath(floor.FindPath({1, 3.5f}, {3.5f, 1}), {{2, 0, 2}, {3.5f, 0, 1}});
  {
    SCOPED_TRACE("across A and B in a line");
    ExpectPath(floor.FindPath({3.5f, 0.5f}, {0.5f, 1.5f}), {{0.5f, 0, 1.5f}});
  }
  ExpectPath(floor.FindPath({3.5f, 1.5f}, {1.5f, 3.5f}), {{2, 0, 2}, {1.5f, 0, 3.5f}});
  {
    SCOPED_TRACE("a target off the floor: its nearest point");
    ExpectPath(floor.FindPath({1, 1}, {9, 1}), {{4, 0, 1}});
  }
  EXPECT_TRUE(floor.FindPath({9, 9}, {1, 1}).empty()) << "a start off the floor";
}

TEST(NavFloor, FindsNoWayBetweenFloorsThatDoNotJoin) {
  World world;
  AddLFloor(world);
  NavArea& island = *world.CreateNode("Island")->AddComponent<NavArea>();
  island.SetPolygons({{{{10, 1, 0}, {12, 1, 0}, {12, 1, 2}, {10, 1, 2}}}});
  NavFloor floor = NavFloor::Of(world);
  EXPECT_TRUE(floor.FindPath({1, 1}, {11, 1}).empty());
  {
    SCOPED_TRACE("with the island's height");
    ExpectPath(floor.FindPath({10.5f, 0.5f}, {11.5f, 1.5f}), {{11.5f, 1, 1.5f}});
  }
}

TEST(NavAgent, WalkingItsPathWithMoveReachesTheTargetRoundTheCorner) {
  World world;
  AddLFloor(world);
  NavAgent& agent = AddAgent(world, {3.5f, 0, 1});
  world.Frame(1.0f / 60.0f);
  std::vector<glm::vec3> path = agent.PathTo({1, 0, 3.5f});
  ASSERT_FALSE(path.empty());
  Node& node = *agent.GetNode();
  for (glm::vec3 corner : path) {
    for (int frame = 0; frame < 300 && glm::length(corner - node.Position()) > 0.3f; ++frame) {
      glm::vec3 toward = corner - node.Position();
      toward.y = 0.0f;
      agent.Move(glm::normalize(toward) * std::min(glm::length(toward), 2.0f / 60.0f));
    }
  }
  EXPECT_LT(glm::length(node.Position() - glm::vec3(1, 0, 3.5f)), 0.3f);
}

TEST(NavFloor, JoinsPolygonsAlongSharedEdgesOnly) {
  World world;
  AddLFloor(world);
  NavFloor floor = NavFloor::Of(world);
  // Twelve edges, two shared pairs: eight walls make the L's outline.
  EXPECT_EQ(floor.Walls().size(), 8u);
}

}  // namespace
}  // namespace engine
