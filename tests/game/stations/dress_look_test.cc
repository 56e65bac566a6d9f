// The chosen dress's look on the garment that is cut: the cutting fixture with a Garment-recipe gown under
// Jean and looks for two of its three dresses. The look arrives when the cut begins, changes the colours,
// the hem and the print but not the vertices' count or the blend shapes, and reaches no other mesh.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/art/garment_look.h"
#include "game/art/garment_recipe.h"
#include "tests/game/stations/station_test_support.h"
#include "tests/support/log_expect.h"

namespace game {
namespace {

using testing::FramesUntil;
using testing::Game;
using testing::GameWorld;
using testing::kCuttingFixture;
using testing::SceneJson;

const engine::Color kBlue{0.5f, 0.7f, 1.0f, 1.0f};

void AddGown(SceneJson& scene) {
  scene["assets"].push_back(
      {{"type", "Mesh"},
       {"name", "GownMesh"},
       {"fields",
        {{"recipe",
          {{"$type", "Garment"},
           {"columns", 16},
           {"rows", 8},
           {"color", "#ffc9de"},
           {"cutLines", {{{"name", "Knee"}, {"points", {{-1, 0.5}, {1, 0.5}}}, {"sectors", 2}}}}}}}}});
  scene["assets"].push_back({{"type", "Print"},
                             {"name", "Dots"},
                             {"fields", {{"width", 16}, {"height", 16}, {"pattern", "dots"}}}});
  scene["assets"].push_back({{"type", "Material"}, {"name", "Cloth"}, {"fields", {{"shader", "Garment"}}}});
  testing::FindNodeJson(scene, "Jean")
      ->
      operator[]("children")
      .push_back({{"name", "Gown"},
                  {"components",
                   {{{"type", "SkinnedMeshRenderer"},
                     {"fields", {{"mesh", "GownMesh"}, {"sharedMaterial", "Cloth"}}}}}}});
  // Line 0 cuts the gown.
  testing::CuttingFields(scene)["cuttingData"][0]["cutObj"] = "Jean/Gown";
  testing::CuttingFields(scene)["cuttingData"][0]["blendShapeID"] = {0, 1};
  testing::CuttingFields(scene)["dressLooks"] = {{{"id", 10}, {"color", "#ffffff"}},
                                                 {{"id", 20},
                                                  {"color", "#80b3ff"},
                                                  {"trimColor", "#ffffff"},
                                                  {"print", "Dots"},
                                                  {"printTiling", {6, 4}},
                                                  {"hemScallops", 3},
                                                  {"hemScallopDepth", 0.04},
                                                  {"tiers", 2}}};
}

struct Worn {
  std::shared_ptr<engine::Mesh> mesh;
  size_t vertices = 0;
  int shapes = 0;
};

Worn WornBy(const engine::SkinnedMeshRenderer& gown) {
  return {gown.mesh, gown.mesh->VertexCount(), gown.mesh->BlendShapeCount()};
}

// Picks the dress at strip position `button` (none: the first, as the strip applies it), then starts the cut.
void ChooseAndCut(GameWorld& game, int button) {
  game.Frame();
  if (button > 0) {
    game.Tap("Canvas/Strip/Content/" + std::to_string(button));
    game.Frames(40);  // the selector's turn
  }
  game.Tap("Canvas/NextButton");
}

TEST(DressLook, TheChosenDressDressesTheGarmentWhenTheCutBegins) {
  GameWorld game(kCuttingFixture, AddGown);
  auto& gown = game.Get<engine::SkinnedMeshRenderer>("Jean/Gown");
  auto& cloth = game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth");
  Worn before = WornBy(gown);
  std::shared_ptr<engine::Mesh> clothBefore = cloth.mesh;

  game.Frame();
  game.Tap("Canvas/Strip/Content/1");
  game.Frames(40);
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->ChosenDressID(), 20);
  EXPECT_EQ(gown.mesh, before.mesh) << "nothing changes before the cut begins";

  game.Tap("Canvas/NextButton");
  ASSERT_NE(gown.mesh, before.mesh);
  EXPECT_EQ(gown.mesh->VertexCount(), before.vertices) << "the cut lines' shapes still fit";
  EXPECT_EQ(gown.mesh->BlendShapeCount(), before.shapes);
  engine::Color hem = gown.mesh->colors.front();
  EXPECT_NEAR(hem.r, kBlue.r, 0.01f);
  EXPECT_NEAR(hem.g, kBlue.g, 0.01f);
  EXPECT_NEAR(hem.b, kBlue.b, 0.01f);
  const auto* recipe = dynamic_cast<const GarmentRecipe*>(gown.mesh->recipe.get());
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->hemScallops, 3);
  EXPECT_EQ(recipe->tiers, 2);
  EXPECT_EQ(gown.OwnMaterial().MainTexture(), game.world.FindAsset("Dots"));
  EXPECT_EQ(gown.OwnMaterial().mainTextureScale, glm::vec2(6, 4));
  auto shared = std::dynamic_pointer_cast<engine::Material>(game.world.FindAsset("Cloth"));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->MainTexture(), nullptr) << "the shared material keeps its look";
  EXPECT_EQ(cloth.mesh, clothBefore) << "a mesh of another recipe is left alone";

  // The cut drives the dressed mesh's shapes as it would have driven the plain one's.
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  game.Hold(30);
  EXPECT_GT(Cutting::Of(game::testing::CurrentWorld())->CutLerpVal(), 0.0f);
  EXPECT_GT(gown.GetBlendShapeWeight(0), 0.0f) << Cutting::Of(game::testing::CurrentWorld())->CutLerpVal();
}

