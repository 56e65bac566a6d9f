// What the GL backend does with the rendering data beyond how it looks: one instanced draw per run of a mesh
// and material, nothing drawn (or paid for) for what is hidden, blended vertices uploaded only when a weight
// changes, transparent things blended back to front, material properties reaching the shaders by name, render
// targets shown by materials, the eased camera switch, and GPU copies freed with their textures.
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_uniforms.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/render_overlay.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/gl/gl_test_support.h"

namespace engine::gl_test {
namespace {

constexpr glm::ivec2 kSize{64, 64};

std::shared_ptr<Mesh> Quad(float size = 1.0f) {
  auto recipe = std::make_unique<QuadRecipe>();
  recipe->size = glm::vec2(size);
  return BuiltMesh(std::move(recipe));
}

std::shared_ptr<Material> Unlit(Color color) {
  auto material = std::make_shared<Material>();
  material->shader = "Unlit";
  material->SetMainColor(color);
  return material;
}

// A world drawn by the GL backend: a main camera at the origin looking along +z at a 64 × 64 screen.
class BackendTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    world_.SetScreenSize(kSize);
    cameraNode_ = world_.CreateNode("Camera");
    camera_ = cameraNode_->AddComponent<Camera>();
    camera_->isMain = true;
    camera_->backgroundColor = Color(0, 0, 0, 1);
    Backend().Attach(world_);
  }
  void TearDown() override {
    if (SharedBackend()) Backend().Detach(world_);
    GlTest::TearDown();
  }

  MeshRenderer* AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, glm::vec3 position) {
    Node* node = world_.CreateNode(name);
    node->SetLocalPosition(position);
    auto* renderer = node->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterial = std::move(material);
    return renderer;
  }

  const gl::GlFrameStats& Frame(float dt = 1.0f / 60.0f) {
    world_.Frame(dt);
    return Backend().LastFrameStats();
  }
  glm::ivec4 Centre() { return PixelAt(Backend().ReadScreen(), kSize.x / 2, kSize.y / 2); }

  World world_;
  Node* cameraNode_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(BackendTest, CopiesOfOneMeshAndMaterialAreOneInstancedDraw) {
  std::shared_ptr<Mesh> tuft = Quad(0.1f);
  std::shared_ptr<Material> wool = Unlit(Color(1, 0, 0, 1));
  for (int i = 0; i < 300; ++i) {
    int column = i % 20;
    int row = i / 20;
    AddMesh("Tuft", tuft, wool,
            {static_cast<float>(column) * 0.1f - 1.0f, static_cast<float>(row) * 0.1f - 0.7f, 5});
  }
  // One copy with a look of its own breaks out of the batch.
  MeshRenderer* flashing = AddMesh("Flashing", tuft, wool, {0, 0, 4});
  flashing->OwnMaterial().SetFloat("_Flash", 1.0f);

  const gl::GlFrameStats& instanced = Frame();
  EXPECT_EQ(instanced.drawCalls, 2);
  EXPECT_EQ(instanced.instances, 301);
  EXPECT_EQ(instanced.triangles, 301 * 2) << "every copy's two triangles";

  Backend().SetInstancing(false);
  const gl::GlFrameStats& single = Frame();
  EXPECT_EQ(single.drawCalls, 301);
  EXPECT_EQ(single.instances, 301);
}

