// The touch stick: the axes it gives for drags, its dead zone and release, its ring and knob, buttons above
// it, keys beside it, and input scripts driving it.
#include "engine/ui/touch_stick.h"

#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/playback/input_script.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

// The fixture's helpers queue one pointer event and run one frame, so each assertion sees the
// stick after it has handled that event. Results are read mainly from the world's input axes,
// where the stick's value meets that of the keys. The scene and script tests build worlds of their
// own instead of using the fixture's.
constexpr float kDt = 1.0f / 60.0f;
// Inside the stick's area and clear of the button, which spans 900 to 1050 across and 600 to 750
// up.
const glm::vec2 kPress{500, 400};

// A stick over the lower part of a 1080 × 1920 screen (one canvas unit a pixel), with its ring and knob, and
// a button above it in the corner.
class TouchStickTest : public ::testing::Test {
 protected:
  // The button is added after the stick's area and overlaps it, so it lies on top where both are
  // under the finger. The closing frame runs before any input, giving each test a settled,
  // untouched stick to start from.
  void SetUp() override {
    Node& root = *AddScreenCanvas(world).GetNode();
    Node& area = AddRectNode(root, "Stick", At({0, 0}, {1080, 800}));
    stick = area.AddComponent<TouchStick>();
    stick->radius = 100.0f;
    stick->ring = &AddRect(*world.CreateNode("Ring", &area), At({0, 0}, {200, 200}));
    stick->knob = &AddRect(*world.CreateNode("Knob", &area), At({0, 0}, {80, 80}));
    button = &AddButtonNode(root, "Jump", At({900, 600}, {150, 150}));
    button->AddClickHandler([this] { ++clicks; });
    world.Frame(kDt);
  }

  // Queued input only shows once a frame has run, so each helper runs one before it returns. A
  // press and the drag after it thus fall in separate frames.
  void Down(glm::vec2 at) {
    world.Input().QueuePointerDown(at);
    world.Frame(kDt);
  }
  void Drag(glm::vec2 to) {
    world.Input().QueuePointerMove(to);
    world.Frame(kDt);
  }
  void Up() {
    world.Input().QueuePointerUp();
    world.Frame(kDt);
  }
  // Reads the combined input axes rather than the stick itself, so queued key values count here
  // too.
  glm::vec2 Axes() { return {world.Input().Axis("Horizontal"), world.Input().Axis("Vertical")}; }

