// The node layouts that put the stations' lines and the stickers on the dress: worked out from the Dress
// mesh's own recipe and the wearer's pose when the scene loads, named by the components that read them, and
// refused with the place in the file when their data cannot be laid out.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "game/art/garment_recipe.h"
#include "game/stations/cutting/cutting.h"
#include "tests/game/game_test_world.h"
#include "tests/support/world_lookup.h"

namespace game {
namespace {

std::string Named(char prefix, size_t index) {
  std::string name(1, prefix);
  name += std::to_string(index);
  return name;
}

// A dress worn by a node that stands, turned and lifted, under a scaled parent, and layouts under another
// posed node, so every transform between the recipe and the anchors counts.
std::string Scene(const std::string& layouts) {
  return R"({
    "assets": [{"type": "Mesh", "name": "Dress", "fields": {"recipe": {"$type": "Garment", "cutLines": [
        {"name": "Knee", "points": [[-1, 0.5], [0, 0.45], [1, 0.5]], "sectors": 4},
        {"name": "Wavy", "points": [[-1, 0.7], [1, 0.7]], "scallops": 3, "scallopDepth": 0.04}]}}}],
    "nodes": [
      {"name": "Girl", "position": [0.5, 0.12, 2], "rotation": [0, 30, 0], "scale": 1.5,
       "children": [{"name": "Dress", "position": [0, 0.1, 0]}]},
      {"name": "Lines", "position": [-1, 0.3, 0.5], "rotation": [0, -20, 0], "children": [)" +
         layouts + R"(]}]})";
}

TEST(GarmentLayouts, CutLineAnchorsLieOnTheDressJustOffItsSurfaceWithHandlesAlongTheLine) {
  testing::RegisterTypes();
  engine::World world;
  engine::SceneLoadResult result = engine::LoadSceneText(
      Scene(R"({"name": "Knee", "layout": {"$type": "CutLineAnchors", "garment": "Dress", "line": "Knee",
                                           "wearer": "Girl/Dress", "count": 5}},
               {"name": "Station", "components": [{"type": "Cutting", "fields": {
                  "cuttingData": [{"cutPts": ["Lines/Knee/A0", "Lines/Knee/A4"]}],
                  "knife": "Lines", "cutCam": "Lines", "dressSelector": "Lines", "jean": "Girl/Dress",
                  "cuttingTools": "Lines"}}]})"),
      "layout.json");
  ASSERT_TRUE(result.ok()) << result.error;
  world.Adopt(std::move(*result.scene), 0, "layout");

  engine::Node& wearer = engine::testing::NodeAt(world, "Girl/Dress");
  auto mesh = std::dynamic_pointer_cast<engine::Mesh>(world.FindAsset("Dress"));
  ASSERT_TRUE(mesh);
  const auto& recipe = dynamic_cast<const GarmentRecipe&>(*mesh->recipe);
  const GarmentCutLine& knee = recipe.cutLines[0];
  engine::Node& line = engine::testing::NodeAt(world, "Lines/Knee");
  ASSERT_EQ(line.ChildCount(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    float across = -1.0f + 0.5f * static_cast<float>(i);
    engine::Node& anchor = *line.Child(i);
    EXPECT_EQ(anchor.Name(), Named('A', i));
    glm::vec3 onCloth = recipe.FrontPointOf(knee, across);
    glm::vec3 normal = recipe.SurfaceNormal(std::asin(across), knee.HeightAt(across));
    testing::ExpectNear(anchor.Position(), wearer.TransformPoint(onCloth + normal * 0.014f), 1e-4f);
    // The handles point back and on along the line, a third of a step long (in the dress's own units).
    ASSERT_EQ(anchor.ChildCount(), 2u);
    glm::vec3 in = anchor.Child(0)->Position() - anchor.Position();
    glm::vec3 out = anchor.Child(1)->Position() - anchor.Position();
    EXPECT_LT(glm::dot(in, wearer.TransformVector({1, 0, 0})), 0.0f);
    EXPECT_GT(glm::dot(out, wearer.TransformVector({1, 0, 0})), 0.0f);
    EXPECT_GT(glm::length(out) / 1.5f, 0.5f / 3.0f * 0.2f);
    // Never further than a third of the way to the neighbour, even at the sides, where the line turns away.
    if (i > 0) {
      EXPECT_LE(glm::length(in),
                glm::distance(anchor.Position(), line.Child(i - 1)->Position()) / 3.0f + 1e-4f);
    }
    if (i < 4) {
      EXPECT_LE(glm::length(out),
                glm::distance(anchor.Position(), line.Child(i + 1)->Position()) / 3.0f + 1e-4f);
    }
  }
  // A component's reference names a laid-out node.
  auto& cutting = engine::testing::ComponentAt<Cutting>(world, "Lines/Station");
  ASSERT_EQ(cutting.cuttingData.size(), 1u);
  EXPECT_EQ(cutting.cuttingData[0].cutPts[1].Get(), line.Child(4));
}

TEST(GarmentLayouts, StickersAndPeelLinesSitOnTheFrontOfTheDress) {
  testing::RegisterTypes();
  engine::World world;
  engine::SceneLoadResult result = engine::LoadSceneText(
      Scene(
          R"({"name": "Tag", "layout": {"$type": "OnGarmentFront", "garment": "Dress", "wearer": "Girl/Dress",
                                          "point": [0.03, 1.0], "standOff": 0.008}, "rotation": [60, 0, 0]},
               {"name": "Peel", "layout": {"$type": "PeelLineAnchors", "garment": "Dress",
                                           "wearer": "Girl/Dress", "centre": [0.03, 1.0], "halfLength": 0.06}})"),
      "layout.json");
  ASSERT_TRUE(result.ok()) << result.error;
  world.Adopt(std::move(*result.scene), 0, "layout");
  engine::Node& wearer = engine::testing::NodeAt(world, "Girl/Dress");
  auto mesh = std::dynamic_pointer_cast<engine::Mesh>(world.FindAsset("Dress"));
  const auto& recipe = dynamic_cast<const GarmentRecipe&>(*mesh->recipe);
  float front = recipe.SurfacePoint(std::asin(0.03f / recipe.RadiusAt(1.0f)), 1.0f).z;

