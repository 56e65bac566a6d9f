// The UI hit test: every hit-testable element under a point, topmost first, across screen and world-space
// canvases; and the draw list, which is the same order back to front.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

std::vector<std::string> Names(const std::vector<UiGraphic*>& hits) {
  std::vector<std::string> names;
  for (const UiGraphic* hit : hits) names.push_back(hit->GetNode()->Name());
  return names;
}

const RectValues kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A world-space panel straight ahead of an orthographic main camera, covering the middle of the screen.
    Node& cameraNode = *world.CreateNode("Camera");
    cameraNode.SetPosition({0, 0, -10});
    Camera& camera = *cameraNode.AddComponent<Camera>();
    camera.isMain = true;
    camera.projection = Projection::Orthographic;
    Node& sign = *world.CreateNode("Sign");
    Canvas& signCanvas = *sign.AddComponent<Canvas>();
    signCanvas.renderMode = CanvasRenderMode::WorldSpace;
    signCanvas.sortingOrder = 100;  // world-space canvases stay below screen canvases whatever their order
    AddRect(sign, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 4}});
    AddImageNode(sign, "SignFace", kFull);

    // Created first, drawn on top: sortingOrder decides, not creation.
    Node& front = *AddScreenCanvas(world, "Front", 5).GetNode();
    AddImageNode(front, "Popup", At({400, 800}, {300, 300}));

    Node& back = *AddScreenCanvas(world, "Back", 0).GetNode();
    Node& panel = AddImageNode(back, "Panel", At({0, 0}, {1080, 1920}));
    AddImageNode(panel, "PanelIcon", At({500, 900}, {100, 100}));
    AddImageNode(back, "Overlay", At({300, 700}, {500, 500}));
    // Left out: not targets, hidden, disabled, or elsewhere.
    AddRectNode(back, "Caption", At({0, 0}, {1080, 1920})).AddComponent<Label>();
    AddImageNode(back, "Hidden", kFull).SetActive(false);
    AddImageNode(back, "Disabled", kFull).GetComponent<Image>()->SetEnabled(false);
    AddImageNode(back, "Untargeted", kFull).GetComponent<Image>()->raycastTarget = false;
    AddImageNode(back, "Elsewhere", At({0, 0}, {10, 10}));
  }

  World world;
};

TEST_F(RaycastTest, HitsComeTopmostFirst) {
  EXPECT_EQ(Names(UiSystem::RaycastAll(world, {540, 960})),
            (std::vector<std::string>{"Popup", "Overlay", "PanelIcon", "Panel", "SignFace"}));
  // A label made a target joins in its tree position.
  world.Find("Back/Caption")->GetComponent<Label>()->raycastTarget = true;
  EXPECT_EQ(Names(UiSystem::RaycastAll(world, {540, 960})),
            (std::vector<std::string>{"Popup", "Caption", "Overlay", "PanelIcon", "Panel", "SignFace"}));
  // Outside the popup and the overlay only the panel and the sign are left; past the sign, the panel alone.
  EXPECT_EQ(Names(UiSystem::RaycastAll(world, {540, 1250})),
            (std::vector<std::string>{"Caption", "Panel", "SignFace"}));
  EXPECT_EQ(Names(UiSystem::RaycastAll(world, {540, 1900})), (std::vector<std::string>{"Caption", "Panel"}));
}

TEST_F(RaycastTest, CanvasesOfEqualOrderStackByCreationAndDisabledOnesDropOut) {
  Node& late = *AddScreenCanvas(world, "Late", 0).GetNode();
  AddImageNode(late, "LateCover", kFull);
  EXPECT_EQ(Names(UiSystem::RaycastAll(world, {540, 960})),
            (std::vector<std::string>{"Popup", "LateCover", "Overlay", "PanelIcon", "Panel", "SignFace"}));

  world.Find("Front")->GetComponent<Canvas>()->SetEnabled(false);
  world.Find("Back")->SetActive(false);
  world.Find("Sign")->GetComponent<Canvas>()->renderMode = CanvasRenderMode::ScreenSpace;
  // The sign, now a screen canvas of order 100, covers the screen and comes first.
  EXPECT_EQ(Names(UiSystem::RaycastAll(world, {540, 960})),
            (std::vector<std::string>{"SignFace", "LateCover"}));
}

TEST_F(RaycastTest, TheDrawListIsTheHitOrderBackToFront) {
  std::vector<std::string> drawn;
  for (const UiDrawItem& item : CollectUiDrawItems(world)) drawn.push_back(item.graphic->GetNode()->Name());
  // Every visible element, targets or not, in the reverse of the order taps meet them.
  EXPECT_EQ(drawn, (std::vector<std::string>{"SignFace", "Panel", "PanelIcon", "Overlay", "Caption",
                                             "Untargeted", "Elsewhere", "Popup"}));
}

}  // namespace
}  // namespace engine::ui_test