// An instanced renderer's copies are one draw from a buffer of its own: each copy goes to the GPU once, as it
// is added, and is drawn in its own colour. The screen is drawn whole every frame here (a kept picture would
// draw only the new copies: kept_picture_test.cc).
TEST_F(BackendTest, AnInstancedRendererDrawsEveryCopyInOneCallAndUploadsOnlyTheNewOnes) {
  Backend().SetKeepPictures(false);
  Node* node = world_.CreateNode("Tufts");
  auto* tufts = node->AddComponent<InstancedMeshRenderer>();
  tufts->mesh = Quad(0.5f);
  tufts->sharedMaterial = Unlit(Color(1, 1, 1, 1));
  // Off to the side, and a green one in the middle of the picture.
  for (int i = 0; i < 999; ++i) {
    tufts->Add(glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f + 0.002f * static_cast<float>(i), 0.6f, 5.0f)),
               Color(1, 0, 0, 1));
  }
  tufts->Add(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 5.0f)), Color(0, 1, 0, 1));
  const uint64_t before = Backend().InstanceUploads();
  const gl::GlFrameStats& first = Frame();
  EXPECT_EQ(first.drawCalls, 1);
  EXPECT_EQ(first.instances, 1000);
  EXPECT_EQ(first.triangles, 2000);
  EXPECT_EQ(Backend().InstanceUploads() - before, 1000u);
  glm::ivec4 centre = Centre();
  EXPECT_LT(centre.r, 30);
  EXPECT_GT(centre.g, 220);

  // The node's pose does not move the copies; ten more are ten more uploads, and still one draw.
  node->SetPosition({5.0f, 0.0f, 0.0f});
  for (int i = 0; i < 10; ++i)
    tufts->Add(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.6f, 5.0f)), Color(0, 0, 1, 1));
  const gl::GlFrameStats& second = Frame();
  EXPECT_EQ(second.drawCalls, 1);
  EXPECT_EQ(second.instances, 1010);
  EXPECT_EQ(Backend().InstanceUploads() - before, 1010u);
  EXPECT_GT(Centre().g, 220);
  Frame();
  EXPECT_EQ(Backend().InstanceUploads() - before, 1010u) << "nothing new, nothing sent";

  tufts->Clear();
  EXPECT_EQ(Frame().drawCalls, 0);
}

// A stretched copy is a draw too, counted in the frame whose ticks or tasks made it (before its render).
TEST_F(BackendTest, CopiesOntoRenderTargetsAreCountedInTheFrameThatMadeThem) {
  AddMesh("Shown", Quad(), Unlit(Color(1, 0, 0, 1)), {0, 0, 5});
  EXPECT_EQ(Frame().copies, 0);
  const int drawn = Backend().LastFrameStats().drawCalls;

  Texture source(4, 4);
  RenderTarget target(8, 8);
  RenderTarget::Blit(source, target);  // between frames, as a tick of the next frame would
  RenderTarget::Blit(source, target);
  const gl::GlFrameStats& stats = Frame();
  EXPECT_EQ(stats.copies, 2);
  EXPECT_EQ(stats.drawCalls, drawn + 2);
  EXPECT_EQ(Backend().LastFrameDrawCalls(), drawn + 2);
  EXPECT_EQ(Frame().copies, 0) << "each frame starts afresh";
}

TEST_F(BackendTest, HiddenThingsAreNeitherDrawnNorCounted) {
  std::shared_ptr<Mesh> quad = Quad();
  std::shared_ptr<Material> red = Unlit(Color(1, 0, 0, 1));
  AddMesh("Shown", quad, red, {0, 0, 5});
  AddMesh("Inactive", quad, red, {0, 0, 5})->GetNode()->SetActive(false);
  AddMesh("Disabled", quad, red, {0, 0, 5})->SetEnabled(false);
  AddMesh("OtherLayer", quad, red, {0, 0, 5})->GetNode()->SetLayer(5);
  AddMesh("Behind", quad, red, {0, 0, -5});
  AddMesh("FarLeft", quad, red, {-40, 0, 5});
  camera_->cullingMask = ~(1 << 5);

  const gl::GlFrameStats& stats = Frame();
  EXPECT_EQ(stats.instances, 1);
  EXPECT_EQ(stats.culled, 2) << "the two outside the view";
  EXPECT_EQ(Centre(), glm::ivec4(255, 0, 0, 255));
}