  World world;
  TouchStick* stick = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

struct DragCase {
  const char* name;
  glm::vec2 offset;  // pixels from the press point
  glm::vec2 axes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DragCase's namespace.
// Failures then show the case's name.
void PrintTo(const DragCase& c, std::ostream* out) {
  *out << c.name;
}

class TouchStickDrag : public TouchStickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchStickDrag, SetsTheAxesToTheOffsetOverTheRadius) {
  const DragCase& c = GetParam();
  Down(kPress);
  EXPECT_EQ(Axes(), glm::vec2(0.0f)) << "it starts where the finger went down";
  Drag(kPress + c.offset);
  EXPECT_NEAR(Axes().x, c.axes.x, 1e-5f);
  EXPECT_NEAR(Axes().y, c.axes.y, 1e-5f);
  // With no keys queued the axes hold the stick's value alone, so the two must match exactly.
  EXPECT_EQ(stick->Value(), Axes());
  Up();
  EXPECT_EQ(Axes(), glm::vec2(0.0f)) << "letting go returns them to 0";
}

// Offsets are divided by the radius of 100. (300, 400) is 500 long, five times the radius, and is
// cut to length 1 with its direction kept: (0.6, 0.8). (6, 6) is about 0.085 long and gives 0,
// while (10, 0) gives the full 0.1: the edge itself counts, and values are not rescaled from
// there. The names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, TouchStickDrag,
                         ::testing::Values(DragCase{"HalfRight", {50, 0}, {0.5f, 0}},
                                           DragCase{"FullDown", {0, -100}, {0, -1}},
                                           DragCase{"Diagonal", {-30, 40}, {-0.3f, 0.4f}},
                                           DragCase{"BeyondTheRingIsClamped", {300, 400}, {0.6f, 0.8f}},
                                           DragCase{"InsideTheDeadZone", {6, 6}, {0, 0}},
                                           DragCase{"AtTheDeadZonesEdge", {10, 0}, {0.1f, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TouchStickTest, ShowsItsRingAtThePressAndItsKnobAtTheFingerWhileHeld) {
  Node& ring = *stick->ring->GetNode();
  Node& knob = *stick->knob->GetNode();
  EXPECT_FALSE(ring.ActiveSelf());
  EXPECT_FALSE(knob.ActiveSelf());
  Down(kPress);
  EXPECT_TRUE(ring.ActiveSelf());
  EXPECT_TRUE(knob.ActiveSelf());
  EXPECT_EQ(CentreOf(ring), kPress);
  // A pull of 250 is two and a half times the radius, so the knob stops 100 above the ring's
  // centre, which itself does not follow the finger.
  Drag(kPress + glm::vec2(0, 250));
  EXPECT_EQ(CentreOf(ring), kPress);
  EXPECT_EQ(CentreOf(knob), kPress + glm::vec2(0, 100)) << "the knob stays on the ring";
  Up();
  EXPECT_FALSE(ring.ActiveSelf());
  EXPECT_FALSE(knob.ActiveSelf());
}

TEST_F(TouchStickTest, AButtonAboveItStillTakesItsTapAndTheStickStaysStill) {
  // The point (975, 675) is inside the stick's area as well, so only the stacking order decides
  // who gets the press.
  glm::vec2 onButton = CentreOf(*button->GetNode());
  Down(onButton);
  EXPECT_FALSE(stick->Held());
  // A slip of 5 pixels stays on the button, and the release must still count as a click.
  Drag(onButton + glm::vec2(5, 0));
  EXPECT_EQ(Axes(), glm::vec2(0.0f));
  Up();
  EXPECT_EQ(clicks, 1);
  Tap(world, kPress);
  EXPECT_EQ(clicks, 1) << "a tap on the stick is no click";
}

TEST_F(TouchStickTest, TheLargerOfKeysAndStickWinsEachAxis) {
  // Larger means larger in magnitude, whatever the sign. Across, the stick's 0.5 beats -0.3 and
  // later loses to -0.8; up, its 20 / 100 = 0.2 loses to 0.7.
  world.Input().QueueAxis("Horizontal", -0.3f);
  world.Input().QueueAxis("Vertical", 0.7f);
  Down(kPress);
  Drag(kPress + glm::vec2(50, 20));
  EXPECT_FLOAT_EQ(world.Input().Axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(world.Input().Axis("Vertical"), 0.7f);
  world.Input().QueueAxis("Horizontal", -0.8f);
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(world.Input().Axis("Horizontal"), -0.8f);
  Up();
  // The key value was queued once and still holds frames later, so releasing the stick must not
  // reset the axis to 0.
  EXPECT_FLOAT_EQ(world.Input().Axis("Horizontal"), -0.8f) << "the keys keep their own value";
}

TEST_F(TouchStickTest, HiddenWhileHeldItLetsGoOfTheAxes) {
  Down(kPress);
  Drag(kPress + glm::vec2(0, 80));
  EXPECT_FLOAT_EQ(Axes().y, 0.8f);
  // No release has been queued at this point: hiding the node alone has to end the hold. The Up
  // below then reaches a stick that has already let go.
  stick->GetNode()->SetActive(false);
  world.Frame(kDt);
  EXPECT_EQ(Axes(), glm::vec2(0.0f));
  Up();
}

TEST(TouchStickScene, LoadsFromASceneFileWithItsRingAndKnobHidden) {
  RegisterTestTypes();
  SceneLoadResult result = LoadSceneText(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Stick", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.4], "sizeDelta": [0, 0]}},
          {"type": "TouchStick", "fields": {"radius": 120, "deadZone": 0.2, "ring": "Canvas/Stick/Ring",
                                            "knob": "Canvas/Stick/Knob"}}],
        "children": [{"name": "Ring", "components": [{"type": "UiRect"}, {"type": "Image"}]},
                     {"name": "Knob", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}]}]})",
                                         "stick.json");
  ASSERT_TRUE(result.ok()) << result.error;
  World world;
  // The scene is moved out of the result into the world, so the checks from here on go through the
  // world's nodes.
  world.Adopt(std::move(*result.scene), 0, "stick");
  const TouchStick& stick = *world.Find("Canvas/Stick")->GetComponent<TouchStick>();
  EXPECT_EQ(stick.radius, 120.0f);
  EXPECT_EQ(stick.deadZone, 0.2f);
  // The file names the ring by path, and the field must end up pointing at the rectangle on that
  // very node.
  EXPECT_EQ(stick.ring->GetNode(), world.Find("Canvas/Stick/Ring"));
  // No frame has run yet, so both parts must be hidden by loading alone.
  EXPECT_FALSE(world.Find("Canvas/Stick/Ring")->ActiveSelf());
  EXPECT_FALSE(world.Find("Canvas/Stick/Knob")->ActiveSelf());
  // The anchors give the area the lower 0.4 of the screen, 768 of 1920 pixels, so a press at
  // height 300 is inside.
  world.Input().QueuePointerDown({540, 300});
  world.Frame(kDt);
  EXPECT_TRUE(stick.Held()) << "a press in its area starts it";
  EXPECT_TRUE(world.Find("Canvas/Stick/Knob")->ActiveSelf());
}

TEST_F(TouchStickTest, AnInputScriptDrivesItLikeAFinger) {
  std::string error;
  std::optional<InputScript> script =
      InputScript::Parse("at 2 down 500 400\nat 3 move 450 400\nat 5 up\n", "stick.txt", error);
  ASSERT_TRUE(script) << error;
  World scripted;
  Node& root = *AddScreenCanvas(scripted).GetNode();
  // Only the radius is set, so this stick has to work with no ring or knob assigned.
  AddRectNode(root, "Stick", At({0, 0}, {1080, 800})).AddComponent<TouchStick>()->radius = 100.0f;
  scripted.SetInputSource(&*script);
  std::vector<float> horizontal;
  for (int frame = 0; frame < 6; ++frame) {
    scripted.Frame(kDt);
    horizontal.push_back(scripted.Input().Axis("Horizontal"));
  }
  // One entry a frame: the press in frame 2 gives 0, the move 50 pixels left gives -50 / 100 in
  // frame 3, frame 4 holds it without a new event, and the release in frame 5 clears it.
  EXPECT_EQ(horizontal, (std::vector<float>{0, 0, 0, -0.5f, -0.5f, 0}));
}

}  // namespace
}  // namespace engine::ui_test
