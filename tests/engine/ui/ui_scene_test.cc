// The UI in scene files: every UI type loads from a scene with its fields, a button's scene bindings call the
// registered operations of their components, a binding that cannot be called is reported with the button's
// path, and the state dump shows each rectangle where it is on screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene_dump.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/log_expect.h"

namespace engine::ui_test {
namespace {

// The test for bindings that cannot be called finds the Knock binding and the opening of the Strip
// node in this text by exact spelling, spaces and line breaks included, so reformatting either
// place breaks that test. A binding names its target as a node path and a component type joined by
// a colon.
constexpr const char* kScene = R"({
  "assets": [{"type": "Sprite", "name": "arrow"}],
  "nodes": [
    {"name": "Manager", "components": [{"type": "ClickProbe", "fields": {"label": "ui"}}]},
    {
      "name": "Canvas",
      "components": [
        {"type": "Canvas",
         "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "sortingOrder": 2}},
        {"type": "UiRect"},
        {"type": "PanelGroup", "fields": {"alpha": 0.5}}
      ],
      "children": [
        {
          "name": "Next",
          "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                          "anchoredPosition": [0, 300], "sizeDelta": [400, 120]}},
            {"type": "Image",
             "fields": {"sprite": "arrow", "color": "#ffcc00", "fillAmount": 0.75,
                        "fillMethod": "radial360"}},
            {"type": "Button", "fields": {"onClick": [{"target": "Manager:ClickProbe", "method": "Ring"},
                                                      {"target": "Manager:ClickProbe", "method": "Knock"}]}}
          ],
          "children": [
            {"name": "Caption", "components": [
              {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "Label", "fields": {"text": "NEXT", "fontSize": 48, "alignment": "middleCenter"}}
            ]}
          ]
        },
        {
          "name": "Strip",
          "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                          "sizeDelta": [0, 200]}},
            {"type": "ScrollView",
             "fields": {"content": "Canvas/Strip/Content", "horizontalNormalizedPosition": 0,
                        "dragToScroll": false}}
          ],
          "children": [
            {"name": "Content", "components": [
              {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                            "sizeDelta": [0, 0]}},
              {"type": "HorizontalLayout",
               "fields": {"padding": {"left": 20, "right": 20, "top": 5, "bottom": 5}, "spacing": 12,
                          "childAlignment": "middleLeft", "fitContentWidth": true}}
            ]}
          ]
        }
      ]
    }
  ]
})";

// Type registration is shared by the suite, while GoogleTest builds a new fixture for each test,
// so a test starts with its own world and a probe that has heard nothing.
class UiSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineTypes();
    RegisterTestTypes();
  }

  // Loads `text` into the world, as the game loads its scenes.
  void Load(const std::string& text) {
    SceneLoadResult result = LoadSceneText(text, "ui.json");
    // Checked before the scene is dereferenced. ASSERT returns from the enclosing function, which
    // therefore has to return void.
    ASSERT_TRUE(result.ok()) << result.error;
    world.Adopt(std::move(*result.scene), 0, "ui");
  }

  World world;
};

TEST_F(UiSceneTest, ASceneWithACanvasAndABoundButtonLoadsAndClicks) {
  Load(kScene);
  const Canvas& canvas = *world.Find("Canvas")->GetComponent<Canvas>();
  EXPECT_EQ(canvas.matchWidthOrHeight, 1.0f);
  EXPECT_EQ(canvas.sortingOrder, 2);
  const Image& image = *world.Find("Canvas/Next")->GetComponent<Image>();
  ASSERT_NE(image.sprite, nullptr);
  EXPECT_EQ(image.sprite->Name(), "arrow");
  EXPECT_EQ(image.fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
  // The image's colour gives no alpha of its own, so the 0.5 comes from the PanelGroup on the
  // parent node, Canvas.
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.5f);
  const Label& caption = *world.Find("Canvas/Next/Caption")->GetComponent<Label>();
  EXPECT_EQ(caption.text, "NEXT");
  // The scene does not set this field: a label takes no taps by default, and the tap below relies
  // on that because Caption stretches over the whole button.
  EXPECT_FALSE(caption.raycastTarget);
  const ScrollView& strip = *world.Find("Canvas/Strip")->GetComponent<ScrollView>();
  EXPECT_EQ(strip.content.Get(), world.Find("Canvas/Strip/Content"));
  const HorizontalLayout& layout = *world.Find("Canvas/Strip/Content")->GetComponent<HorizontalLayout>();
  EXPECT_EQ(layout.padding.left, 20.0f);
  EXPECT_EQ(layout.spacing, 12.0f);

  // The caption over the button lets the tap through to it; the bindings run in order.
  world.Frame(1.0f / 60.0f);
  Tap(world, CentreOf(*world.Find("Canvas/Next")));
  EXPECT_EQ(world.Find("Manager")->GetComponent<ClickProbe>()->heard,
            (std::vector<std::string>{"ring", "knock"}));
}