  engine::Node& tag = engine::testing::NodeAt(world, "Lines/Tag");
  testing::ExpectNear(tag.Position(), wearer.TransformPoint({0.03f, 1.0f, front - 0.008f}), 1e-4f);
  // The file's own pose values stay.
  EXPECT_NEAR(std::abs(glm::dot(tag.LocalRotation(), engine::Euler(60.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);

  engine::Node& peel = engine::testing::NodeAt(world, "Lines/Peel");
  ASSERT_EQ(peel.ChildCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    float x = 0.03f + 0.06f * (static_cast<float>(i) - 1.0f);
    EXPECT_EQ(peel.Child(i)->Name(), Named('P', i));
    testing::ExpectNear(peel.Child(i)->Position(), wearer.TransformPoint({x, 1.0f, front - 0.03f}), 1e-4f);
    testing::ExpectNear(peel.Child(i)->Child(1)->Position() - peel.Child(i)->Position(),
                        wearer.TransformVector({0.02f, 0.0f, 0.0f}), 1e-4f);
  }
}

TEST(GarmentLayouts, RefusesWhatCannotBeLaidOutWithThePlaceInTheFile) {
  testing::RegisterTypes();
  struct Case {
    std::string layout;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"$type": "CutLineAnchors", "garment": "Dress", "line": "Hem", "wearer": "Girl/Dress"})",
       "/nodes/1/children/0/layout/line: the name of one of the garment's cut lines, found \"Hem\""},
      {R"({"$type": "CutLineAnchors", "garment": "Dress", "line": "Knee", "wearer": "Girl/Dress", "count": 1})",
       "/nodes/1/children/0/layout/count: at least 2 anchors"},
      {R"({"$type": "CutLineAnchors", "line": "Knee", "wearer": "Girl/Dress"})",
       "/nodes/1/children/0/layout/garment: a Mesh asset made by the Garment recipe"},
      {R"({"$type": "OnGarmentFront", "garment": "Dress"})", "/nodes/1/children/0/layout/wearer"},
      {R"({"$type": "CutLineAnchors", "garment": "Dress", "line": "Knee", "wearer": "Girl/Nobody"})",
       "/nodes/1/children/0/layout/wearer: expected the path of a node in this scene"},
      {R"({"$type": "Garment"})", "/nodes/1/children/0/layout: expected a record of type NodeLayout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    engine::SceneLoadResult result =
        engine::LoadSceneText(Scene(R"({"name": "Line", "layout": )" + c.layout + "}"), "layout.json");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("layout.json: " + c.expected), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace game
