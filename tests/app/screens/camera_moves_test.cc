// No camera move shows a seam of the set. The bot plays every level at 60 frames a second on a tall phone
// (9:21: the cameras keep the width a phone held upright has, so a taller screen sees all it sees and more
// above and below); every other frame in which the main camera moves, or eases into another (the half
// second after a switch), is drawn, the world alone and small, with the screen cameras' background and the
// back of every surface of the sets (the studio, the quilt's table, the tufting table and frame) in one flag
// colour. A frame fails when more than a sliver of it is that
// colour (the camera sees past the edge of the set, or through or under it), or when it is nearly empty (next
// to nothing but plain colour: no model, no board, no frame). A failed frame is written beside the test
// binary as camera_move_*.png.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/core/component_list.h"
#include "engine/platform/png_file.h"
#include "engine/render/camera.h"
#include "engine/render/gl/camera_blend.h"
#include "engine/render/gl/gl_uniforms.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/app/autoplay/game_scene_world.h"
#include "tests/engine/gl/gl_test_support.h"

namespace app {
namespace {

using engine::Camera;
using engine::Color;
using engine::Texture;

constexpr Color kFlag{1.0f, 0.0f, 1.0f, 1.0f};
// The share of a frame that may be the flag colour: a few pixels where antialiased edges meet.
constexpr float kMostFlagged = 0.002f;
// The share of a frame's pixels that must differ plainly from their neighbours: the outlines and shading
// of the model, the board or the frame. A frame of nothing but the backdrop's smooth gradient has none.
constexpr float kFewestEdges = 0.01f;
// Frames after a switch of the main camera that still ease from the last picture (and a few to spare).
const int kEaseFrames = static_cast<int>(engine::gl::CameraBlend::kSeconds * 60.0) + 6;
constexpr int kFrameBudget = testing::kLevelCount * 60 * 120;  // two minutes a level

struct Picture {
  float flagged = 0.0f;
  float edges = 0.0f;
};

Picture Measure(const Texture& image) {
  const int width = image.Width(), height = image.Height();
  int flagged = 0, edges = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const glm::ivec4 p = engine::testing::PixelAt(image, x, y);
      if (p.r > 240 && p.g < 16 && p.b > 240) ++flagged;
      if (x + 1 < width && y + 1 < height) {
        const glm::ivec4 right = engine::testing::PixelAt(image, x + 1, y);
        const glm::ivec4 up = engine::testing::PixelAt(image, x, y + 1);
        const auto step = [&](glm::ivec4 q) {
          return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        };
        if (std::max(step(right), step(up)) > 24) ++edges;
      }
    }
  }
  const auto share = [&](int count) {
    return static_cast<float>(count) / static_cast<float>(width * height);
  };
  return {share(flagged), share(edges)};
}

// The sets of the scene now loaded: what the cameras look at and must never see past, through or under.
bool InASet(const engine::Node& node) {
  const engine::Node* root = &node;
  while (root->Parent()) root = root->Parent();
  const std::string& name = root->Name();
  return name == "Studio" || name == "TuftingTools" || name.rfind("Quilt", 0) == 0;
}

// The screen cameras clear to the flag colour, and the sets draw their backs in it.
void FlagTheSeams(engine::World& world) {
  for (Camera* camera : Camera::All(world)) {
    if (!camera->targetTexture) camera->backgroundColor = kFlag;
  }
  for (engine::MeshRenderer* renderer : engine::ComponentList<engine::MeshRenderer>::Of(world)) {
    if (InASet(*renderer->GetNode()))
      renderer->OwnMaterial().SetFloat(engine::gl::property::kBackFaceMark, 1.0f);
  }
}

// The world's cameras drawn on the GPU as the render phase draws them, without the UI over them. The frames
// between are drawn by the null backend, which costs next to nothing: only the frames looked at are drawn.
Texture DrawWorld(engine::World& world, engine::gl::GlBackend& backend) {
  engine::RenderBackend::Install(&backend);
  backend.BeginFrame(world);
  for (const Camera* camera : engine::RenderSystem::DrawingOrder(world)) backend.RenderCamera(world, *camera);
  backend.EndFrame(world);
  Texture picture = backend.ReadScreen();
  engine::RenderBackend::Install(nullptr);
  return picture;
}

using CameraMoves = engine::gl_test::GlTest;

TEST_F(CameraMoves, NeverShowTheSetsEdgesItsUndersideOrAnEmptyScreen) {
  const glm::ivec2 screen{90, 210};
  testing::ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.world.SetScreenSize(screen);
  // Multisampling changes nothing this looks for, and a software GPU pays for every sample.
  Backend().SetScreenSamples(0);
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  engine::RenderBackend::Install(nullptr);

  // Checked handles: a scene load empties them, even where the new scene's objects take the old addresses.
  engine::Ref<game::GameManager> manager = game::GameManager::Of(game.world);
  engine::Ref<Camera> lastCamera;
  glm::vec3 lastPlace{0.0f};
  glm::quat lastTurn{1.0f, 0.0f, 0.0f, 0.0f};
  int easing = 0, drawn = 0, failures = 0, level = 1, lastLevel = 1;
  for (int frame = 0; frame < kFrameBudget; ++frame) {
    if (manager.Get() != game::GameManager::Of(game.world)) {
      // The next level's scene (or the shop's, without a manager).
      manager = game::GameManager::Of(game.world);
      if (manager && manager->CurLvlInd() == 0) break;  // every level played
      if (manager) level = manager->CurLvlInd() + 1;
      lastLevel = std::max(lastLevel, level);
    }
    game.world.Frame(testing::kDt);
    Camera* camera = Camera::Main(game.world);
    // The levels only: the shop's camera follows her walk, and has a test of its own.
    if (!camera || !manager) continue;
    const engine::Node& eye = *camera->GetNode();
    if (camera != lastCamera.Get()) {
      easing = kEaseFrames;
    } else if (eye.Position() != lastPlace || eye.Rotation() != lastTurn) {
      easing = std::max(easing, 1);
    }
    lastCamera = camera;
    lastPlace = eye.Position();
    lastTurn = eye.Rotation();
    if (easing == 0) continue;
    --easing;
    // A seam lasts for more than a frame: every other one is enough to see it.
    if (frame % 2 != 0) continue;

    // Parts of a set join the world as they are first shown.
    FlagTheSeams(game.world);
    const Texture picture = DrawWorld(game.world, Backend());
    ++drawn;
    const Picture measured = Measure(picture);
    const bool seam = measured.flagged > kMostFlagged, empty = measured.edges < kFewestEdges;
    if (!seam && !empty) continue;
    const std::string name = "camera_move_" + std::to_string(screen.y) + "_level" + std::to_string(level) +
                             "_frame" + std::to_string(frame) + ".png";
    std::string error;
    engine::platform::WritePng(name, picture, error);
    ADD_FAILURE() << "level " << level << ", frame " << frame << " through " << camera->GetNode()->Name()
                  << ": " << (seam ? "the set's edge or underside shows" : "next to nothing on the screen")
                  << " (" << 100.0f * measured.flagged << " % flag colour, " << 100.0f * measured.edges
                  << " % edges); see " << name;
    if (++failures >= 5) break;
  }
  Backend().SetScreenSamples(4);
  if (failures == 0) {
    EXPECT_EQ(lastLevel, testing::kLevelCount) << "the bot did not get through every level";
  }
  EXPECT_GT(drawn, testing::kLevelCount * 4) << "every level moves the camera";
}

}  // namespace
}  // namespace app