TEST_F(UiSceneTest, ABindingThatCannotBeCalledIsReportedOnceWithTheButtonsPath) {
  std::string text = kScene;
  // The 17 is the length of the replaced text, quotes, colon and space included: 8 + 1 + 1 + 7.
  // Knock is the second entry of onClick, hence the index 1 in the expected message.
  text.replace(text.find(R"("method": "Knock")"), 17, R"("method": "Dance")");
  // Ends with the opening of the Strip node because it replaces that same opening: the new button
  // goes in ahead of Strip, and Strip stays whole.
  std::string orphan = R"({"name": "Orphan", "components": [{"type": "UiRect"}, {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": null, "method": "Ring"}]}}]},
        {
          "name": "Strip",)";
  text.replace(text.find(R"({
          "name": "Strip",)"),
               std::string(R"({
          "name": "Strip",)")
                   .size(),
               orphan);
  // Both expectations precede Load, because the bindings are reported while the scene is being
  // created.
  testing::ExpectLog(LogLevel::Error, "button \"Canvas/Next\": onClick[1] calls ClickProbe.Dance");
  testing::ExpectLog(LogLevel::Error, "button \"Canvas/Orphan\": onClick[0] names no component");
  Load(text);
  // Reported when created, not again on each click; the binding that works still runs.
  size_t reported = Log::Lines().size();
  Tap(world, CentreOf(*world.Find("Canvas/Next")));
  Tap(world, CentreOf(*world.Find("Canvas/Next")));
  EXPECT_EQ(Log::Lines().size(), reported);
  // Each of the two taps runs Ring once; the Dance binding adds nothing.
  EXPECT_EQ(world.Find("Manager")->GetComponent<ClickProbe>()->heard,
            (std::vector<std::string>{"ring", "ring"}));
  // The message lists Knock before Ring, the reverse of the order in which RegisterTestTypes
  // registers them, so this text depends on how the operations are sorted.
  EXPECT_NE(testing::LoggedText().find("(it has: Knock Ring)"), std::string::npos) << testing::LoggedText();
}

TEST_F(UiSceneTest, AButtonCopiedFromATemplateKeepsItsBindingsButNotItsRunTimeHandlers) {
  Load(kScene);
  Node& next = *world.Find("Canvas/Next");
  int runTime = 0;
  // Added before the copy is made, so that Instantiate has a run-time handler it could carry over.
  next.GetComponent<Button>()->AddClickHandler([&] { ++runTime; });
  Node& copy = *world.Instantiate(next, world.Find("Canvas"));
  // The template spans 300 to 420 above the bottom edge, its pivot being at the bottom and its
  // height 120. The copy spans 800 to 920, so a tap on its centre cannot land on the template.
  copy.GetComponent<UiRect>()->anchoredPosition.y = 800;
  EXPECT_EQ(copy.GetComponent<Button>()->ClickHandlerCount(), 0u);
  world.Frame(1.0f / 60.0f);
  Tap(world, CentreOf(copy));
  EXPECT_EQ(runTime, 0);
  EXPECT_EQ(world.Find("Manager")->GetComponent<ClickProbe>()->heard,
            (std::vector<std::string>{"ring", "knock"}));
}

TEST_F(UiSceneTest, TheDumpShowsWhereEachRectangleIsOnScreen) {
  // Half the canvas's 1080 x 1920 reference on both axes: the scale is 0.5 by width and by height
  // alike, so matchWidthOrHeight does not affect the numbers. The button's left edge is then 270 -
  // 100 = 170.
  world.SetScreenSize({540, 960});
  Load(kScene);
  world.Frame(1.0f / 60.0f);
  nlohmann::json dump = nlohmann::json::parse(DumpWorld(world));
  nlohmann::json next;
  for (const auto& node : dump["nodes"]) {
    if (node["path"] == "Canvas/Next") next = node;
  }
  // The value stays null when no node has that path, so a missing node fails here, before its
  // components are read.
  ASSERT_FALSE(next.is_null());
  for (const auto& component : next["components"]) {
    if (component["type"] != "UiRect") continue;
    // Half the reference size: 400 x 120 at 300 above the bottom centre becomes 200 x 60 at (170, 150).
    EXPECT_EQ(component["fields"]["screenRect"], nlohmann::json::parse("[170, 150, 200, 60]"));
    // The authored value keeps its reference units: 300, though the rectangle sits 150 up on
    // screen.
    EXPECT_EQ(component["fields"]["anchoredPosition"], nlohmann::json::parse("[0, 300]"));
  }
  // The scene file written back carries no derived values.
  EXPECT_EQ(WriteSceneFile(world).find("screenRect"), std::string::npos);
}

}  // namespace
}  // namespace engine::ui_test
