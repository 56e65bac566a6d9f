// Kept pictures (gl_backend.h): a camera that draws only what changed into the picture it kept gives the
// very pixels of one that draws its whole picture. A scene of growing tufts (an instanced renderer of boxes
// that cross each other in depth), with or without a backdrop and a transparent pane, is played through copies
// added a few at a time, a backdrop recoloured, the copies cleared and a copy blitted over the target; after
// every frame its picture is compared, byte for byte, with that of a new world built in the same state and
// drawn once, whole, on a single-sampled and on a multisampled screen.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "tests/engine/gl/gl_test_support.h"

namespace engine::gl_test {
namespace {

constexpr glm::ivec2 kSize{64, 64};

// Copy i of the tufts: a small box turned and placed so that neighbours cut into each other.
glm::mat4 TuftPose(int i) {
  const float x = static_cast<float>((i * 37) % 23) * 0.08f - 0.9f;
  const float y = static_cast<float>((i * 17) % 19) * 0.09f - 0.8f;
  const float z = 5.0f + static_cast<float>((i * 7) % 5) * 0.05f;
  return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)) *
         glm::mat4_cast(
             Euler(glm::vec3(static_cast<float>(i * 29 % 90), static_cast<float>(i * 53 % 90), 0.0f)));
}

Color TuftColor(int i) {
  return {static_cast<float>(i * 67 % 256) / 255.0f, static_cast<float>(i * 131 % 256) / 255.0f,
          static_cast<float>(i * 199 % 256) / 255.0f, 1.0f};
}

// What the scene holds at a moment of the play.
struct State {
  bool backdrop = false;  // an opaque quad behind the tufts and a transparent pane in front
  int first = 0;          // the tufts are copies first .. last - 1 (a clear starts them afresh)
  int last = 0;
  Color backdropColor = Color(0.2f, 0.4f, 0.9f, 1.0f);
};

// A world with the scene: a main camera on the screen and a second camera into a render target, both
// looking along +z at it.
struct Scene {
  World world;
  std::shared_ptr<RenderTarget> target = std::make_shared<RenderTarget>(kSize.x, kSize.y, 24);
  InstancedMeshRenderer* tufts = nullptr;
  MeshRenderer* backdrop = nullptr;
  int added = 0;

  explicit Scene(const State& state) {
    world.SetScreenSize(kSize);
    auto* main = world.CreateNode("Camera")->AddComponent<Camera>();
    main->isMain = true;
    main->backgroundColor = Color(0, 0, 0, 1);
    Node* print = world.CreateNode("PrintCam");
    auto* printCam = print->AddComponent<Camera>();
    printCam->targetTexture = target;
    printCam->backgroundColor = Color(0, 0, 0, 0);
    auto box = std::make_unique<BoxRecipe>();
    box->size = glm::vec3(0.3f, 0.06f, 0.3f);
    auto yarn = std::make_shared<Material>();
    yarn->shader = "Standard";
    tufts = world.CreateNode("Tufts")->AddComponent<InstancedMeshRenderer>();
    tufts->mesh = BuiltMesh(std::move(box));
    tufts->sharedMaterial = yarn;
    if (state.backdrop) {
      auto quad = std::make_unique<QuadRecipe>();
      quad->size = glm::vec2(1.6f);
      std::shared_ptr<Mesh> square = BuiltMesh(std::move(quad));
      Node* back = world.CreateNode("Backdrop");
      back->SetLocalPosition({0.1f, 0.0f, 5.2f});
      backdrop = back->AddComponent<MeshRenderer>();
      backdrop->mesh = square;
      backdrop->sharedMaterial = std::make_shared<Material>();
      backdrop->sharedMaterial->shader = "Unlit";
      Node* pane = world.CreateNode("Pane");
      pane->SetLocalPosition({-0.3f, 0.2f, 4.5f});
      auto* glass = pane->AddComponent<MeshRenderer>();
      glass->mesh = square;
      glass->sharedMaterial = std::make_shared<Material>();
      glass->sharedMaterial->shader = "Transparent";
      glass->sharedMaterial->SetMainColor(Color(1.0f, 1.0f, 1.0f, 0.4f));
    }
    MoveTo(state);
  }
  // Brings the scene to `state` from the state before it (only growing, a clear, or a recolour).
  void MoveTo(const State& state) {
    if (backdrop) backdrop->sharedMaterial->SetMainColor(state.backdropColor);
    if (state.first != added - static_cast<int>(tufts->Count()) || state.last < added) {
      tufts->Clear();
      added = state.first;
    }
    for (; added < state.last; ++added) tufts->Add(TuftPose(added), TuftColor(added));
  }
  std::vector<uint8_t> Pixels(gl::GlBackend& backend, bool screen) {
    Texture picture(kSize.x, kSize.y);
    if (screen) {
      picture = backend.ReadScreen();
    } else {
      backend.ReadPixels(target.get(), {0, 0, kSize.x, kSize.y}, picture, 0, 0);
    }
    std::span<const uint8_t> bytes = picture.Bytes();
    return {bytes.begin(), bytes.end()};
  }
};

