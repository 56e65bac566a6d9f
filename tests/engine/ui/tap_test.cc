// The input script's `tap PATH`: a press where the node is on screen, a release in the next frame.
#include <gtest/gtest.h>

#include "engine/playback/input_script.h"
#include "engine/render/camera.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/log_expect.h"

namespace engine::ui_test {
namespace {

// Tests here step the world by hand, one call to Frame at a time, and a script's frame numbers
// count those calls from 0. A command marked `at 2` therefore takes effect during the third call.
constexpr float kDt = 1.0f / 60.0f;

// The name given to Parse is the one that log messages about the script begin with. Callers keep
// the result in a local, since SetInputSource takes its address and later frames read from it.
InputScript Script(const std::string& text) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(text, "taps.txt", error);
  EXPECT_TRUE(script) << error;
  return *script;
}

TEST(ScriptedTap, ClicksTheButtonAtItsPathAndReleasesNextFrame) {
  RegisterTestTypes();
  World world;
  Canvas& canvas = AddScreenCanvas(world);
  Button& button = AddButtonNode(*canvas.GetNode(), "Next Step", At({700, 100}, {200, 120}));
  int clicks = 0;
  button.AddClickHandler([&] { ++clicks; });
  InputScript script = Script("at 2 tap Canvas/Next Step\n");
  world.SetInputSource(&script);

  // Frames 0 and 1 come before the command, so nothing may be clicked yet.
  for (int frame = 0; frame < 2; ++frame) world.Frame(kDt);
  EXPECT_EQ(clicks, 0);
  world.Frame(kDt);  // frame 2: the press, at the button's centre
  EXPECT_TRUE(world.Input().Pointer().Pressed());
  // The button's corner plus half its size: 700 + 200 / 2 and 100 + 120 / 2.
  EXPECT_EQ(world.Input().Pointer().Position(), glm::vec2(800, 160));
  EXPECT_EQ(clicks, 0);
  world.Frame(kDt);  // frame 3: the release clicks
  EXPECT_TRUE(world.Input().Pointer().Released());
  EXPECT_EQ(clicks, 1);
}

TEST(ScriptedTap, PressesWhereTheMainCameraSeesAWorldNode) {
  World world;
  Node* eye = world.CreateNode("Eye");
  eye->AddComponent<Camera>()->isMain = true;
  Node* spool = world.CreateNode("Spool");
  // The camera stays at the origin, and a point on its axis lands mid-screen, at half of 1080 x
  // 1920.
  spool->SetPosition({0, 0, 10});  // straight ahead: the screen's centre
  InputScript script = Script("at 0 tap Spool\n");
  world.SetInputSource(&script);
  world.Frame(kDt);
  glm::vec2 at = world.Input().Pointer().Position();
  EXPECT_NEAR(at.x, 540.0f, 1e-3f);
  EXPECT_NEAR(at.y, 960.0f, 1e-3f);
}

TEST(ScriptedTap, AMissingNodeIsLoggedWithTheScriptLineAndSkipped) {
  World world;
  InputScript script = Script("# first line\nat 0 tap Nowhere/Button\n");
  world.SetInputSource(&script);
  // The expectation has to be in place before frame 0 runs, because the path is looked up then and
  // not while parsing.
  testing::ExpectLog(LogLevel::Error,
                     "taps.txt:2: tap at \"Nowhere/Button\" in frame 0: no node has that path");
  world.Frame(kDt);
  EXPECT_FALSE(world.Input().Pointer().Held());
}

}  // namespace
}  // namespace engine::ui_test
