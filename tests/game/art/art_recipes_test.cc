// The game's art recipes build sound meshes: every vertex with a unit normal, a uv and a colour, every index
// in range, every triangle wound to face the way its corners' normals point; and each recipe's shape is where
// the scene expects it (the model's feet on the origin, the tools' tips at it, the dress around the upright
// axis).
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/engine_types.h"
#include "engine/render/mesh.h"
#include "game/art/backdrop_recipe.h"
#include "game/art/dress_preview_recipe.h"
#include "game/art/dress_silhouette.h"
#include "game/art/garment_recipe.h"
#include "game/art/jewel_part_recipe.h"
#include "game/art/knife_recipe.h"
#include "game/art/model_figure_recipe.h"
#include "game/art/peel_piece_recipe.h"
#include "game/art/peeling_tool_recipe.h"
#include "game/art/stand_recipe.h"
#include "game/register_types.h"

namespace game {
namespace {

struct RecipeCase {
  std::string name;
  std::function<std::unique_ptr<engine::MeshRecipe>()> make;
  // Where the recipe's origin is, checked against the mesh's bounds.
  std::function<void(const engine::Bounds&)> placed;
  // Directions in which the mesh's outermost vertex must face outwards (its normal along the direction);
  // solids face out every way, a backdrop or a dress open at the hem only some.
  std::vector<glm::vec3> facesOut = kEveryWay;
  static inline const std::vector<glm::vec3> kEveryWay = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                                          {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
};
const std::vector<glm::vec3> kAround = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

template <class R>
std::function<std::unique_ptr<engine::MeshRecipe>()> Make(std::function<void(R&)> set = {}) {
  return [set] {
    auto recipe = std::make_unique<R>();
    if (set) set(*recipe);
    return std::unique_ptr<engine::MeshRecipe>(std::move(recipe));
  };
}

std::vector<RecipeCase> Cases() {
  return {
      {"figure body", Make<ModelFigureRecipe>(),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, 0.0f, 1e-3f);  // standing on the origin
         EXPECT_NEAR(b.max.y, ModelFigureRecipe::kNeckTop + 0.065f, 0.01f);
       }},
      {"figure head", Make<ModelFigureRecipe>([](ModelFigureRecipe& r) { r.part = FigurePart::Head; }),
       [](const engine::Bounds& b) {
         EXPECT_LT(b.min.y, 0.0f);  // the chin sits a little below the neck's top
         EXPECT_GT(b.max.y, 0.3f);
         EXPECT_LT(b.min.z, -0.13f);  // the face looks towards -z
       }},
      {"figure arm", Make<ModelFigureRecipe>([](ModelFigureRecipe& r) { r.part = FigurePart::Arm; }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.max.y, 0.04f, 0.02f);  // hangs from the shoulder
         EXPECT_LT(b.min.y, -0.55f);
       }},
      {"garment", Make<GarmentRecipe>(),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, 0.15f, 1e-3f);
         EXPECT_NEAR(b.max.x, 0.42f, 0.01f);
         EXPECT_NEAR(b.min.x, -0.42f, 0.01f);
       },
       kAround},
      {"torn garment", Make<GarmentRecipe>([](GarmentRecipe& r) { r.tornDepth = 0.05f; }),
       [](const engine::Bounds& b) { EXPECT_GE(b.min.y, 0.15f - 1e-3f); }, kAround},
      {"peel piece",
       Make<PeelPieceRecipe>(),
       [](const engine::Bounds& b) { EXPECT_NEAR(b.Size().x, 0.1f, 1e-3f); },
       {{0, 0, -1}, {0, 0, 1}}},
      {"knife", Make<KnifeRecipe>(),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);  // the tip
         EXPECT_NEAR(b.max.y, 0.2f, 1e-3f);
       }},
      {"peeling tool", Make<PeelingToolRecipe>(),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
         EXPECT_NEAR(b.max.y, 0.18f, 1e-3f);
       }},
      {"dress preview", Make<DressPreviewRecipe>([](DressPreviewRecipe& r) { r.silhouette.tiers = 3; }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, -DressPreviewRecipe::kDrop - 0.8f, 0.01f);  // hangs below its hook
         EXPECT_GT(b.max.y, 0.0f);
       },
       kAround},
      {"dress preview on its form", Make<DressPreviewRecipe>([](DressPreviewRecipe& r) {
         r.mount = DressMount::Form;
         r.standHeight = 1.5f;
       }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, -1.5f, 1e-3f);  // the stand's foot
         EXPECT_LT(b.max.y, 0.0f);            // the form's neck under where a hook would be
       },
       kAround},
      {"backdrop",
       Make<BackdropRecipe>(),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.z, -4.0f, 1e-3f);
         EXPECT_NEAR(b.max.z, 2.0f, 1e-3f);
         EXPECT_NEAR(b.max.y, 5.0f, 1e-3f);
       },
       {}},
      // A jewel's parts: the chain's pieces about their point, a pendant hanging below it from its bail.
      {"jewel bead", Make<JewelPartRecipe>([](JewelPartRecipe& r) { r.size = 0.01f; }),
       [](const engine::Bounds& b) { EXPECT_NEAR(b.max.y, 0.01f, 1e-3f); }},
      {"jewel stud", Make<JewelPartRecipe>([](JewelPartRecipe& r) { r.kind = "stud"; }),
       [](const engine::Bounds& b) { EXPECT_GT(b.max.y, 0.01f); }},
      {"heart pendant", Make<JewelPartRecipe>([](JewelPartRecipe& r) { r.kind = "heart", r.size = 0.05f; }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.max.y, 0.0f, 1e-3f);
         EXPECT_LT(b.min.y, -0.04f);
       }},
      {"drop pendant", Make<JewelPartRecipe>([](JewelPartRecipe& r) { r.kind = "drop", r.size = 0.05f; }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.max.y, 0.0f, 1e-3f);
         EXPECT_LT(b.min.y, -0.04f);
       }},
      {"star pendant", Make<JewelPartRecipe>([](JewelPartRecipe& r) { r.kind = "star", r.size = 0.05f; }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.max.y, 0.0f, 1e-3f);
         EXPECT_LT(b.min.y, -0.05f);
         // Turned to face the point's side: its span (two points apart) is across z.
         EXPECT_NEAR(b.Size().z, 2.0f * 0.52f * 0.05f * std::sin(glm::radians(72.0f)), 1e-3f);
       }},
      {"flower pendant", Make<JewelPartRecipe>([](JewelPartRecipe& r) { r.kind = "flower", r.size = 0.05f; }),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.max.y, 0.0f, 1e-3f);
         EXPECT_LT(b.min.y, -0.04f);
         EXPECT_GT(b.Size().z, 0.04f);
       }},
      {"stand", Make<StandRecipe>(),
       [](const engine::Bounds& b) {
         EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
         EXPECT_NEAR(b.max.y, 0.12f, 1e-4f);
       }},
  };
}