TEST_F(BackendTest, BlendedVerticesAreUploadedOnlyWhenAWeightChanges) {
  Node* node = world_.CreateNode("Dress");
  node->SetLocalPosition({0, 0, 3});
  auto* dress = node->AddComponent<SkinnedMeshRenderer>();
  dress->mesh = Quad(0.5f);
  dress->sharedMaterial = Unlit(Color(0, 1, 0, 1));
  // "Grow" doubles the quad: at full weight it covers the centre... which it already does; "Away" moves it
  // off to the right, out of the centre.
  std::vector<glm::vec3> away(dress->mesh->VertexCount(), glm::vec3(2.0f, 0.0f, 0.0f));
  dress->mesh->AddBlendShape("Away", away);

  Frame();
  uint64_t uploads = Backend().MeshUploads();
  EXPECT_EQ(Centre(), glm::ivec4(0, 255, 0, 255));
  Frame();
  dress->SetBlendShapeWeight("Away", 0.0f);  // no change
  Frame();
  EXPECT_EQ(Backend().MeshUploads(), uploads) << "nothing changed, nothing uploaded";

  dress->SetBlendShapeWeight("Away", 100.0f);
  Frame();
  EXPECT_EQ(Backend().MeshUploads(), uploads + 1);
  EXPECT_EQ(Centre(), glm::ivec4(0, 0, 0, 255)) << "the blended quad moved away";
}

TEST_F(BackendTest, PolylinesAreRebuiltOnlyWhenTheirPointsChange) {
  Node* node = world_.CreateNode("Guide");
  node->SetLocalPosition({0, 0, 4});
  auto* line = node->AddComponent<PolylineRenderer>();
  line->width = 0.3f;
  line->color = Color(0, 0, 1, 1);
  std::vector<glm::vec3> across = {{-1, 0, 0}, {1, 0, 0}};
  line->SetPositions(across);

  Frame();
  EXPECT_EQ(Centre(), glm::ivec4(0, 0, 255, 255));
  uint64_t uploads = Backend().MeshUploads();
  node->SetLocalPosition({0, 0, 4.5f});  // moving the node moves the line without a rebuild
  Frame();
  EXPECT_EQ(Backend().MeshUploads(), uploads);

  std::vector<glm::vec3> high = {{-1, 1, 0}, {1, 1, 0}};
  line->SetPositions(high);
  Frame();
  EXPECT_EQ(Backend().MeshUploads(), uploads + 1);
  EXPECT_EQ(Centre(), glm::ivec4(0, 0, 0, 255));
}

TEST_F(BackendTest, TransparentThingsBlendFarToNearWhateverTheirOrder) {
  std::shared_ptr<Mesh> quad = Quad(2.0f);
  // Made near one first, so drawing in creation order would blend the far one over it.
  AddMesh("Near", quad, Unlit(Color(1, 0, 0, 0.5f)), {0, 0, 3});
  AddMesh("Far", quad, Unlit(Color(0, 0, 1, 0.5f)), {0, 0, 6});
  Frame();
  // Far over black: (0, 0, 0.5); near over that: (0.5, 0, 0.25).
  glm::ivec4 centre = Centre();
  EXPECT_NEAR(centre.r, 128, 2);
  EXPECT_NEAR(centre.b, 64, 2);
}

TEST_F(BackendTest, MaterialPropertiesReachTheShaderByName) {
  auto checker = std::make_shared<Texture>(2, 1, TextureFormat::RGBA32, false);
  checker->filterMode = FilterMode::Point;
  checker->SetPixel(0, 0, Color(1, 0, 0, 1));
  checker->SetPixel(1, 0, Color(0, 1, 0, 1));
  checker->Apply();
  auto material = std::make_shared<Material>();
  material->shader = "Unlit";
  material->SetMainTexture(checker);
  MeshRenderer* renderer = AddMesh("Board", Quad(4.0f), material, {0, 0, 2});
  // The screen's centre sees the middle of the quad: texture u = 0.5, the edge of the two texels; just right
  // of it is green, and offsetting the texture by half a width brings red there.
  auto rightOfCentre = [&] { return PixelAt(Backend().ReadScreen(), kSize.x / 2 + 4, kSize.y / 2); };
  Frame();
  EXPECT_EQ(rightOfCentre(), glm::ivec4(0, 255, 0, 255));

  renderer->OwnMaterial().mainTextureOffset = {0.5f, 0.0f};
  Frame();
  EXPECT_EQ(rightOfCentre(), glm::ivec4(255, 0, 0, 255)) << "_MainTex_ST from mainTextureOffset";

  renderer->OwnMaterial().SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
  Frame();
  EXPECT_NEAR(rightOfCentre().r, 128, 1) << "_Color";

  renderer->OwnMaterial().SetFloat("_Flash", 1.0f);
  Frame();
  EXPECT_EQ(rightOfCentre(), glm::ivec4(255, 255, 255, 255)) << "_Flash";
}

