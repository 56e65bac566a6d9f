// UI rectangles on screen: anchors, pivots, sizes and the canvas scale at several screen sizes; nested,
// scaled and turned rectangles; world-space canvases seen through the main camera; and the screen point tools
// tap.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_point.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

void ExpectRect(glm::vec4 expected, glm::vec4 actual, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-3f) << what << " component " << i;
}

// Three rectangles a portrait layout uses: a strip along the bottom inset from the sides, a badge in the
// upper right corner and a panel in the middle.
const RectValues kBottomStrip{{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-40, 200}};
const RectValues kCornerBadge{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}};
const RectValues kMiddlePanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};

struct ScreenCase {
  glm::ivec2 screen;
  float match;
  glm::vec4 strip, badge, panel;  // expected screen rects
};

TEST(UiRectTest, AnchoredRectanglesFollowTheScreenAndTheCanvasMatch) {
  const ScreenCase cases[] = {
      // The reference screen: canvas units are pixels.
      {{1080, 1920}, 0, {20, 100, 1040, 200}, {970, 1860, 100, 50}, {440, 910, 200, 100}},
      {{1080, 1920}, 1, {20, 100, 1040, 200}, {970, 1860, 100, 50}, {440, 910, 200, 100}},
      // Same aspect, half and four thirds the size: everything scales, whatever the match.
      {{540, 960}, 0, {10, 50, 520, 100}, {485, 930, 50, 25}, {220, 455, 100, 50}},
      {{540, 960}, 1, {10, 50, 520, 100}, {485, 930, 50, 25}, {220, 455, 100, 50}},
      {{1440, 2560},
       0,
       {80.f / 3, 400.f / 3, 4160.f / 3, 800.f / 3},
       {3880.f / 3, 2480, 400.f / 3, 200.f / 3},
       {1760.f / 3, 3640.f / 3, 800.f / 3, 400.f / 3}},
      // A taller phone: matching the width keeps pixels and adds height; matching the height scales by
      // 1.25 and the canvas becomes 864 units wide.
      {{1080, 2400}, 0, {20, 100, 1040, 200}, {970, 2340, 100, 50}, {440, 1150, 200, 100}},
      {{1080, 2400}, 1, {25, 125, 1030, 250}, {942.5f, 2325, 125, 62.5f}, {415, 1137.5f, 250, 125}},
  };
  for (const ScreenCase& c : cases) {
    World world;
    world.SetScreenSize(c.screen);
    Canvas& canvas = AddScreenCanvas(world);
    canvas.matchWidthOrHeight = c.match;
    Node& root = *canvas.GetNode();
    std::string where =
        std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match);
    ExpectRect(c.strip, AddRectNode(root, "Strip", kBottomStrip).GetComponent<UiRect>()->ScreenRect(),
               "strip at " + where);
    ExpectRect(c.badge, AddRectNode(root, "Badge", kCornerBadge).GetComponent<UiRect>()->ScreenRect(),
               "badge at " + where);
    ExpectRect(c.panel, AddRectNode(root, "Panel", kMiddlePanel).GetComponent<UiRect>()->ScreenRect(),
               "panel at " + where);
    // The canvas's own rectangle is the whole screen.
    ExpectRect({0, 0, c.screen.x, c.screen.y}, root.GetComponent<UiRect>()->ScreenRect(),
               "canvas at " + where);
  }
}

