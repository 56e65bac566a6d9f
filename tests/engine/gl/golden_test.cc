// Golden images: small fixture scenes drawn offscreen and compared with the committed pictures under
// tests/fixtures/gl/golden (scripts/remake_goldens makes them afresh on purpose). Each picture must also show
// something: a backend that draws nothing fails even against a blank golden.
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/gl/gl_test_support.h"

namespace engine::gl_test {
namespace {

class GoldenTest : public GlTest {};

TEST_F(GoldenTest, LitAndUnlitMeshes) {
  SceneRun run("lit_mesh.json");
  run.Frames(1);
  Texture screen = run.Screen();
  EXPECT_TRUE(NotBlank(screen));
  EXPECT_TRUE(MatchesGolden(screen, "lit_mesh"));
}

// A dress whose "Short" shape lifts the hem and pulls the waist in: the same mesh at weight 0 and 100.
TEST_F(GoldenTest, BlendShapedMeshAtTwoWeights) {
  SceneRun run("blend_shapes.json");
  auto* dress = run.Find("Dress")->GetComponent<SkinnedMeshRenderer>();
  Mesh& mesh = *dress->mesh;
  std::vector<glm::vec3> deltas(mesh.VertexCount());
  for (size_t i = 0; i < deltas.size(); ++i) {
    glm::vec3 p = mesh.positions[i];
    // Below the middle, rise towards it; above, narrow.
    deltas[i] = p.y < 0.0f ? glm::vec3(0.0f, -p.y * 0.6f, 0.0f) : glm::vec3(-p.x * 0.35f, 0.0f, -p.z * 0.35f);
  }
  mesh.AddBlendShape("Short", deltas);

  run.Frames(1);
  Texture full = run.Screen();
  dress->SetBlendShapeWeight("Short", 100.0f);
  run.Frames(1);
  Texture cut = run.Screen();

  EXPECT_TRUE(NotBlank(full));
  EXPECT_TRUE(NotBlank(cut));
  EXPECT_TRUE(MatchesGolden(full, "blend_shape_0"));
  EXPECT_TRUE(MatchesGolden(cut, "blend_shape_100"));
  // The lower middle of the screen is dress at weight 0 and background at 100.
  glm::ivec4 background(0xfb, 0xf3, 0xe6, 255);
  EXPECT_NE(PixelAt(full, kGoldenSize.x / 2, kGoldenSize.y / 3), background);
  EXPECT_EQ(PixelAt(cut, kGoldenSize.x / 2, kGoldenSize.y / 3), background);
}

TEST_F(GoldenTest, PolylinesFaceTheCamera) {
  SceneRun run("polyline.json");
  run.Frames(1);
  Texture screen = run.Screen();
  EXPECT_TRUE(NotBlank(screen));
  EXPECT_TRUE(MatchesGolden(screen, "polyline"));
}

TEST_F(GoldenTest, UiWithALabelledButtonAndAHalfFilledImage) {
  SceneRun run("ui.json");
  run.Frames(1);
  Texture screen = run.Screen();
  EXPECT_TRUE(NotBlank(screen));
  EXPECT_TRUE(MatchesGolden(screen, "ui"));
}

TEST_F(GoldenTest, RenderTargetCameraFeedsTheGarmentMaterial) {
  SceneRun run("render_target.json");
  run.Frames(1);
  Texture screen = run.Screen();
  EXPECT_TRUE(NotBlank(screen));
  EXPECT_TRUE(MatchesGolden(screen, "render_target"));
}

TEST_F(GoldenTest, ParticleBurst) {
  Random::Global().Seed(7);
  SceneRun run("particles.json");
  run.Frames(20);
  Texture screen = run.Screen();
  EXPECT_TRUE(NotBlank(screen));
  EXPECT_TRUE(MatchesGolden(screen, "particles"));
}

}  // namespace
}  // namespace engine::gl_test
