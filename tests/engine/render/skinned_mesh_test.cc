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
  skin->SetBlendShapeWeight("Lift", 0.0f);
  EXPECT_EQ(skin->BlendedPositions(), skin->mesh->positions);
  EXPECT_EQ(skin->BlendedNormals(), skin->mesh->normals);
}

TEST_F(SkinnedMeshTest, BlendedVerticesAreWorkedOutAgainOnlyWhenAWeightOrTheMeshChanges) {
  skin->SetBlendShapeWeight(0, 30.0f);
  uint64_t version = skin->DeformVersion();
  skin->BlendedPositions();
  skin->BlendedNormals();
  EXPECT_EQ(skin->DeformVersion(), version) << "reading again reuses the blended vertices";

  skin->SetBlendShapeWeight(0, 30.0f);
  skin->SetBlendShapeWeight(1, 0.0f);
  EXPECT_EQ(skin->DeformVersion(), version) << "writing the weights a shape already has changes nothing";

  skin->SetBlendShapeWeight(1, 60.0f);
  skin->SetBlendShapeWeight(0, 40.0f);
  EXPECT_EQ(skin->DeformVersion(), version + 1) << "several weight changes are blended once, when next read";
  ExpectVec3Near({1, 0.8f, 0}, skin->BlendedPositions()[1], "position", 1);
  EXPECT_EQ(skin->DeformVersion(), version + 1);

  skin->mesh->positions[1] = {1, 5, 0};
  skin->mesh->MarkChanged();
  ExpectVec3Near({1, 5.8f, 0}, skin->BlendedPositions()[1], "position after the mesh changed", 1);
  EXPECT_EQ(skin->DeformVersion(), version + 2);

  skin->mesh = TwoShapeMesh();
  ExpectVec3Near({1, 0.8f, 0}, skin->BlendedPositions()[1], "position with another mesh", 1);
  EXPECT_EQ(skin->DeformVersion(), version + 3);
}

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

TEST_F(SkinnedMeshTest, NormalsThatCancelOutKeepTheBaseNormal) {
  skin->mesh->AddBlendShape("Flatten", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}});
  skin->SetBlendShapeWeight("Flatten", 100.0f);
  ExpectVec3Near({0, 0, -1}, skin->BlendedNormals()[0], "normal", 0);
}

}  // namespace
}  // namespace engine