TEST(UiRectTest, SafeAreaInsetsKeepEveryAnchoredRectangleClearOfTheScreensCoveredEdges) {
  struct InsetCase {
    std::string name;
    glm::vec4 insets;  // left, bottom, right, top, as set
    glm::vec4 used;    // as the world holds them
  };
  const float nan = std::nanf("");
  // A 1080 × 2340 phone with its notch (141 px: 47 CSS pixels at 3) and gesture bar (102 px).
  const glm::vec2 screen(1080, 2340);
  const InsetCase cases[] = {
      {"none", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"a notch and a gesture bar", {0, 102, 0, 141}, {0, 102, 0, 141}},
      {"rounded corners held sideways", {60, 0, 60, 0}, {60, 0, 60, 0}},
      {"nonsense counts as none, and no side takes more than a quarter",
       {-5, nan, 5000, 2000},
       {0, 0, 270, 585}},
  };
  for (const InsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.SetScreenSize(glm::ivec2(screen));
    world.SetSafeInsets(c.insets);
    EXPECT_EQ(world.SafeInsets(), c.used);
    Canvas& canvas = AddScreenCanvas(world);
    canvas.screenMatchMode = ScreenMatchMode::Expand;
    Node& root = *canvas.GetNode();
    const glm::vec4 safe(c.used.x, c.used.y, screen.x - c.used.z, screen.y - c.used.w);  // x0, y0, x1, y1
    // The canvas's own rectangle is the safe area.
    ExpectRect({safe.x, safe.y, safe.z - safe.x, safe.w - safe.y}, root.GetComponent<UiRect>()->ScreenRect(),
               "canvas");
    for (const RectValues& values : {kBottomStrip, kCornerBadge, kMiddlePanel}) {
      glm::vec4 rect = AddRectNode(root, "Element", values).GetComponent<UiRect>()->ScreenRect();
      EXPECT_GE(rect.x, safe.x - 1e-3f);
      EXPECT_GE(rect.y, safe.y - 1e-3f);
      EXPECT_LE(rect.x + rect.z, safe.z + 1e-3f);
      EXPECT_LE(rect.y + rect.w, safe.w + 1e-3f);
    }
    // The strip sits on the safe area's bottom edge, 100 units up, as it sits on the screen's without insets.
    glm::vec4 strip = AddRectNode(root, "Strip", kBottomStrip).GetComponent<UiRect>()->ScreenRect();
    EXPECT_NEAR(strip.y, safe.y + 100.0f * canvas.ScaleFactor(), 1e-3f);
  }
}

TEST(UiRectTest, AHalfwayMatchBlendsTheScalesLogarithmically) {
  World world;
  world.SetScreenSize({1080, 2400});
  Canvas& canvas = AddScreenCanvas(world);
  canvas.matchWidthOrHeight = 0.5f;
  // Width alone gives 1, height alone 1.25: halfway in log space is their geometric mean.
  EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt(1.25f), 1e-5f);
}

// Expand scales by the smaller factor, so the whole reference rectangle is on screen whatever the aspect: a
// panel in the middle of the reference stays inside the screen even on a window twice as wide as tall, where
// matching the width would lift everything above the middle off the top.
TEST(UiRectTest, ExpandKeepsTheReferenceRectangleOnScreenAtAnyAspect) {
  struct Case {
    glm::ivec2 screen;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f},        {{3000, 1000}, 1000.0f / 1920}, {{1000, 3000}, 1000.0f / 1080},
      {{320, 480}, 480.0f / 1920}, {{2000, 1000}, 1000.0f / 1920}, {{1, 10000}, 1.0f / 1080},
  };
  for (const Case& c : cases) {
    World world;
    world.SetScreenSize(c.screen);
    Canvas& canvas = AddScreenCanvas(world);
    canvas.screenMatchMode = ScreenMatchMode::Expand;
    const std::string where = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << where;
    // A rectangle covering the reference area exactly, anchored at the top right corner.
    Node& top = AddRectNode(*canvas.GetNode(), "Top", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {1080, 1920}});
    const glm::vec4 rect = top.GetComponent<UiRect>()->ScreenRect();
    EXPECT_GE(rect.x, -1e-3f) << where;
    EXPECT_GE(rect.y, -1e-3f) << where;
    EXPECT_LE(rect.x + rect.z, c.screen.x + 1e-3f) << where;
    EXPECT_LE(rect.y + rect.w, c.screen.y + 1e-3f) << where;
  }
}