// The back-face mark, which the camera moves' check of the pictures sets on the sets: a surface's back in
// flat magenta, its front as ever, in the lit shaders and the unlit one alike.
TEST_F(BackendTest, TheBackFaceMarkPaintsOnlyASurfacesBack) {
  constexpr glm::ivec4 kMagenta{255, 0, 255, 255};
  for (const char* shader : {"Unlit", "Lit", "Garment"}) {
    SCOPED_TRACE(shader);
    auto material = std::make_shared<Material>();
    material->shader = shader;
    material->SetMainColor(Color(0.2f, 0.6f, 0.2f, 1));
    MeshRenderer* renderer = AddMesh(shader, Quad(4.0f), material, {0, 0, 2});
    Frame();
    const glm::ivec4 front = Centre();
    EXPECT_NE(front, kMagenta) << "unmarked";
    renderer->OwnMaterial().SetFloat(gl::property::kBackFaceMark, 1.0f);
    Frame();
    EXPECT_EQ(Centre(), front) << "the front, marked";
    renderer->GetNode()->SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    Frame();
    EXPECT_EQ(Centre(), kMagenta) << "the back, marked";
    renderer->OwnMaterial().SetFloat(gl::property::kBackFaceMark, 0.0f);
    Frame();
    EXPECT_NE(Centre(), kMagenta) << "the back, unmarked";
    renderer->GetNode()->SetActive(false);
  }
}

TEST_F(BackendTest, ARenderTargetCameraDrawsFirstAndMaterialsShowItsPicture) {
  auto print = std::make_shared<RenderTarget>(16, 16);
  Node* printNode = world_.CreateNode("PrintCam");
  printNode->SetLocalPosition({100, 0, 0});
  auto* printCam = printNode->AddComponent<Camera>();
  printCam->targetTexture = print;
  printCam->backgroundColor = Color(1, 1, 0, 1);

  auto material = std::make_shared<Material>();
  material->shader = "Unlit";
  material->SetMainTexture(print);
  AddMesh("Screen", Quad(4.0f), material, {0, 0, 2});
  Frame();
  EXPECT_EQ(Centre(), glm::ivec4(255, 255, 0, 255)) << "this frame's picture, not last frame's";
}

TEST_F(BackendTest, ACameraSwitchEasesThePictureOverHalfASecond) {
  std::shared_ptr<Mesh> quad = Quad(1.0f);
  AddMesh("Red", quad, Unlit(Color(1, 0, 0, 1)), {0, 0, 3});
  AddMesh("Blue", quad, Unlit(Color(0, 0, 1, 1)), {20, 0, 3});
  Node* otherNode = world_.CreateNode("Other");
  otherNode->SetLocalPosition({20, 0, 0});
  auto* other = otherNode->AddComponent<Camera>();
  other->backgroundColor = Color(0, 0, 0, 1);

  Frame(0.1f);
  EXPECT_EQ(Centre(), glm::ivec4(255, 0, 0, 255));
  camera_->isMain = false;
  other->isMain = true;
  ASSERT_EQ(Camera::Main(world_), other) << "the game sees the new camera at once";
  Frame(0.1f);
  EXPECT_EQ(Centre(), glm::ivec4(255, 0, 0, 255)) << "the picture starts where it was";
  Frame(0.2f);
  EXPECT_EQ(Centre(), glm::ivec4(0, 0, 0, 255)) << "half way, between the two";
  Frame(0.15f);
  Frame(0.15f);
  EXPECT_EQ(Centre(), glm::ivec4(0, 0, 255, 255)) << "after half a second, the new camera's picture";
}

TEST_F(BackendTest, GpuCopiesGoWithTheirTextures) {
  Frame();
  size_t before = Backend().Textures().Count();
  {
    auto material = std::make_shared<Material>();
    material->shader = "Unlit";
    material->SetMainTexture(std::make_shared<Texture>(4, 4));
    MeshRenderer* renderer = AddMesh("Temporary", Quad(), material, {0, 0, 2});
    Frame();
    EXPECT_EQ(Backend().Textures().Count(), before + 1);
    world_.Destroy(renderer->GetNode());
  }
  Frame();  // the node goes at the end of this frame, with the last hold on the material and its texture
  Frame();
  EXPECT_EQ(Backend().Textures().Count(), before);
}

