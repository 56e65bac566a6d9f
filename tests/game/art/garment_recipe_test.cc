// The garment's cut shapes: shape k of a line lifts the skirt of the line's k-th slice (and nothing else)
// from below the line onto it, along the dress's own surface; vertices on or above the line never move; a
// line that follows another starts from where that cut left the dress, so the weights of a level's lines add
// up to the highest cut. Lines the recipe cannot cut by are refused with the place and the reason.
#include "game/art/garment_recipe.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/art/garment_print.h"
#include "game/register_types.h"

namespace game {
namespace {

GarmentCutLine Line(std::string name, std::vector<glm::vec2> points, int32_t sectors, int32_t follows = -1) {
  GarmentCutLine line;
  line.name = std::move(name);
  line.points = std::move(points);
  line.sectors = sectors;
  line.follows = follows;
  return line;
}

// A coarse dress with a slanted first cut and a scalloped second one that follows it.
struct CutDress {
  CutDress() {
    recipe.columns = 24;
    recipe.rows = 20;
    recipe.cutLines.push_back(Line("Slant", {{-1, 0.3f}, {1, 0.55f}}, 4));
    GarmentCutLine scallop = Line("Scallop", {{-1, 0.6f}, {1, 0.6f}}, 5, 0);
    scallop.scallops = 3;
    scallop.scallopDepth = 0.06f;
    recipe.cutLines.push_back(scallop);
    recipe.Build(*mesh);
    mesh->MarkChanged();
    skirt = static_cast<size_t>(recipe.rows + 1) * static_cast<size_t>(recipe.columns + 1);
    inside = recipe.InsideOf(*mesh);
  }
  // The angle of a skirt vertex's column round the dress (0 the middle of the front) and its across value.
  float AngleOf(size_t v) const {
    size_t column = v % static_cast<size_t>(recipe.columns + 1);
    return glm::pi<float>() * (2.0f * static_cast<float>(column) / static_cast<float>(recipe.columns) - 1.0f);
  }
  float AcrossOf(size_t v) const { return std::sin(AngleOf(v)); }
  // On the dress's surface at its height: the cross-section an ellipse of the recipe's radius and depth.
  float OffSurface(glm::vec3 p) const {
    float r = recipe.RadiusAt(p.y);
    return std::sqrt(p.x * p.x + (p.z / recipe.depth) * (p.z / recipe.depth)) - r;
  }

