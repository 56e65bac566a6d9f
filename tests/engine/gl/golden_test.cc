// Golden images: small fixture scenes drawn offscreen and compared with the committed pictures under
// tests/fixtures/gl/golden (scripts/remake_goldens makes them afresh on purpose). Each picture must also show
// something: a backend that draws nothing fails even against a blank golden.
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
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

// The mesh's secondary uvs say where the print lies and how much of it shows: none where they say none, and
// none beyond the print's square, whatever the picture's edge holds; without them the print follows the uvs.
TEST_F(GoldenTest, SecondaryUvsPlaceThePrintAndKeepItOff) {
  SceneRun run("render_target.json");
  Mesh& garment = *run.Find("Garment")->GetComponent<MeshRenderer>()->mesh;
  run.Frames(1);
  Texture printed = run.Screen();
  auto draw = [&](float cover, glm::vec2 shift) {
    garment.secondaryUvs.clear();
    for (glm::vec2 uv : garment.uvs) garment.secondaryUvs.push_back(glm::vec3(uv + shift, cover));
    garment.MarkChanged();
    run.Frames(1);
    return run.Screen();
  };
  Texture same = draw(1.0f, glm::vec2(0.0f));
  Texture none = draw(0.0f, glm::vec2(0.0f));
  Texture beyond = draw(1.0f, glm::vec2(1.5f, 0.0f));
  run.Find("Garment")->GetComponent<MeshRenderer>()->OwnMaterial().SetFloat("_HasSecondary", 0.0f);
  Texture plain = draw(1.0f, glm::vec2(0.0f));
  // The red patch lies on the upper left of the garment, the yellow on its lower right.
  for (glm::ivec2 at : {glm::ivec2(kGoldenSize.x * 2 / 5, kGoldenSize.y * 3 / 5),
                        glm::ivec2(kGoldenSize.x * 3 / 5, kGoldenSize.y * 2 / 5)}) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
    EXPECT_NE(PixelAt(printed, at.x, at.y), PixelAt(plain, at.x, at.y)) << "the print shows there";
    EXPECT_EQ(PixelAt(same, at.x, at.y), PixelAt(printed, at.x, at.y));
    EXPECT_EQ(PixelAt(none, at.x, at.y), PixelAt(plain, at.x, at.y));
    EXPECT_EQ(PixelAt(beyond, at.x, at.y), PixelAt(plain, at.x, at.y));
  }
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
