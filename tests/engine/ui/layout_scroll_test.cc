// The choice strip's machinery: a horizontal layout that lines the buttons up in child order and sizes its
// content, in place by the end of a frame in which buttons come and go, and a scroll view that slides the
// content, clips taps to its viewport and follows a dragging finger.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/task.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void ExpectRect(glm::vec4 expected, glm::vec4 actual, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-3f) << what << " component " << i;
}

glm::vec4 ScreenRectOf(const Node& node) {
  return node.GetComponent<UiRect>()->ScreenRect();
}

// A strip 500 x 200 at (40, 100) whose content starts at its left edge, stretches over its height and is laid
// out with padding 20 left, 30 right, 10 top and bottom, and 10 between buttons.
class StripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = AddScreenCanvas(world).GetNode();
    strip = &AddImageNode(*root, "Strip", At({40, 100}, {500, 200}));
    view = strip->AddComponent<ScrollView>();
    content = &AddRectNode(*strip, "Content", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    view->content = content;
    layout = content->AddComponent<HorizontalLayout>();
    layout->padding = {20, 30, 10, 10};
    layout->spacing = 10;
    layout->childAlignment = UiAlignment::MiddleLeft;
  }

  Node& AddItem(const std::string& name, glm::vec2 size) {
    Button& button = AddButtonNode(*content, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
    button.AddClickHandler([this, name] { clicks.push_back(name); });
    return *button.GetNode();
  }
  void AddItems(int count) {
    for (int i = 0; i < count; ++i) AddItem("Item" + std::to_string(i), {100, 100});
  }
  float ContentLeft() const { return ScreenRectOf(*content).x; }

  World world;
  Node* root = nullptr;
  Node* strip = nullptr;
  Node* content = nullptr;
  ScrollView* view = nullptr;
  HorizontalLayout* layout = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(StripTest, ActiveChildrenLineUpInChildOrderAndTheContentFitsThem) {
  Node& a = AddItem("A", {100, 100});
  Node& b = AddItem("B", {200, 50});
  AddItem("Hidden", {300, 100}).SetActive(false);
  Node& c = AddItem("C", {150, 180});

  struct Case {
    UiAlignment alignment;
    float aY, bY, cY;  // lower edges on screen
  };
  const Case cases[] = {
      {UiAlignment::UpperLeft, 190, 240, 110},
      {UiAlignment::MiddleLeft, 150, 175, 110},
      {UiAlignment::LowerLeft, 110, 110, 110},
  };
  for (const Case& k : cases) {
    layout->childAlignment = k.alignment;
    world.Frame(kDt);
    std::string what = "alignment " + std::to_string(static_cast<int>(k.alignment));
    // 20 + 100 + 10 + 200 + 10 + 150 + 30: the hidden child takes no room.
    ExpectRect({40, 100, 520, 200}, ScreenRectOf(*content), what + ": content");
    ExpectRect({60, k.aY, 100, 100}, ScreenRectOf(a), what + ": A");
    ExpectRect({170, k.bY, 200, 50}, ScreenRectOf(b), what + ": B");
    ExpectRect({380, k.cY, 150, 180}, ScreenRectOf(c), what + ": C");
  }

  // Without fitting, the content keeps its width and the row sits in it by the horizontal alignment.
  layout->fitContentWidth = false;
  content->GetComponent<UiRect>()->sizeDelta.x = 600;
  for (auto [alignment, shift] :
       {std::pair{UiAlignment::MiddleCenter, 40.0f}, {UiAlignment::MiddleRight, 80.0f}}) {
    layout->childAlignment = alignment;
    world.Frame(kDt);
    EXPECT_NEAR(ScreenRectOf(*content).z, 600, 1e-3f);
    EXPECT_NEAR(ScreenRectOf(a).x, 60 + shift, 1e-3f);
    EXPECT_NEAR(ScreenRectOf(c).x, 380 + shift, 1e-3f);
  }
}

TEST_F(StripTest, AStretchedChildKeepsItsSizeWhenTheLayoutTakesItOver) {
  Node& tall = AddRectNode(*content, "Tall", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {80, -20}});
  world.Frame(kDt);
  ExpectRect({60, 110, 80, 180}, ScreenRectOf(tall), "tall");
}