TEST(DressLook, AChoiceWithoutALookLeavesTheGarmentAsItIs) {
  GameWorld game(kCuttingFixture, AddGown);
  auto& gown = game.Get<engine::SkinnedMeshRenderer>("Jean/Gown");
  std::shared_ptr<engine::Mesh> before = gown.mesh;
  ChooseAndCut(game, 2);  // id 30 has no look
  EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->ChosenDressID(), 30);
  EXPECT_EQ(gown.mesh, before);
}

// The wardrobe: two dresses, 501 bought; a level with its own three dresses.
void AddWardrobe(SceneJson& scene) {
  AddGown(scene);
  scene["templates"].push_back({{"name", "Hanger501"}});
  scene["templates"].push_back({{"name", "OwnedMark"}});
  SceneJson* ui = testing::FindNodeJson(scene, "UI");
  (*ui)["components"].push_back(
      {{"type", "Wardrobe"},
       {"fields",
        {{"ownedMark", "@OwnedMark"},
         {"dresses",
          {{{"id", 501},
            {"dressIcon", "DressIconA"},
            {"preview", "@Hanger501"},
            {"look", {{"id", 501}, {"color", "#80b3ff"}, {"tiers", 3}}}},
           {{"id", 502}, {"dressIcon", "DressIconB"}, {"look", {{"id", 502}}}}}}}}});
}

TEST(DressLook, AnOwnedDressIsOfferedAfterTheLevelsOwnMarkedAndCutInItsLook) {
  struct Case {
    const char* name;
    testing::Saved saved;
    size_t buttons;
  };
  for (const Case& c : {Case{"NothingBought", {}, 3}, Case{"OneBought", {{"Bought501", 1}}, 4},
                        Case{"NoDressOfTheWardrobe", {{"Bought77", 1}}, 3},
                        Case{"AnIdOfTheLevelsOwn", {{"Bought20", 1}}, 3}}) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "AnIdOfTheLevelsOwn") {
      engine::testing::ExpectLog(engine::LogLevel::Warning, "has the id of one of the level's own dresses");
    }
    GameWorld game(kCuttingFixture, [](SceneJson& scene) {
      AddWardrobe(scene);
      // A wardrobe dress with the id of the level's second dress.
      testing::ComponentFields(scene, "UI", "Wardrobe")["dresses"].push_back(
          {{"id", 20}, {"dressIcon", "DressIconB"}, {"look", {{"id", 20}}}});
    });
    for (const auto& [key, value] : c.saved) game.world.Prefs().SetInt(key, value);
    game.Frame();
    engine::Node& content = game.Node("Canvas/Strip/Content");
    ASSERT_EQ(content.ChildCount(), c.buttons);
    const std::vector<CuttingPreviewData>& choices =
        Cutting::Of(game::testing::CurrentWorld())->cuttingPreviewDatas;
    ASSERT_EQ(choices.size(), c.buttons);
    for (size_t i = 0; i < c.buttons; ++i) {
      // The owned dress last, with the mark; every dress at an equal share of the selector's turn.
      const bool owned = i == 3;
      EXPECT_EQ(content.Child(i)->Find("OwnedMark") != nullptr, owned) << i;
      EXPECT_NEAR(choices[i].rotVal, 360.0f * static_cast<float>(i) / static_cast<float>(c.buttons), 1e-3f);
    }
    engine::Node& selector = game.Node("DressSelector");
    EXPECT_EQ(selector.ChildCount(), c.buttons);
    if (c.buttons < 4) continue;
    EXPECT_EQ(choices[3].id, 501);
    EXPECT_EQ(selector.Child(3)->Name(), "Hanger501");
    // On the ring where the designer's dresses are, half a metre out.
    EXPECT_NEAR(glm::length(selector.Child(3)->LocalPosition()), 0.5f, 1e-4f);

    auto& gown = game.Get<engine::SkinnedMeshRenderer>("Jean/Gown");
    game.Tap("Canvas/Strip/Content/3");
    game.Frames(40);
    EXPECT_EQ(Cutting::Of(game::testing::CurrentWorld())->ChosenDressID(), 501);
    game.Tap("Canvas/NextButton");
    EXPECT_NE(gown.mesh->Name().find("(look 501)"), std::string::npos) << gown.mesh->Name();
    const auto* recipe = dynamic_cast<const GarmentRecipe*>(gown.mesh->recipe.get());
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->tiers, 3);
  }
}

}  // namespace
}  // namespace game