TEST(UiRectTest, NestedRectanglesScaleAndTurnAboutTheirPivot) {
  World world;
  Node& root = *AddScreenCanvas(world).GetNode();
  // Stretched over the canvas, 50 units in from the sides and 100 from top and bottom: (50, 100) to (1030,
  // 1820).
  Node& frame = AddRectNode(root, "Frame", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
  ExpectRect({50, 100, 980, 1720}, frame.GetComponent<UiRect>()->ScreenRect(), "frame");

  // Pinned to the frame's upper-left corner by its own upper-left pivot, then doubled about that pivot.
  Node& tag = AddRectNode(frame, "Tag", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 40}});
  tag.SetLocalScale({2, 2, 1});
  ExpectRect({60, 1720, 200, 80}, tag.GetComponent<UiRect>()->ScreenRect(), "scaled tag");

  // A quarter turn about its centre swaps its width and height on screen.
  Node& bar = AddRectNode(frame, "Bar", kMiddlePanel);
  bar.SetLocalRotation(Euler(0, 0, 90));
  ExpectRect({490, 860, 100, 200}, bar.GetComponent<UiRect>()->ScreenRect(), "turned bar");

  // The frame's scale carries down to its children, and a plain node between two rectangles is passed
  // through.
  Node& plain = *frame.CreateChild("Group");
  plain.SetLocalPosition({300, 300, 0});
  Node& dot = AddRectNode(plain, "Dot", At({0, 0}, {10, 10}));
  ExpectRect({50, 100, 10, 10}, dot.GetComponent<UiRect>()->ScreenRect(), "dot under a plain node");
  frame.SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect({295, 530, 5, 5}, dot.GetComponent<UiRect>()->ScreenRect(), "dot under a halved frame");

  // SetSize keeps the anchors and sets the size they give.
  UiRect& frameRect = *frame.GetComponent<UiRect>();
  frameRect.SetSize({500, 600});
  EXPECT_EQ(frameRect.sizeDelta, glm::vec2(500 - 1080, 600 - 1920));
  EXPECT_EQ(frameRect.Size(), glm::vec2(500, 600));
}

TEST(UiRectTest, ARectangleUnderNoCanvasIsNowhereOnScreen) {
  World world;
  Node& loose = *world.CreateNode("Loose");
  UiRect& rect = AddRect(loose, At({10, 10}, {50, 50}));
  EXPECT_EQ(rect.ScreenRect(), glm::vec4(0.0f));
  EXPECT_FALSE(rect.ScreenCenter().has_value());
  EXPECT_FALSE(rect.ContainsScreenPoint({20, 20}));
  // With no camera either, a tool has nothing to tap.
  EXPECT_FALSE(ScreenPointOf(loose).has_value());
}

// A world-space canvas like the shop's coin markers: a marker 2 x 1 world units with its pivot at the bottom
// centre, instantiated under a world node and placed with SetPosition.
class WorldCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cameraNode = world.CreateNode("Camera");
    cameraNode->SetPosition({0, 0, -10});
    camera = cameraNode->AddComponent<Camera>();
    camera->isMain = true;
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = 5;  // 10 units tall on 1920 px; 1080 px show 5.625 units across

    Node& marker = *world.CreateNode("Marker", &world.TemplateRoot());
    marker.AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    AddRect(marker, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {2, 1}});
    AddImageNode(marker, "Meter", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    AddImageNode(marker, "Price", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 0.25f}, {1, 0.5f}});

    Node* worldUi = world.CreateNode("WorldUI");
    coin = world.Instantiate(marker, worldUi);
    coin->SetPosition({1, 2, 0});
  }

  World world;
  Node* cameraNode = nullptr;
  Camera* camera = nullptr;
  Node* coin = nullptr;
};