TEST_F(BackendTest, TheScreenIsMultisampledWhereTheDeviceCan) {
  Frame();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  EXPECT_EQ(Backend().ScreenSamples(), most >= 4 ? 4 : (most >= 2 ? most : 0));
}

// Paints a square of the screen, pixel for pixel, after the cameras (as the UI does).
class SquareOverlay final : public RenderOverlay {
 public:
  void DrawOverlay(World&, RenderBackend& backend) override {
    if (!static_cast<gl::GlBackend&>(backend).BindScreen()) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(kSquare.x, kSquare.y, kSquare.z, kSquare.w);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  static constexpr glm::ivec4 kSquare{5, 5, 7, 7};  // x, y, width, height
};

TEST_F(BackendTest, AWorldScaleDrawsTheWorldSmallerAndTheOverlaysAtTheScreensSize) {
  // A white quad over the right half of the view: a hard edge down the middle.
  AddMesh("Half", Quad(2.0f), Unlit(Color(1, 1, 1, 1)), {1.0f, 0.0f, 1.0f});
  SquareOverlay overlay;
  RenderSystem::Of(world_).AddOverlay(&overlay);
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int samples = most >= 4 ? 4 : (most >= 2 ? most : 0);
  struct Case {
    float scale;
    glm::ivec2 worldSize;
    bool softEdge;  // the stretched picture blends the edge over several screen pixels
  };
  for (Case c : {Case{1.0f, kSize, false}, Case{0.25f, {16, 16}, true}, Case{0.5f, {32, 32}, true},
                 Case{0.01f, {6, 6}, true}, Case{2.0f, kSize, false}}) {
    SCOPED_TRACE(c.scale);
    Backend().SetWorldScale(c.scale);
    Frame();
    EXPECT_EQ(Backend().WorldSize(), c.worldSize);
    // The screen keeps its size; the world's picture has the multisampling, the screen it is stretched
    // over none of its own.
    EXPECT_EQ(Backend().ScreenSize(), kSize);
    EXPECT_EQ(Backend().WorldSamples(), samples);
    EXPECT_EQ(Backend().ScreenSamples(), c.worldSize == kSize ? samples : 0);
    Texture screen = Backend().ReadScreen();
    const int row = kSize.y * 3 / 4;
    EXPECT_EQ(PixelAt(screen, 2, row), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(PixelAt(screen, kSize.x - 3, row), glm::ivec4(255, 255, 255, 255));
    int between = 0;  // pixels across the row neither black nor white
    for (int x = 0; x < kSize.x; ++x) {
      glm::ivec4 pixel = PixelAt(screen, x, row);
      between += pixel.r > 8 && pixel.r < 247 ? 1 : 0;
    }
    if (c.softEdge) {
      EXPECT_GE(between, 2);
    } else {
      EXPECT_LE(between, 1);
    }
    // The overlay's square is exact, at the screen's own pixels, on top of the stretched world.
    const glm::ivec4 q = SquareOverlay::kSquare;
    EXPECT_EQ(PixelAt(screen, q.x, q.y), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(screen, q.x + q.z - 1, q.y + q.w - 1), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(screen, q.x - 1, q.y), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(PixelAt(screen, q.x + q.z, q.y + q.w), glm::ivec4(0, 0, 0, 255));
  }
  Backend().SetWorldScale(1.0f);
  RenderSystem::Of(world_).RemoveOverlay(&overlay);
}

TEST(SoftwareDevice, IsToldByTheDriversName) {
  struct Case {
    const char* name;
    bool software;
  };
  for (Case c :
       {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
        Case{"Google SwiftShader", true}, Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))", true},
        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"Mali-G78", false}, Case{"", false}}) {
    EXPECT_EQ(gl::GlBackend::IsSoftwareDevice(c.name), c.software) << c.name;
  }
}

}  // namespace
}  // namespace engine::gl_test