  GarmentRecipe recipe;
  std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
  size_t skirt = 0;
  GarmentRecipe::Inside inside;
};

TEST(GarmentRecipe, MakesOneNamedShapePerSectorOfEachLine) {
  CutDress dress;
  ASSERT_EQ(dress.mesh->BlendShapeCount(), 9);
  EXPECT_EQ(dress.mesh->blendShapes[0].name, "Slant_0");
  EXPECT_EQ(dress.mesh->blendShapes[3].name, "Slant_3");
  EXPECT_EQ(dress.mesh->blendShapes[4].name, "Scallop_0");
  EXPECT_EQ(dress.recipe.FirstShapeOf(1), 4);
  EXPECT_GT(dress.mesh->VertexCount(), dress.skirt);  // the sash, the bow and the straps come after the skirt
}

TEST(GarmentRecipe, EachShapeLiftsItsSliceFromBelowTheLineOntoIt) {
  CutDress dress;
  const GarmentCutLine& line = dress.recipe.cutLines[0];
  int lifted = 0;
  for (int k = 0; k < line.sectors; ++k) {
    const engine::BlendShape& shape = dress.mesh->blendShapes[static_cast<size_t>(k)];
    for (size_t v = 0; v < dress.mesh->VertexCount(); ++v) {
      glm::vec3 base = dress.mesh->positions[v];
      glm::vec3 delta = shape.DeltaPositionOf(static_cast<uint32_t>(v));
      // The skirt's inside goes with the skirt (AFollowingLine... checks where it ends up).
      if (v >= dress.inside.lining && v < dress.inside.lining + dress.skirt) continue;
      if (v >= dress.inside.edge) continue;
      bool ours = v < dress.skirt && line.SectorOf(dress.AcrossOf(v)) == k &&
                  base.y < line.HeightAt(dress.AcrossOf(v)) - 1e-5f;
      if (!ours) {
        ASSERT_EQ(delta, glm::vec3(0.0f)) << "shape " << k << " moves vertex " << v;
        continue;
      }
      ++lifted;
      glm::vec3 cut = base + delta;
      EXPECT_NEAR(cut.y, line.HeightAt(dress.AcrossOf(v)), 1e-4f) << "vertex " << v;
      EXPECT_NEAR(dress.OffSurface(cut), 0.0f, 1e-4f) << "vertex " << v;
      glm::vec3 normal =
          glm::normalize(dress.mesh->normals[v] + shape.DeltaNormalOf(static_cast<uint32_t>(v)));
      EXPECT_GT(glm::dot(normal, dress.recipe.SurfaceNormal(dress.AngleOf(v), cut.y)), 0.999f)
          << "vertex " << v;
    }
  }
  EXPECT_GT(lifted, 50);
}

TEST(GarmentRecipe, AFollowingLineStartsFromTheEarlierCutSoTheWeightsAddUp) {
  CutDress dress;
  engine::SkinnedMeshRenderer renderer;
  renderer.mesh = dress.mesh;
  for (int shape = 0; shape < dress.mesh->BlendShapeCount(); ++shape)
    renderer.SetBlendShapeWeight(shape, 100.0f);
  const std::vector<glm::vec3>& cut = renderer.BlendedPositions();
  const std::vector<glm::vec3>& normals = renderer.BlendedNormals();
  const GarmentCutLine &first = dress.recipe.cutLines[0], &second = dress.recipe.cutLines[1];
  for (size_t v = 0; v < dress.skirt; ++v) {
    float a = dress.AcrossOf(v);
    float expected = std::max({dress.mesh->positions[v].y, first.HeightAt(a), second.HeightAt(a)});
    ASSERT_NEAR(cut[v].y, expected, 1e-4f) << "vertex " << v;
    ASSERT_NEAR(dress.OffSurface(cut[v]), 0.0f, 1e-4f) << "vertex " << v;
    ASSERT_NEAR(glm::length(normals[v]), 1.0f, 1e-4f);
    // The lining lies just inside the cloth wherever the cut left it, facing in.
    const size_t lining = dress.inside.lining + v;
    ASSERT_NEAR(glm::distance(cut[lining], cut[v]), GarmentRecipe::kLiningInset, 1e-4f) << "vertex " << v;
    ASSERT_LT(dress.OffSurface(cut[lining]), -0.5f * GarmentRecipe::kLiningInset) << "vertex " << v;
    ASSERT_GT(dress.OffSurface(cut[lining]), -2.0f * GarmentRecipe::kLiningInset) << "vertex " << v;
    ASSERT_LT(glm::dot(normals[lining], normals[v]), -0.999f) << "vertex " << v;
  }
  // The hem's edge joins the cut hem on the cloth to the lining's, and its band lies over the cloth from the
  // cut hem up.
  const size_t stride = static_cast<size_t>(dress.recipe.columns) + 1;
  ASSERT_TRUE(dress.inside.hasBand);
  for (size_t j = 0; j < stride; ++j) {
    ASSERT_NEAR(glm::distance(cut[dress.inside.edge + j], cut[j]), 0.0f, 1e-4f) << "column " << j;
    ASSERT_NEAR(glm::distance(cut[dress.inside.edge + stride + j], cut[dress.inside.lining + j]), 0.0f,
                1e-4f);
    const glm::vec3 low = cut[dress.inside.band + j], high = cut[dress.inside.band + stride + j];
    ASSERT_NEAR(low.y, cut[j].y, 1e-3f) << "column " << j;
    ASSERT_NEAR(high.y - low.y, GarmentRecipe::kHemBand, 1e-3f) << "column " << j;
    ASSERT_GT(dress.OffSurface(low), 0.0f) << "column " << j;
    ASSERT_GT(dress.OffSurface(high), 0.0f) << "column " << j;
  }
  // Half way through the second line's shapes the dress is cut by the first line everywhere and by the second
  // on the left only.
  for (int shape = 4 + 3; shape < 9; ++shape) renderer.SetBlendShapeWeight(shape, 0.0f);
  const std::vector<glm::vec3>& half = renderer.BlendedPositions();
  for (size_t v = 0; v < dress.skirt; ++v) {
    float a = dress.AcrossOf(v);
    float byFirst = std::max(dress.mesh->positions[v].y, first.HeightAt(a));
    float expected = second.SectorOf(a) < 3 ? std::max(byFirst, second.HeightAt(a)) : byFirst;
    ASSERT_NEAR(half[v].y, expected, 1e-4f) << "vertex " << v;
  }
}

// A look's details (hem scallops, tiers, colours) leave every vertex on the same surface and the shapes as
// they were, so the cut lines fit any look.
TEST(GarmentRecipe, ScallopsAndTiersKeepTheSurfaceAndTheShapes) {
  CutDress plain;
  CutDress dressed;
  dressed.recipe.hemScallops = 4;
  dressed.recipe.hemScallopDepth = 0.05f;
  dressed.recipe.tiers = 3;
  dressed.recipe.trimColor = engine::Color(0.2f, 0.3f, 0.9f, 1.0f);
  dressed.mesh->Clear();
  dressed.recipe.Build(*dressed.mesh);
  ASSERT_EQ(dressed.mesh->VertexCount(), plain.mesh->VertexCount());
  ASSERT_EQ(dressed.mesh->BlendShapeCount(), plain.mesh->BlendShapeCount());
  float lowest = 1e9f, highest = -1e9f;
  int seams = 0;
  for (size_t v = 0; v < dressed.skirt; ++v) {
    glm::vec3 p = dressed.mesh->positions[v];
    EXPECT_NEAR(dressed.OffSurface(p), 0.0f, 1e-4f) << "vertex " << v;
    if (v <= static_cast<size_t>(dressed.recipe.columns)) {
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    seams += std::abs(dressed.mesh->colors[v].b - dressed.recipe.trimColor.b) < 0.05f;
  }
  EXPECT_NEAR(lowest, dressed.recipe.hem, 0.01f) << "the arcs dip to the hem";
  EXPECT_NEAR(highest, dressed.recipe.hem + 0.05f, 0.01f) << "and rise between them";
  EXPECT_GT(seams, 0) << "the tiers' seams show in the trim colour";
}

// The print goes on the front of the skirt, its square's middle on the front's middle at printCentre; the
// back, the sash, the bow and the straps take none of it, and a seam between tiers shows over it as much as
// it shows the trim's colour.
TEST(GarmentRecipe, LaysThePrintOnTheFrontOfTheSkirtAndKeepsItOffTheTrim) {
  CutDress dress;
  dress.recipe.tiers = 3;
  dress.mesh->Clear();
  dress.recipe.Build(*dress.mesh);
  const engine::Mesh& mesh = *dress.mesh;
  ASSERT_EQ(mesh.secondaryUvs.size(), mesh.VertexCount());
  glm::vec3 middle = dress.recipe.PrintUvAt(0.0f, dress.recipe.printCentre);
  EXPECT_NEAR(middle.x, 0.5f, 1e-6f);
  EXPECT_NEAR(middle.y, 0.5f, 1e-6f);
  int seams = 0;
  for (size_t v = 0; v < mesh.VertexCount(); ++v) {
    const glm::vec3 print = mesh.secondaryUvs[v];
    if (v >= dress.skirt) {
      ASSERT_EQ(print.z, 0.0f) << "trim vertex " << v;
      continue;
    }
    const bool front = std::cos(dress.AngleOf(v)) > 1e-4f, back = std::cos(dress.AngleOf(v)) < -1e-4f;
    if (back) {
      EXPECT_EQ(print.z, 0.0f) << "vertex " << v;
    }
    const float seam = std::abs(mesh.colors[v].b - dress.recipe.color.b) /
                       std::abs(dress.recipe.trimColor.b - dress.recipe.color.b);
    if (front) {
      EXPECT_NEAR(print.z, 1.0f - seam, 1e-4f) << "vertex " << v;
    }
    seams += front && print.z < 0.5f;
  }
  EXPECT_GT(seams, 0);
}

// A dress cut short has its print raised onto the skirt that is left, the weights holding on the new mesh; an
// uncut one keeps its print where it was.
TEST(GarmentRecipe, APrintIsRaisedOntoTheSkirtACutLeaves) {
  CutDress dress;
  dress.mesh->recipe = std::make_unique<GarmentRecipe>(dress.recipe);
  engine::SkinnedMeshRenderer garment;
  garment.mesh = dress.mesh;
  EXPECT_FALSE(FitPrintToCut(garment));
  EXPECT_EQ(garment.mesh, dress.mesh);
  for (int shape = 0; shape < 4; ++shape) garment.SetBlendShapeWeight(shape, 100.0f);  // the slanted cut
  const std::vector<glm::vec3> cut = garment.BlendedPositions();
  ASSERT_TRUE(FitPrintToCut(garment));
  ASSERT_NE(garment.mesh, dress.mesh);
  const auto& raised = dynamic_cast<const GarmentRecipe&>(*garment.mesh->recipe);
  // The slant rises to the right: across the front's middle its hem is highest half way to the right side.
  const GarmentCutLine& slant = dress.recipe.cutLines[0];
  EXPECT_GT(raised.printCentre, (slant.HeightAt(0.5f) + dress.recipe.waist) / 2.0f);
  EXPECT_LT(raised.printCentre, dress.recipe.waist);
  EXPECT_EQ(garment.BlendedPositions(), cut) << "cut as it was";
  EXPECT_FALSE(FitPrintToCut(garment)) << "raised once is enough";
}

// A mesh the garment alone wears (a chosen look's) has its print raised in place, to just where a mesh made
// again for the raised print would have it; nothing else of the mesh moves.
TEST(GarmentRecipe, APrintRaisedInPlaceLiesWhereAMeshMadeAgainPutsIt) {
  CutDress dress;
  auto look = [&] {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->recipe = std::make_unique<GarmentRecipe>(dress.recipe);
    mesh->Build();
    return mesh;
  };
  engine::SkinnedMeshRenderer alone, sharing;
  alone.mesh = look();
  const std::shared_ptr<engine::Mesh> scenes = look();
  sharing.mesh = scenes;
  const engine::Mesh* worn = alone.mesh.get();
  const uint64_t version = worn->Version();
  for (engine::SkinnedMeshRenderer* garment : {&alone, &sharing}) {
    for (int shape = 0; shape < 4; ++shape) garment->SetBlendShapeWeight(shape, 100.0f);
    ASSERT_TRUE(FitPrintToCut(*garment));
  }
  EXPECT_EQ(alone.mesh.get(), worn);
  EXPECT_GT(worn->Version(), version) << "drawn again";
  EXPECT_NE(sharing.mesh, scenes);
  EXPECT_EQ(scenes->secondaryUvs, look()->secondaryUvs) << "the shared mesh is left alone";
  const engine::Mesh& raised = *sharing.mesh;
  EXPECT_TRUE(raised.BuildPending()) << "the new mesh is built when it is first drawn";
  raised.Settle();
  EXPECT_EQ(dynamic_cast<const GarmentRecipe&>(*worn->recipe).printCentre,
            dynamic_cast<const GarmentRecipe&>(*raised.recipe).printCentre);
  EXPECT_NE(worn->secondaryUvs, scenes->secondaryUvs);
  EXPECT_EQ(worn->secondaryUvs, raised.secondaryUvs);
  EXPECT_EQ(worn->positions, raised.positions);
  EXPECT_EQ(worn->normals, raised.normals);
  EXPECT_EQ(worn->colors, raised.colors);
  EXPECT_EQ(worn->indices, raised.indices);
  ASSERT_EQ(worn->BlendShapeCount(), raised.BlendShapeCount());
  for (int shape = 0; shape < worn->BlendShapeCount(); ++shape) {
    EXPECT_EQ(worn->blendShapes[shape].vertices, raised.blendShapes[shape].vertices) << "shape " << shape;
  }
}

TEST(GarmentRecipe, RefusesLinesItCannotCutBy) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  struct Case {
    std::string lines;
    std::string expected;
  };
  const Case cases[] = {
      {R"([{"name": "A", "points": [[-1, 0.5], [1, 0.5]], "follows": 0}])",
       "follows -1 or the index of an earlier line"},
      {R"([{"name": "A", "points": [[-1, 0.5]]}])", "at least two points"},
      {R"([{"name": "A", "points": [[1, 0.5], [-1, 0.5]]}])", "points whose across values rise"},
      {R"([{"name": "A", "points": [[-1, 0.5], [1, 0.5]], "sectors": 0}])", "from 1 to 64 sectors"},
  };
  for (const Case& c : cases) {
    std::string scene =
        R"({"assets": [{"type": "Mesh", "name": "Dress", "fields": {"recipe": {"$type": "Garment", "cutLines": )" +
        c.lines + "}}}]}";
    engine::SceneLoadResult result = engine::LoadSceneText(scene, "dress.json");
    EXPECT_FALSE(result.ok()) << c.lines;
    EXPECT_NE(result.error.find("dress.json: /assets/0/fields/recipe/cutLines"), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace game