class Host : public Component {
 public:
  static constexpr std::string_view kTypeName = "Host";
};

// In the tasks phase, drops the first button and adds one at the end, then looks at the strip after the frame
// has rendered, as the choice strip's end-of-frame tasks do.
Task RebuildStrip(World* world, Node* content, std::vector<glm::vec4>* seen) {
  co_await NextFrame();
  world->Destroy(content->Child(0));
  AddButtonNode(*content, "New", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 100}});
  co_await EndOfFrame();
  for (Node* child : content->Children()) seen->push_back(ScreenRectOf(*child));
  seen->push_back(ScreenRectOf(*content));
}

TEST_F(StripTest, ButtonsAddedAndRemovedInATaskAreInPlaceByTheEndOfTheFrame) {
  AddItem("A", {100, 100});
  AddItem("B", {200, 100});
  AddItem("C", {150, 100});
  world.Frame(kDt);

  std::vector<glm::vec4> seen;
  world.CreateNode("Host")->AddComponent<Host>()->StartTask(RebuildStrip(&world, content, &seen));
  world.Frame(kDt);
  ASSERT_EQ(seen.size(), 4u);
  ExpectRect({60, 150, 200, 100}, seen[0], "B moved to the front");
  ExpectRect({270, 150, 150, 100}, seen[1], "C after it");
  ExpectRect({430, 150, 120, 100}, seen[2], "the new button last");
  ExpectRect({40, 100, 540, 200}, seen[3], "content refitted");
}

TEST_F(StripTest, TheScrollPositionSlidesTheContentAcrossTheViewport) {
  AddItems(9);  // 20 + 9 * 100 + 8 * 10 + 30 = 1030 wide, 530 more than the viewport
  world.Frame(kDt);
  EXPECT_NEAR(view->ScrollableWidth(), 530, 1e-3f);

  struct Case {
    float position;
    float contentLeft;
  };
  for (const Case& c : {Case{0, 40}, Case{0.5f, -225}, Case{1, -490}, Case{0.25f, -92.5f}}) {
    // Set as a field, it is applied at the next layout...
    view->horizontalNormalizedPosition = c.position;
    world.Frame(kDt);
    EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-3f) << "position " << c.position << " as a field";
    // ... and through the setter at once.
    view->SetHorizontalNormalizedPosition(0.0f);
    view->SetHorizontalNormalizedPosition(c.position);
    EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-3f) << "position " << c.position << " through the setter";
  }
  view->SetHorizontalNormalizedPosition(1.5f);
  EXPECT_EQ(view->horizontalNormalizedPosition, 1.0f);
  EXPECT_NEAR(ContentLeft(), -490, 1e-3f);

  // At the end, the content's right edge stays on the viewport's right edge as the content grows.
  AddItem("Extra", {100, 100});
  world.Frame(kDt);
  glm::vec4 rect = ScreenRectOf(*content);
  EXPECT_NEAR(rect.x + rect.z, 540, 1e-3f);

  // Content narrower than the viewport stays at the start wherever the position is.
  for (Node* child : content->Children()) {
    if (child->Name() != "Item0") world.Destroy(child);
  }
  world.Frame(kDt);
  EXPECT_NEAR(ScreenRectOf(*content).z, 150, 1e-3f);
  EXPECT_NEAR(ContentLeft(), 40, 1e-3f);
  EXPECT_FALSE(view->MoreToTheLeft());
  EXPECT_FALSE(view->MoreToTheRight());
}