TEST(ArtRecipes, BuildSoundMeshesWhereTheSceneExpectsThem) {
  for (const RecipeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    engine::Mesh mesh;
    mesh.recipe = c.make();
    mesh.Build();
    const size_t n = mesh.VertexCount();
    ASSERT_GT(mesh.TriangleCount(), 10u);
    EXPECT_EQ(mesh.normals.size(), n);
    EXPECT_EQ(mesh.uvs.size(), n);
    EXPECT_EQ(mesh.colors.size(), n);
    for (const glm::vec3& normal : mesh.normals) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    int misfacing = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], d = mesh.indices[t + 2];
      ASSERT_LT(std::max({a, b, d}), n);
      glm::vec3 face =
          glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[d] - mesh.positions[a]);
      ASSERT_GT(glm::length(face), 0.0f) << "a triangle with no area";
      if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[d]) <= 0.0f) ++misfacing;
    }
    EXPECT_EQ(misfacing, 0);
    for (glm::vec3 direction : c.facesOut) {
      float extent = -1e9f;
      for (const glm::vec3& p : mesh.positions) extent = std::max(extent, glm::dot(p, direction));
      // At a sharp point several normals meet; one of them must face out.
      float best = -1.0f;
      for (size_t v = 0; v < n; ++v) {
        if (glm::dot(mesh.positions[v], direction) > extent - 1e-5f) {
          best = std::max(best, glm::dot(mesh.normals[v], direction));
        }
      }
      EXPECT_GT(best, 0.0f) << "the outermost vertices along (" << direction.x << ", " << direction.y << ", "
                            << direction.z << ") face inwards";
    }
    c.placed(mesh.bounds);
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

float Brightness(engine::Color c) {
  return c.r + c.g + c.b;
}

// A skirt reads as cloth from any side: inside it a lining a shade darker than the cloth faces in, and round
// its hem a band of the trim colour faces out.
TEST(ArtRecipes, SkirtsHaveADarkerLiningAndABandRoundTheHem) {
  const engine::Color cloth{0.8f, 0.95f, 0.9f, 1.0f}, trim{1.0f, 0.6f, 0.75f, 1.0f};
  struct Skirt {
    std::string name;
    std::function<std::unique_ptr<engine::MeshRecipe>()> make;
    float hem;  // the lowest height of the hem
  };
  const std::vector<Skirt> skirts = {
      {"garment", Make<GarmentRecipe>([&](GarmentRecipe& r) { r.color = cloth, r.trimColor = trim; }), 0.15f},
      {"dress preview",
       Make<DressPreviewRecipe>([&](DressPreviewRecipe& r) { r.color = cloth, r.trimColor = trim; }),
       -DressPreviewRecipe::kDrop - 0.8f},
      {"dress preview on its form", Make<DressPreviewRecipe>([&](DressPreviewRecipe& r) {
         r.color = cloth, r.trimColor = trim, r.mount = DressMount::Form, r.standHeight = 1.5f;
       }),
       -DressPreviewRecipe::kDrop - 0.8f},
  };
  for (const Skirt& skirt : skirts) {
    SCOPED_TRACE(skirt.name);
    engine::Mesh mesh;
    mesh.recipe = skirt.make();
    mesh.Build();
    int lining = 0, band = 0;
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
      const glm::vec3 p = mesh.positions[v], n = mesh.normals[v];
      const glm::vec2 out(p.x, p.z);
      if (glm::length(out) < 0.2f || p.y > skirt.hem + 0.3f) continue;  // the skirt's lower part only
      const float facing = glm::dot(glm::vec2(n.x, n.z), glm::normalize(out));
      const engine::Color c = mesh.colors[v];
      if (facing < -0.7f) {
        EXPECT_LT(Brightness(c), Brightness(cloth) - 0.1f) << "an inward face as bright as the cloth";
        ++lining;
      }
      if (facing > 0.7f && p.y < skirt.hem + 0.02f && c.r == trim.r && c.g == trim.g && c.b == trim.b) ++band;
    }
    EXPECT_GT(lining, 100);
    EXPECT_GT(band, 20);
  }
}

