// Blend shapes: weighted sums of deltas over the base mesh, renormalised normals, and a cache that is worked
// out again only when a weight or the mesh changes.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/log_expect.h"

namespace engine {
namespace {

// Compares the axes with separate non-fatal checks, so a failure names its axis; 1e-5 covers float
// rounding from weighting and normalising.
void ExpectVec3Near(glm::vec3 expected, glm::vec3 actual, const char* what, size_t index) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what << " " << index;
  EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what << " " << index;
  EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what << " " << index;
}

// Three vertices facing -z; "Lift" raises vertex 1 and tips its normal up, "Widen" pushes vertices 0 and 2
// apart and tips vertex 2's normal to the right.
std::shared_ptr<Mesh> TwoShapeMesh() {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetName("garment");
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh->indices = {0, 1, 2};
  mesh->MarkChanged();
  // The order of these calls sets the shape numbers: Lift is 0 and Widen is 1, which the tests use
  // when they set weights by index. Deltas are the offsets at weight 100, one per vertex.
  mesh->AddBlendShape("Lift", {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  mesh->AddBlendShape("Widen", {{-4, 0, 0}, {0, 0, 0}, {4, 0, 1}}, {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}});
  return mesh;
}

class SkinnedMeshTest : public render_test::RenderStateTest {
 protected:
  void SetUp() override {
    RenderStateTest::SetUp();
    skin = world.CreateNode("Garment")->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = TwoShapeMesh();
  }

  World world;
  SkinnedMeshRenderer* skin = nullptr;
};

// One weight is set by index and the other by name. Vertex 0 moves 0.25 * -4 = -1 in x, vertex 1
// rises 0.5 * 2 = 1, and vertex 2 goes to 2 + 0.25 * 4 = 3 with z = 0.25.
TEST_F(SkinnedMeshTest, TwoShapesMixAtTheirWeights) {
  skin->SetBlendShapeWeight(0, 50.0f);
  skin->SetBlendShapeWeight("Widen", 25.0f);

  // Lift at 0.5 and Widen at 0.25.
  const glm::vec3 positions[] = {{-1, 0, 0}, {1, 1, 0}, {3, 0, 0.25f}};
  // Vertex 1: (0, 0, -1) + 0.5 (0, 2, 0) = (0, 1, -1), normalised; vertex 2: (0, 0, -1) + 0.25 (4, 0, 0).
  const float s = 1.0f / std::sqrt(2.0f);
  const glm::vec3 normals[] = {{0, 0, -1}, {0, s, -s}, {s, 0, -s}};
  ASSERT_EQ(skin->BlendedPositions().size(), 3u);
  ASSERT_EQ(skin->BlendedNormals().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ExpectVec3Near(positions[i], skin->BlendedPositions()[i], "position", i);
    ExpectVec3Near(normals[i], skin->BlendedNormals()[i], "normal", i);
  }
  EXPECT_EQ(skin->GetBlendShapeWeight("Lift"), 50.0f);
  EXPECT_EQ(skin->GetBlendShapeWeight(1), 25.0f);
  // The mesh itself is untouched: other renderers may share it.
  EXPECT_EQ(skin->mesh->positions[1], glm::vec3(1, 0, 0));
}

TEST_F(SkinnedMeshTest, FullWeightGivesTheWholeShapeAndZeroGivesTheBase) {
  EXPECT_EQ(skin->BlendedPositions(), skin->mesh->positions);
  skin->SetBlendShapeWeight("Lift", 100.0f);
  ExpectVec3Near({1, 2, 0}, skin->BlendedPositions()[1], "position", 1);
  // Going back to zero has to give the base values exactly, compared with ==, so no remainder of
  // the earlier weight may stay in the cache.
  skin->SetBlendShapeWeight("Lift", 0.0f);
  EXPECT_EQ(skin->BlendedPositions(), skin->mesh->positions);
  EXPECT_EQ(skin->BlendedNormals(), skin->mesh->normals);
}

// DeformVersion lets the test see when vertices are blended again. A step of one stands for one
// round of blending, however many weights were written before it.
TEST_F(SkinnedMeshTest, BlendedVerticesAreWorkedOutAgainOnlyWhenAWeightOrTheMeshChanges) {
  skin->SetBlendShapeWeight(0, 30.0f);
  uint64_t version = skin->DeformVersion();
  skin->BlendedPositions();
  skin->BlendedNormals();
  EXPECT_EQ(skin->DeformVersion(), version) << "reading again reuses the blended vertices";

  skin->SetBlendShapeWeight(0, 30.0f);
  // Shape 1 has had no weight written yet, so it is at 0 and this write is no change.
  skin->SetBlendShapeWeight(1, 0.0f);
  EXPECT_EQ(skin->DeformVersion(), version) << "writing the weights a shape already has changes nothing";

  skin->SetBlendShapeWeight(1, 60.0f);
  skin->SetBlendShapeWeight(0, 40.0f);
  // The count has moved before BlendedPositions is called again, and by one for two writes. Vertex
  // 1 then stands at 0.4 * 2 = 0.8; Widen's 60 does not show there because its delta for that
  // vertex is zero.
  EXPECT_EQ(skin->DeformVersion(), version + 1) << "several weight changes are blended once, when next read";
  ExpectVec3Near({1, 0.8f, 0}, skin->BlendedPositions()[1], "position", 1);
  EXPECT_EQ(skin->DeformVersion(), version + 1);

  skin->mesh->positions[1] = {1, 5, 0};
  skin->mesh->MarkChanged();
  ExpectVec3Near({1, 5.8f, 0}, skin->BlendedPositions()[1], "position after the mesh changed", 1);
  EXPECT_EQ(skin->DeformVersion(), version + 2);

  // Weights belong to the renderer, not the mesh, so the new mesh is blended at 40 and 60 straight
  // away and vertex 1 returns to 0.8.
  skin->mesh = TwoShapeMesh();
  ExpectVec3Near({1, 0.8f, 0}, skin->BlendedPositions()[1], "position with another mesh", 1);
  EXPECT_EQ(skin->DeformVersion(), version + 3);
}

// The mesh has shapes 0 and 1, so 2 is the first index past the end. A refused write logs an
// error, stores nothing and leaves the version alone.
TEST_F(SkinnedMeshTest, WeightsForShapesTheMeshLacksAreRefused) {
  EXPECT_EQ(skin->BlendShapeCount(), 2);
  EXPECT_EQ(skin->BlendShapeIndex("Widen"), 1);
  EXPECT_EQ(skin->BlendShapeIndex("Shrink"), -1);
  uint64_t version = skin->DeformVersion();
  testing::ExpectLog(LogLevel::Error, "no blend shape 2");
  testing::ExpectLog(LogLevel::Error, "no blend shape named \"Shrink\"");
  skin->SetBlendShapeWeight(2, 50.0f);
  skin->SetBlendShapeWeight("Shrink", 50.0f);
  EXPECT_EQ(skin->GetBlendShapeWeight(2), 0.0f);
  EXPECT_EQ(skin->DeformVersion(), version);
}

// The blended vertices as the plain sum over every vertex of every weighted shape's deltas.
void BlendDense(const std::vector<glm::vec3>& basePositions, const std::vector<glm::vec3>& baseNormals,
                const std::vector<std::vector<glm::vec3>>& shapePositions,
                const std::vector<std::vector<glm::vec3>>& shapeNormals, const std::vector<float>& weights,
                std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) {
  positions = basePositions;
  normals = baseNormals;
  // Set once a weighted shape brings normals. Without one the base normals are returned as they
  // are, since normalising even a unit vector could change its last bit and break the exact
  // comparison.
  bool turned = false;
  // Shapes are added in index order; float sums depend on the order, and the test compares with
  // ==.
  for (size_t s = 0; s < weights.size(); ++s) {
    float amount = weights[s] / 100.0f;
    if (amount == 0.0f) continue;
    for (size_t i = 0; i < positions.size(); ++i) positions[i] += shapePositions[s][i] * amount;
    if (shapeNormals[s].empty()) continue;
    turned = true;
    for (size_t i = 0; i < normals.size(); ++i) normals[i] += shapeNormals[s][i] * amount;
  }
  if (!turned) return;
  for (size_t i = 0; i < normals.size(); ++i) {
    float length = glm::length(normals[i]);
    // Deltas can cancel the base normal; dividing by a length near zero would give huge or NaN
    // values, so the base normal is kept.
    normals[i] = length > 1e-6f ? normals[i] / length : baseNormals[i];
  }
}

TEST_F(SkinnedMeshTest, ShapesKeepOnlyTheVerticesTheyMoveAndBlendAsTheFullSumWould) {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0.1f, 0.3f, 0.7f}, {1.3f, 0.2f, 0.9f}, {2.7f, 0.1f, 0.3f},
                     {0.4f, 1.9f, 0.6f}, {1.1f, 2.3f, 0.2f}, {2.2f, 1.7f, 0.8f}};
  mesh->normals = {{0, 0, -1}, {0.6f, 0, -0.8f}, {0, 0.6f, -0.8f}, {0, 0, -1}, {-0.8f, 0, -0.6f}, {0, 0, -1}};
  mesh->indices = {0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};
  mesh->MarkChanged();
  const glm::vec3 o(0.0f);
  // Overlapping sets: Hem moves 0-3 and turns 1 and 3 (vertex 0 only moves), Flare only moves 2-4, Tuck turns
  // 5 without moving it and moves 1 and 4; Still lists nothing but turns normals.
  const std::vector<std::vector<glm::vec3>> shapePositions = {
      {{0.3f, -0.7f, 0.1f}, {-0.2f, 0.11f, 0}, {0, 0.37f, 0.05f}, {0.9f, 0, 0}, o, o},
      {o, o, {0.13f, 0.21f, -0.4f}, {-1.7f, 0.3f, 0.3f}, {0.01f, 0.02f, 0.03f}, o},
      {o, {1.5f, -0.25f, 0.6f}, o, o, {-0.33f, 0.8f, 0.1f}, o},
      {o, o, o, o, o, o}};
  const std::vector<std::vector<glm::vec3>> shapeNormals = {
      {o, {0.1f, 0.3f, 0}, o, {0, -0.5f, 0.2f}, o, o},
      {},
      {o, {-0.3f, 0, 0.1f}, o, o, {0.2f, 0.2f, 0}, {0.7f, 0.1f, 0.3f}},
      {o, o, o, o, o, o}};
  const char* names[] = {"Hem", "Flare", "Tuck", "Still"};
  for (size_t s = 0; s < 4; ++s) mesh->AddBlendShape(names[s], shapePositions[s], shapeNormals[s]);
  // A shape keeps a vertex when its position delta or its normal delta is non-zero: Tuck lists 5
  // for its normal alone.
  EXPECT_EQ(mesh->blendShapes[0].vertices, (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(mesh->blendShapes[1].vertices, (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_TRUE(mesh->blendShapes[1].deltaNormals.empty());
  EXPECT_EQ(mesh->blendShapes[2].vertices, (std::vector<uint32_t>{1, 4, 5}));
  EXPECT_TRUE(mesh->blendShapes[3].vertices.empty());
  // An empty vertex list cannot tell zero normal deltas from no normals, and the difference
  // matters: weighting Still makes BlendDense renormalise the whole mesh.
  EXPECT_TRUE(mesh->blendShapes[3].hasNormals);
  // Looked up by mesh vertex number, not by place in the list: vertex 5 is Tuck's third entry, and
  // vertex 3, which it lacks, gives zero.
  EXPECT_EQ(mesh->blendShapes[2].DeltaNormalOf(5), shapeNormals[2][5]);
  EXPECT_EQ(mesh->blendShapes[2].DeltaPositionOf(3), o);

  skin->mesh = mesh;
  // The rows include Flare alone, where the base normals must stay as they are, and Still alone,
  // where they are only renormalised. A row sets all four weights, so nothing is left from the row
  // before.
  const std::vector<std::vector<float>> weightSets = {
      {30, 75, 100, 0}, {0, 42.5f, 0, 0}, {100, 0, 17, 0}, {0, 0, 0, 100}, {66.6f, 12.5f, 88, 3}};
  for (const std::vector<float>& weights : weightSets) {
    for (size_t s = 0; s < weights.size(); ++s) skin->SetBlendShapeWeight(static_cast<int>(s), weights[s]);
    std::vector<glm::vec3> positions, normals;
    BlendDense(mesh->positions, mesh->normals, shapePositions, shapeNormals, weights, positions, normals);
    EXPECT_EQ(skin->BlendedPositions(), positions) << weights[0] << " " << weights[1] << " " << weights[2];
    EXPECT_EQ(skin->BlendedNormals(), normals) << weights[0] << " " << weights[1] << " " << weights[2];
  }
}

// (0, 0, -1) + (0, 0, 1) has length 0, which cannot be normalised.
TEST_F(SkinnedMeshTest, NormalsThatCancelOutKeepTheBaseNormal) {
  skin->mesh->AddBlendShape("Flatten", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}});
  skin->SetBlendShapeWeight("Flatten", 100.0f);
  ExpectVec3Near({0, 0, -1}, skin->BlendedNormals()[0], "normal", 0);
}

}  // namespace
}  // namespace engine