TEST_F(WorldCanvasTest, ElementsProjectThroughTheMainCamera) {
  // World x runs -2.8125..2.8125 over 0..1080 px, y -5..5 over 0..1920 px.
  ExpectRect({540, 1344, 384, 192}, coin->GetComponent<UiRect>()->ScreenRect(), "marker");
  ExpectRect({540, 1344, 384, 192}, coin->Find("Meter")->GetComponent<UiRect>()->ScreenRect(), "meter");
  ExpectRect({636, 1584, 192, 96}, coin->Find("Price")->GetComponent<UiRect>()->ScreenRect(), "price");

  // The marker follows its node: scale, move.
  coin->SetLocalScale({0.5f, 0.5f, 0.5f});
  coin->SetPosition({-1, 0, 3});
  ExpectRect({252, 960, 192, 96}, coin->Find("Meter")->GetComponent<UiRect>()->ScreenRect(), "moved meter");
}

TEST_F(WorldCanvasTest, TapsFindTheMarkerUnderAPerspectiveCamera) {
  camera->projection = Projection::Perspective;
  cameraNode->SetRotation(Euler(0, 10, 0));
  coin->SetRotation(Euler(0, 30, 0));
  world.Frame(1.0f / 60.0f);

  Node* meter = coin->Find("Meter");
  std::optional<glm::vec2> centre = ScreenPointOf(*meter);
  ASSERT_TRUE(centre.has_value());
  // The meter's centre is the marker's, half a unit above its pivot.
  glm::vec3 expected = camera->WorldToScreen(coin->TransformPoint({0, 0.5f, 0}));
  EXPECT_NEAR(centre->x, expected.x, 1e-2f);
  EXPECT_NEAR(centre->y, expected.y, 1e-2f);

  // The pointer's ray meets the marker's plane inside the meter, and outside the price above it.
  std::vector<UiGraphic*> hits = UiSystem::RaycastAll(world, *centre);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->GetNode(), meter);
  glm::vec2 priceCentre = ScreenPointOf(*coin->Find("Price")).value();
  hits = UiSystem::RaycastAll(world, priceCentre);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->GetNode()->Name(), "Price");
}

TEST_F(WorldCanvasTest, WithoutAMainCameraOrBehindItTheMarkerIsOffScreen) {
  coin->SetPosition({0, 0, -20});  // behind the camera
  EXPECT_EQ(coin->GetComponent<UiRect>()->ScreenRect(), glm::vec4(0.0f));
  EXPECT_FALSE(ScreenPointOf(*coin).has_value());

  coin->SetPosition({0, 0, 0});
  camera->isMain = false;
  EXPECT_EQ(coin->GetComponent<UiRect>()->ScreenRect(), glm::vec4(0.0f));
  EXPECT_FALSE(ScreenPointOf(*coin).has_value());
  EXPECT_TRUE(UiSystem::RaycastAll(world, {540, 960}).empty());
}

TEST(ScreenPointTest, UiNodesGiveTheirCentreOtherNodesTheirProjection) {
  World world;
  Node& root = *AddScreenCanvas(world).GetNode();
  Node& button = AddImageNode(root, "Button", At({100, 200}, {300, 100}));
  EXPECT_EQ(ScreenPointOf(button), glm::vec2(250, 250));

  // A scene object under the main camera: its position projected.
  Node& cameraNode = *world.CreateNode("Camera");
  cameraNode.SetPosition({0, 0, -10});
  Camera& camera = *cameraNode.AddComponent<Camera>();
  camera.isMain = true;
  camera.projection = Projection::Orthographic;
  Node& prop = *world.CreateNode("Prop");
  prop.SetPosition({0, 2.5f, 0});
  std::optional<glm::vec2> point = ScreenPointOf(prop);
  ASSERT_TRUE(point.has_value());
  EXPECT_NEAR(point->x, 540, 1e-3f);
  EXPECT_NEAR(point->y, 1440, 1e-3f);

  // Behind the camera there is nothing to tap.
  prop.SetPosition({0, 0, -11});
  EXPECT_FALSE(ScreenPointOf(prop).has_value());
}

}  // namespace
}  // namespace engine::ui_test
