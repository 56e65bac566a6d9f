// The walkable floor's grid and the kept floor: random floors (grids of squares and triangles with holes,
// slivers and islands) answer through the grid exactly as by looking at every polygon and wall, their walls
// are the edges no other polygon shares, and the floor an agent keeps is the one the areas give now, after
// every kind of change.
#include "engine/nav/nav_floor.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"

namespace engine {
namespace {

bool Same(glm::vec2 a, glm::vec2 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

// A size × size grid of unit cells from `at`, each a square, two triangles or a square beside a sliver, with
// random heights at the corners; a fifth of the cells left out.
std::vector<NavFloor::Polygon> RandomFloor(std::mt19937& random, int size, glm::vec2 at = glm::vec2(0.0f)) {
  std::uniform_real_distribution<float> height(0.0f, 0.5f);
  std::uniform_int_distribution<int> pick(0, 9);
  std::vector<float> heights(static_cast<size_t>((size + 1) * (size + 1)));
  for (float& h : heights) h = height(random);
  auto corner = [&](int x, int z) {
    return glm::vec3(at.x + static_cast<float>(x),
                     heights[static_cast<size_t>(z) * static_cast<size_t>(size + 1) + static_cast<size_t>(x)],
                     at.y + static_cast<float>(z));
  };
  std::vector<NavFloor::Polygon> polygons;
  for (int z = 0; z < size; ++z) {
    for (int x = 0; x < size; ++x) {
      int kind = pick(random);
      if (kind < 2) continue;  // a hole
      glm::vec3 a = corner(x, z), b = corner(x + 1, z), c = corner(x + 1, z + 1), d = corner(x, z + 1);
      if (kind < 6) {
        polygons.push_back({{a, b, c, d}});
      } else if (kind < 9) {
        polygons.push_back({{a, b, c}});
        polygons.push_back({{d, c, a}});  // clockwise: either way round will do
      } else {
        // A sliver along the cell's bottom edge, its far corner a hair above the edge's middle.
        glm::vec3 middle = (a + b) * 0.5f + glm::vec3(0.0f, 0.0f, 2e-3f);
        polygons.push_back({{a, b, middle}});
        polygons.push_back({{a, middle, b, c, d}});
      }
    }
  }
  return polygons;
}

// The walls by looking at every pair of edges.
std::vector<NavFloor::Wall> WallsByEveryPair(const NavFloor& floor) {
  std::vector<NavFloor::Wall> edges;
  for (const NavFloor::Polygon& polygon : floor.Polygons()) {
    for (size_t i = 0; i < polygon.points.size(); ++i) {
      glm::vec3 a = polygon.points[i];
      glm::vec3 b = polygon.points[(i + 1) % polygon.points.size()];
      edges.push_back({{a.x, a.z}, {b.x, b.z}});
    }
  }
  auto same = [](glm::vec2 p, glm::vec2 q) { return glm::length(p - q) <= 1e-4f; };
  std::vector<NavFloor::Wall> walls;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (same(edges[i].a, edges[i].b)) continue;
    bool shared = false;
    for (size_t j = 0; j < edges.size() && !shared; ++j) {
      shared = j != i && same(edges[i].a, edges[j].b) && same(edges[i].b, edges[j].a);
    }
    if (!shared) walls.push_back(edges[i]);
  }
  return walls;
}

TEST(NavFloor, TheGridAnswersAsLookingAtEveryPolygonAndWall) {
  for (int seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::vector<NavFloor::Polygon> polygons = RandomFloor(random, 12);
    std::vector<NavFloor::Polygon> island = RandomFloor(random, 2, {20.0f, 3.0f});
    polygons.insert(polygons.end(), island.begin(), island.end());
    NavFloor filed(polygons);
    NavFloor every(polygons, NavFloor::Filing::None);

    std::vector<NavFloor::Wall> walls = WallsByEveryPair(filed);
    ASSERT_EQ(filed.Walls().size(), walls.size());
    for (size_t w = 0; w < walls.size(); ++w) {
      EXPECT_TRUE(Same(filed.Walls()[w].a, walls[w].a) && Same(filed.Walls()[w].b, walls[w].b))
          << "wall " << w;
    }

    std::uniform_real_distribution<float> across(-1.0f, 23.0f);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    std::uniform_real_distribution<float> hair(-2e-4f, 2e-4f);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int query = 0; query < 400; ++query) {
      glm::vec2 p(across(random), across(random) * 0.6f);
      // A quarter on a corner of the grid, give or take a hair: on edges, at corners, just outside.
      if (pick(random) == 0) p = glm::round(p) + glm::vec2(hair(random), hair(random));
      ASSERT_EQ(filed.Locate(p), every.Locate(p)) << p.x << ", " << p.y;
      glm::vec2 motion(step(random), step(random));
      float radius = pick(random) == 0 ? 0.0f : 0.3f;
      glm::vec2 slid = filed.Slide(p, motion, radius);
      EXPECT_TRUE(Same(slid, every.Slide(p, motion, radius))) << p.x << ", " << p.y;
      glm::vec2 target(across(random), across(random) * 0.6f);
      std::vector<glm::vec3> path = filed.FindPath(p, target);
      EXPECT_EQ(path, every.FindPath(p, target));
    }
  }
}

struct Change {
  const char* name;
  std::function<void(World&, Node& floor, NavArea& area)> apply;
};

class KeptFloor : public ::testing::TestWithParam<Change> {};

// A floor on a child of a turned holder, and another area beside it, kept once; then changed one way.
TEST_P(KeptFloor, IsTheFloorTheAreasGiveNow) {
  World world;
  Node& holder = *world.CreateNode("Holder");
  holder.SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
  Node& floor = *holder.CreateChild("Floor");
  NavArea& area = *floor.AddComponent<NavArea>();
  area.SetPolygons(
      {{{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}}, {{{2, 0, 0}, {4, 0, 0}, {4, 0, 2}, {2, 0, 2}}}});
  world.CreateNode("Other")->AddComponent<NavArea>()->SetPolygons({{{{10, 0, 0}, {12, 0, 0}, {12, 0, 2}}}});
  NavFloor::Current(world);
  GetParam().apply(world, floor, area);
  const NavFloor& kept = NavFloor::Current(world);
  NavFloor now = NavFloor::Of(world);
  ASSERT_EQ(kept.Polygons().size(), now.Polygons().size());
  for (size_t k = 0; k < now.Polygons().size(); ++k)
    EXPECT_EQ(kept.Polygons()[k].points, now.Polygons()[k].points);
  ASSERT_EQ(kept.Walls().size(), now.Walls().size());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptFloor,
    ::testing::Values(Change{"Nothing", [](World&, Node&, NavArea&) {}},
                      Change{"AreaMoved",
                             [](World&, Node& f, NavArea&) {
                               f.SetLocalPosition({1, 2, 3});
                             }},
                      Change{"HolderTurned",
                             [](World& w, Node&, NavArea&) {
                               w.Find("Holder")->SetRotation(glm::quat(1, 0, 0, 0));
                             }},
                      Change{"HolderScaled",
                             [](World& w, Node&, NavArea&) {
                               w.Find("Holder")->SetLocalScale({2, 1, 2});
                             }},
                      Change{"AreaMovedToTheTop", [](World&, Node& f, NavArea&) { f.SetParent(nullptr); }},
                      Change{"NewPolygons",
                             [](World&, Node&, NavArea& a) {
                               a.SetPolygons({{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}});
                             }},
                      Change{"AreaDisabled", [](World&, Node&, NavArea& a) { a.SetEnabled(false); }},
                      Change{"FloorHidden", [](World&, Node& f, NavArea&) { f.SetActive(false); }},
                      Change{"AreaAdded",
                             [](World& w, Node&, NavArea&) {
                               w.CreateNode("More")->AddComponent<NavArea>()->SetPolygons(
                                   {{{{20, 0, 0}, {22, 0, 0}, {22, 0, 2}}}});
                             }},
                      Change{"AreaDestroyedAndFreed",
                             [](World& w, Node&, NavArea&) {
                               w.Destroy(w.Find("Other"));
                               w.Frame(1.0f / 60.0f);
                             }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