// A silhouette's flare: 1 widens the skirt in a straight line from waist to hem (an A-line), the default
// opens early like a bell; its tuck turns the skirt's last quarter back in (a bubble), widest above the hem.
// Numbers that make no dress are named as faults.
TEST(DressSilhouettes, AFlareShapesTheSkirtAndATuckTurnsTheHemIn) {
  DressSilhouette aLine;
  aLine.flare = 1.0f;
  const float middle = (aLine.waistDrop + aLine.length) / 2.0f;
  EXPECT_NEAR(aLine.RadiusAt(middle), (aLine.waistRadius + aLine.hemRadius) / 2.0f, 1e-5f);
  const DressSilhouette bell;
  EXPECT_GT(bell.RadiusAt(middle), aLine.RadiusAt(middle) + 0.03f);
  EXPECT_NEAR(bell.RadiusAt(bell.length), bell.hemRadius, 1e-5f);

  DressSilhouette bubble;
  bubble.tuck = 0.3f;
  EXPECT_NEAR(bubble.RadiusAt(bubble.length), 0.7f * bubble.hemRadius, 1e-5f);
  float widest = 0.0f, widestAt = 0.0f;
  for (float depth = bubble.waistDrop; depth <= bubble.length; depth += 0.005f) {
    if (bubble.RadiusAt(depth) > widest) widest = bubble.RadiusAt(depth), widestAt = depth;
  }
  EXPECT_GT(widest, bubble.RadiusAt(bubble.length) + 0.05f);
  EXPECT_LT(widestAt, bubble.length - 0.1f);
  // Above where it turns in, a bubble is the bell it would be.
  EXPECT_NEAR(bubble.RadiusAt(middle), bell.RadiusAt(middle), 1e-6f);

  EXPECT_EQ(bell.Fault(), nullptr);
  EXPECT_EQ(bubble.Fault(), nullptr);
  struct Faulty {
    const char* name;
    std::function<void(DressSilhouette&)> make;
  };
  const Faulty faults[] = {
      {"a waist below the hem", [](DressSilhouette& s) { s.waistDrop = s.length + 0.1f; }},
      {"no waist", [](DressSilhouette& s) { s.waistDrop = 0.0f; }},
      {"a flare of nothing", [](DressSilhouette& s) { s.flare = 0.0f; }},
      {"a flare too steep", [](DressSilhouette& s) { s.flare = 9.0f; }},
      {"a flare that is no number", [](DressSilhouette& s) { s.flare = std::nanf(""); }},
      {"a tuck outwards", [](DressSilhouette& s) { s.tuck = -0.1f; }},
      {"a tuck that closes the hem", [](DressSilhouette& s) { s.tuck = 1.0f; }},
  };
  for (const Faulty& c : faults) {
    DressSilhouette s;
    c.make(s);
    EXPECT_NE(s.Fault(), nullptr) << c.name;
  }
}

// A dress form's stand must reach below the dress's hem, or the dress would stand on its own pole.
TEST(ArtRecipes, RefusesADressFormWhoseStandEndsAboveTheHem) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  const struct {
    std::string fields;
    bool ok;
  } cases[] = {
      {R"("mount": "form", "standHeight": 1.2)", true},
      {R"("mount": "form", "standHeight": 0.5)", false},
      {R"("mount": "form", "standHeight": 1e9)", false},
      {R"("mount": "hanger", "standHeight": 0.5)", true},  // a hanger has no stand
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string scene =
        R"({"assets": [{"type": "Mesh", "name": "Shown", "fields": {"recipe": {"$type": "DressPreview", )"
        R"("silhouette": {"length": 0.8}, )" +
        c.fields + "}}}]}";
    engine::SceneLoadResult result = engine::LoadSceneText(scene, "shop.json");
    EXPECT_EQ(result.ok(), c.ok) << result.error;
    if (!c.ok) {
      EXPECT_NE(result.error.find("shop.json: /assets/0/fields/recipe"), std::string::npos) << result.error;
      EXPECT_NE(result.error.find("a standHeight below the hem"), std::string::npos) << result.error;
    }
  }
}

}  // namespace
}  // namespace game
