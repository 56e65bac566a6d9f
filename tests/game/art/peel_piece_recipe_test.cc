// The sticker's peel shapes: with shapes 0 to k at full weight everything left of the peel front (k + 1) /
// curls of the way across has come off the dress towards the viewer and the rest lies flat where it was; all
// shapes at 100 stand the whole sticker off with its paper back to the viewer. Built for a turned node, it is
// the same sticker turned back, so it still faces the viewer in the world.
#include "game/art/peel_piece_recipe.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {
namespace {

std::shared_ptr<engine::Mesh> Build(const PeelPieceRecipe& recipe) {
  auto mesh = std::make_shared<engine::Mesh>();
  recipe.Build(*mesh);
  mesh->MarkChanged();
  return mesh;
}

TEST(PeelPieceRecipe, TwoLayersOfTheGridWithOneCurlShapeEach) {
  PeelPieceRecipe recipe;
  recipe.columns = 10;
  recipe.rows = 6;
  recipe.curls = 5;
  auto mesh = Build(recipe);
  EXPECT_EQ(mesh->VertexCount(), 2u * 11u * 7u);
  ASSERT_EQ(mesh->BlendShapeCount(), 5);
  EXPECT_EQ(mesh->blendShapes[4].name, "Curl_4");
  // Flat on the dress: the coloured front towards the viewer (-z), the paper back behind it.
  for (size_t v = 0; v < mesh->VertexCount(); ++v) {
    bool front = v < mesh->VertexCount() / 2;
    EXPECT_NEAR(mesh->positions[v].z, front ? -recipe.thickness / 2 : recipe.thickness / 2, 1e-6f);
    EXPECT_EQ(mesh->normals[v], glm::vec3(0, 0, front ? -1.0f : 1.0f));
    if (!front) {
      EXPECT_EQ(mesh->colors[v], recipe.backColor);
    }
  }
}

TEST(PeelPieceRecipe, PeelsFromTheLeftAsTheShapesFillInOrder) {
  PeelPieceRecipe recipe;
  recipe.curls = 4;
  auto mesh = Build(recipe);
  engine::SkinnedMeshRenderer renderer;
  renderer.mesh = mesh;
  const float left = -recipe.size.x / 2;
  for (int k = 0; k < recipe.curls; ++k) {
    SCOPED_TRACE("shapes 0 to " + std::to_string(k));
    renderer.SetBlendShapeWeight(k, 100.0f);
    float front = left + recipe.size.x * static_cast<float>(k + 1) / static_cast<float>(recipe.curls);
    const std::vector<glm::vec3>& peeled = renderer.BlendedPositions();
    int off = 0;
    for (size_t v = 0; v < peeled.size(); ++v) {
      glm::vec3 flat = mesh->positions[v];
      if (flat.x >= front - 1e-5f) {
        ASSERT_NEAR(glm::length(peeled[v] - flat), 0.0f, 1e-5f)
            << "vertex " << v << " right of the peel front moved";
      } else if (front - flat.x > recipe.curlRadius) {
        ASSERT_LT(peeled[v].z, -recipe.curlRadius * 0.5f)
            << "vertex " << v << " behind the front is still on";
        ++off;
      }
    }
    EXPECT_GT(off, 0);
  }
  // All off: standing out from its right edge with the paper back, not the print, to the viewer.
  const std::vector<glm::vec3>& normals = renderer.BlendedNormals();
  for (size_t v = mesh->VertexCount() / 2; v < mesh->VertexCount(); ++v) {
    if (mesh->positions[v].x < recipe.size.x / 2 - recipe.curlRadius * 3.0f) {
      ASSERT_LT(normals[v].z, 0.0f) << "the back of vertex " << v << " faces away";
    }
  }
}

TEST(PeelPieceRecipe, BuiltForATurnedNodeItFacesTheViewerInTheWorld) {
  PeelPieceRecipe straight;
  PeelPieceRecipe turned;
  turned.nodeRotation = {60.0f, -25.0f, 0.0f};
  auto a = Build(straight), b = Build(turned);
  glm::quat node = engine::Euler(turned.nodeRotation);
  ASSERT_EQ(a->VertexCount(), b->VertexCount());
  for (size_t v = 0; v < a->VertexCount(); ++v) {
    EXPECT_NEAR(glm::length(node * b->positions[v] - a->positions[v]), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(node * b->normals[v] - a->normals[v]), 0.0f, 1e-5f);
    uint32_t vertex = static_cast<uint32_t>(v);
    EXPECT_NEAR(glm::length(node * b->blendShapes[2].DeltaPositionOf(vertex) -
                            a->blendShapes[2].DeltaPositionOf(vertex)),
                0.0f, 1e-6f);
  }
  // And the node's -z, along which the peeling station throws a finished piece, points up and out.
  glm::vec3 away = node * glm::vec3(0, 0, -1);
  EXPECT_GT(away.y, 0.8f);
  EXPECT_LT(away.z, 0.0f);
}

}  // namespace
}  // namespace game
