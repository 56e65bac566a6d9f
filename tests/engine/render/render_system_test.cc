// The render phase: cameras with a render target draw first, by depth, then the main camera, then the
// overlays; with the null backend every camera clears what it draws into to its background colour.
#include "engine/render/render_system.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_backend.h"
#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

using render_test::ColorNear;

// Notes every call, in order, and still draws like the null backend.
class RecordingBackend final : public NullBackend {
 public:
  void BeginFrame(World&) override { calls.push_back("begin"); }
  void RenderCamera(World& world, const Camera& camera) override {
    // Noted before drawing, so the list gives the order in which cameras start.
    calls.push_back(camera.GetNode()->Name());
    NullBackend::RenderCamera(world, camera);
  }
  void EndFrame(World&) override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

// Writes into the list it is given. Sharing the backend's list puts overlays and cameras into one
// sequence, so their order can be compared.
class NotingOverlay final : public RenderOverlay {
 public:
  explicit NotingOverlay(std::vector<std::string>& calls) : calls_(calls) {}
  void DrawOverlay(World&, RenderBackend&) override { calls_.push_back("overlay"); }

 private:
  // Only a reference, so the list has to outlive the overlay; the test declares the backend that
  // owns it first.
  std::vector<std::string>& calls_;
};

class RenderSystemTest : public render_test::RenderStateTest {
 protected:
  // A null target means that the camera draws into the screen. The depth and main flag are always
  // written, so the tests do not lean on Camera's own defaults.
  Camera* AddCamera(const std::string& name, std::shared_ptr<RenderTarget> target, int32_t depth = 0,
                    bool isMain = false) {
    auto* camera = world.CreateNode(name)->AddComponent<Camera>();
    camera->targetTexture = std::move(target);
    camera->depth = depth;
    camera->isMain = isMain;
    return camera;
  }

  World world;
};

TEST_F(RenderSystemTest, ATargetCameraClearsItsTargetToItsBackgroundColour) {
  auto print = std::make_shared<RenderTarget>(8, 4);
  Camera* camera = AddCamera("PrintCam", print);
  camera->backgroundColor = Color(0.2f, 0.6f, 1.0f, 1.0f);
  RenderSystem::Of(world);

  world.Frame(0.02f);

  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(ColorNear(camera->backgroundColor, print->GetPixel(x, y)));
  }
  EXPECT_EQ(RenderSystem::Of(world).FramesRendered(), 1);
}

TEST_F(RenderSystemTest, TheMainCameraClearsTheScreenAtTheWorldsScreenSize) {
  // Width and height differ, so swapping them would show. The pixel read below, (11, 19), is the
  // last one of a 12 by 20 screen.
  world.SetScreenSize({12, 20});
  Camera* main = AddCamera("Main", nullptr, 0, true);
  main->backgroundColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
  RenderSystem::Of(world);
  world.Frame(0.02f);

  const Texture& screen = NullBackend::BuiltIn().Screen();
  EXPECT_EQ(screen.Width(), 12);
  EXPECT_EQ(screen.Height(), 20);
  EXPECT_TRUE(ColorNear(main->backgroundColor, screen.GetPixel(11, 19)));

  // With no target active, read-backs take the screen.
  Texture copy(4, 4);
  // The 4 by 4 block starting at (8, 16) ends at (11, 19), so it touches the screen's far edges
  // without passing them.
  copy.ReadPixels({8, 16, 4, 4}, 0, 0);
  EXPECT_TRUE(ColorNear(main->backgroundColor, copy.GetPixel(0, 0)));
  EXPECT_TRUE(ColorNear(main->backgroundColor, copy.GetPixel(3, 3)));

  main->backgroundColor = Color(0, 0, 1, 1);
  world.Frame(0.02f);
  copy.ReadPixels({0, 0, 4, 4}, 0, 0);
  EXPECT_TRUE(ColorNear(Color(0, 0, 1, 1), copy.GetPixel(2, 2))) << "every frame draws the screen again";
}

TEST_F(RenderSystemTest, TargetCamerasDrawFirstByDepthThenTheMainCameraThenOverlays) {
  RecordingBackend backend;
  // Install is given the address of a local, so the backend must stay alive while frames are drawn
  // with it.
  RenderBackend::Install(&backend);
  NotingOverlay overlay(backend.calls);
  auto target = [] { return std::make_shared<RenderTarget>(2, 2); };
  // Main has the lowest depth of all and is still expected after the target cameras: depth orders
  // those among themselves and does not move the main camera ahead of them.
  AddCamera("Main", nullptr, -5, true);
  AddCamera("Late", target(), 3);
  AddCamera("Early", target(), -1);
  AddCamera("Middle", target(), 0);
  // Same depth as Middle, so the expected order also requires ties to keep the order of creation.
  AddCamera("AlsoMiddle", target(), 0);
  AddCamera("Off", target(), 1)->SetEnabled(false);
  // Off is disabled as a component, while Hidden is enabled on an inactive node; either is enough
  // to be left out.
  AddCamera("Hidden", target(), 1)->GetNode()->SetActive(false);
  AddCamera("SideScreen", nullptr, 2);  // draws into the screen but is not the main camera
  RenderSystem& system = RenderSystem::Of(world);
  system.AddOverlay(&overlay);

  world.Frame(0.02f);

  EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "Early", "Middle", "AlsoMiddle", "Late", "Main",
                                                     "overlay", "end"}));
  // The overlay is a local and is gone before the fixture's world, so it is taken out before the
  // system could be left with a dangling pointer.
  system.RemoveOverlay(&overlay);
}

TEST_F(RenderSystemTest, AMainCameraWithATargetDrawsOnceAmongTheTargetCameras) {
  RecordingBackend backend;
  RenderBackend::Install(&backend);
  AddCamera("Print", std::make_shared<RenderTarget>(2, 2), 1);
  // Its target puts it among the target cameras, where depth 0 comes before Print's 1. Being main
  // as well must not earn it a second turn at the end.
  AddCamera("MainIntoTarget", std::make_shared<RenderTarget>(2, 2), 0, true);
  RenderSystem::Of(world);
  world.Frame(0.02f);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "MainIntoTarget", "Print", "end"}));
}

// Unlike the tests above, this one never calls RenderSystem::Of: adding a camera must be enough
// for the world to be drawn.
TEST_F(RenderSystemTest, AWorldWithACameraDrawsFromItsFirstFrame) {
  auto print = std::make_shared<RenderTarget>(2, 2);
  AddCamera("PrintCam", print)->backgroundColor = Color::White();
  // The target starts out clear, so the white read after the frame can only come from that frame.
  EXPECT_EQ(print->GetPixel(0, 0), Color::Clear());
  world.Frame(0.02f);
  EXPECT_EQ(print->GetPixel(0, 0), Color::White());
}

}  // namespace
}  // namespace engine