// A strip that centres what fits, and says on which side more is hidden.
TEST_F(StripTest, ContentThatFitsSitsInTheMiddleAndTheEdgesSayWhereMoreIs) {
  view->centerContentThatFits = true;
  AddItems(3);  // 20 + 300 + 20 + 30 = 370 wide in a 500 wide viewport
  world.Frame(kDt);
  EXPECT_NEAR(ContentLeft(), 40 + (500 - 370) / 2.0f, 1e-3f);
  EXPECT_FALSE(view->MoreToTheLeft());
  EXPECT_FALSE(view->MoreToTheRight());

  AddItems(6);  // 1030 wide: it scrolls as before, from the start
  world.Frame(kDt);
  EXPECT_NEAR(ContentLeft(), 40, 1e-3f);
  struct Case {
    float position;
    bool left;
    bool right;
  };
  for (const Case& c : {Case{0, false, true}, Case{0.5f, true, true}, Case{1, true, false}}) {
    view->SetHorizontalNormalizedPosition(c.position);
    EXPECT_EQ(view->MoreToTheLeft(), c.left) << "position " << c.position;
    EXPECT_EQ(view->MoreToTheRight(), c.right) << "position " << c.position;
  }
}

TEST_F(StripTest, ButtonsScrolledOutOfTheViewportAreNotHit) {
  AddItems(9);
  world.Frame(kDt);
  // Item4 spans 500..600 on screen, half past the viewport's right edge at 540; Item5 lies wholly past it.
  Tap(world, {520, 200});
  Tap(world, {560, 200});
  Tap(world, {660, 200});
  EXPECT_EQ(clicks, std::vector<std::string>{"Item4"});
  EXPECT_TRUE(UiSystem::RaycastAll(world, {660, 200}).empty());

  view->SetHorizontalNormalizedPosition(1);
  clicks.clear();
  Tap(world, {460, 200});  // Item8 now spans 410..510
  EXPECT_EQ(clicks, std::vector<std::string>{"Item8"});
}

TEST_F(StripTest, DraggingScrollsWithTheFingerAndDoesNotClick) {
  AddItems(9);
  world.Frame(kDt);
  const glm::vec2 onItem0{110, 200};

  // A finger that barely moves still taps.
  world.Input().QueuePointerDown(onItem0);
  world.Frame(kDt);
  world.Input().QueuePointerMove(onItem0 + glm::vec2(5, 3));
  world.Frame(kDt);
  world.Input().QueuePointerUp();
  world.Frame(kDt);
  EXPECT_EQ(clicks, std::vector<std::string>{"Item0"});
  EXPECT_EQ(view->horizontalNormalizedPosition, 0.0f);

  // Dragged 265 px to the left (half the hidden width), the content follows the finger all the way.
  clicks.clear();
  world.Input().QueuePointerDown(onItem0);
  world.Frame(kDt);
  for (float x : {104.0f, 60.0f, -155.0f}) {
    world.Input().QueuePointerMove({x, 200});
    world.Frame(kDt);
  }
  EXPECT_NEAR(view->horizontalNormalizedPosition, 0.5f, 1e-5f);
  EXPECT_NEAR(ContentLeft(), -225, 1e-3f);
  // Released over the button that is now under the finger: a drag never clicks.
  world.Input().QueuePointerMove({300, 200});
  world.Input().QueuePointerUp();
  world.Frame(kDt);
  EXPECT_TRUE(clicks.empty());

  // Dragging past the end stops there.
  world.Input().QueuePointerDown({300, 200});
  world.Frame(kDt);
  world.Input().QueuePointerMove({-700, 200});
  world.Frame(kDt);
  world.Input().QueuePointerUp();
  world.Frame(kDt);
  EXPECT_EQ(view->horizontalNormalizedPosition, 1.0f);

  // A strip that does not drag leaves the position alone, and the press clicks if it ends on the same button.
  view->dragToScroll = false;
  view->SetHorizontalNormalizedPosition(0);
  world.Input().QueuePointerDown(onItem0);
  world.Frame(kDt);
  world.Input().QueuePointerMove(onItem0 + glm::vec2(40, 0));
  world.Frame(kDt);
  world.Input().QueuePointerUp();
  world.Frame(kDt);
  EXPECT_EQ(view->horizontalNormalizedPosition, 0.0f);
  EXPECT_EQ(clicks, std::vector<std::string>{"Item0"});
}

}  // namespace
}  // namespace engine::ui_test