struct Step {
  const char* what;
  std::function<void(State&)> change;
  bool blitOverTarget = false;
};

class KeptPictureTest : public GlTest {
 protected:
  void TearDown() override {
    if (SharedBackend()) {
      Backend().SetScreenSamples(4);
      Backend().SetKeepPictures(true);
    }
    GlTest::TearDown();
  }

  // Plays the steps in one world; after each, its pictures against a new world's in that state. Returns the
  // frames in which the screen's camera kept its picture too (both cameras kept).
  int Play(bool backdrop) {
    const Step steps[] = {
        {"nothing yet", [](State&) {}},
        {"one tuft", [](State& s) { s.last = 1; }},
        {"nothing new", [](State&) {}},
        {"five more", [](State& s) { s.last += 5; }},
        {"forty more", [](State& s) { s.last += 40; }},
        {"nothing new again", [](State&) {}},
        {"the backdrop recoloured", [](State& s) { s.backdropColor = Color(0.9f, 0.3f, 0.1f, 1.0f); }},
        {"one more", [](State& s) { s.last += 1; }},
        {"a copy blitted over the target", [](State&) {}, true},
        {"a hundred more", [](State& s) { s.last += 100; }},
        {"cleared and three afresh",
         [](State& s) {
           s.first = s.last = 300;
           s.last += 3;
         }},
        {"two more", [](State& s) { s.last += 2; }},
    };
    State state;
    state.backdrop = backdrop;
    Scene played(state);
    Backend().Attach(played.world);
    int kept = 0;
    int bothKept = 0;
    auto stamp = std::make_shared<Texture>(kSize.x, kSize.y);
    stamp->Fill(Color(0, 1, 0, 1));
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change(state);
      played.MoveTo(state);
      if (step.blitOverTarget) RenderTarget::Blit(*stamp, *played.target);
      played.world.Frame(1.0f / 60.0f);
      kept += Backend().LastFrameStats().keptCameras;
      if (Backend().LastFrameStats().keptCameras == 2) ++bothKept;
      const std::vector<uint8_t> target = played.Pixels(Backend(), false);
      const std::vector<uint8_t> screen = played.Pixels(Backend(), true);
      Backend().Detach(played.world);

      Scene whole(state);
      Backend().Attach(whole.world);
      Backend().SetKeepPictures(false);
      whole.world.Frame(1.0f / 60.0f);
      Backend().SetKeepPictures(true);
      EXPECT_TRUE(target == whole.Pixels(Backend(), false)) << "the target's picture";
      EXPECT_TRUE(screen == whole.Pixels(Backend(), true)) << "the screen's picture";
      Backend().Detach(whole.world);
      Backend().Attach(played.world);
    }
    Backend().Detach(played.world);
    // The kept pictures were used: the target on every frame but the changed ones, the screen where it grew.
    EXPECT_GT(kept, 8);
    return bothKept;
  }
};

TEST_F(KeptPictureTest, TuftsAloneGiveTheWholePicturesPixels) {
  Backend().SetScreenSamples(0);
  EXPECT_GT(Play(false), 5);
}

TEST_F(KeptPictureTest, TuftsBeforeABackdropAndAPaneGiveTheWholePicturesPixels) {
  Backend().SetScreenSamples(0);
  EXPECT_GT(Play(true), 5);
}

// A multisampled screen keeps its tufts sample for sample where the device copies images (GLES 3.2, as Mesa's);
// elsewhere it draws whole. Its render target keeps either way.
TEST_F(KeptPictureTest, AMultisampledScreenKeepsWhereTheDeviceCopiesSamples) {
  Backend().SetScreenSamples(4);
  for (bool backdrop : {false, true}) {
    SCOPED_TRACE(backdrop ? "before a backdrop and a pane" : "tufts alone");
    const int bothKept = Play(backdrop);
    ASSERT_GT(Backend().ScreenSamples(), 0);
    if (Backend().KeepsMultisampledPictures()) {
      EXPECT_GT(bothKept, 5);
    } else {
      EXPECT_EQ(bothKept, 0);
    }
  }
}

}  // namespace
}  // namespace engine::gl_test
