// Clicks: a press and a release over the same interactable button, the topmost element deciding; what keeps a
// button from being clicked; opacity; the phase handlers run in; and what handlers may do while they run.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Two buttons side by side and an empty spot beside them.
class ClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = AddScreenCanvas(world).GetNode();
    left = &AddButtonNode(*root, "Left", At({100, 100}, {200, 100}));
    right = &AddButtonNode(*root, "Right", At({400, 100}, {200, 100}));
    Listen(*left);
    Listen(*right);
  }

  void Listen(Button& button) {
    button.AddClickHandler([this, name = button.GetNode()->Name()] { clicks.push_back(name); });
  }
  void Press(glm::vec2 at) {
    world.Input().QueuePointerDown(at);
    world.Frame(kDt);
  }
  void Move(glm::vec2 to) {
    world.Input().QueuePointerMove(to);
    world.Frame(kDt);
  }
  void Release() {
    world.Input().QueuePointerUp();
    world.Frame(kDt);
  }

  World world;
  Node* root = nullptr;
  Button* left = nullptr;
  Button* right = nullptr;
  std::vector<std::string> clicks;
  const glm::vec2 onLeft{200, 150};
  const glm::vec2 onRight{500, 150};
  const glm::vec2 nowhere{800, 800};
};

TEST_F(ClickTest, AClickIsAPressAndAReleaseOverTheSameButton) {
  struct Gesture {
    const char* what;
    std::vector<glm::vec2> path;  // pressed at the first point, moved through the rest, released at the last
    std::vector<std::string> expected;
  };
  const Gesture gestures[] = {
      {"held still on a button", {onLeft, onLeft}, {"Left"}},
      {"wandering inside the button", {onLeft, {110, 110}, {290, 190}}, {"Left"}},
      {"off the button and back", {onLeft, nowhere, onLeft}, {"Left"}},
      {"pressed on one, released on another", {onLeft, onRight}, {}},
      {"pressed on one, released off it", {onLeft, nowhere}, {}},
      {"pressed off, released on a button", {nowhere, onRight}, {}},
  };
  for (const Gesture& g : gestures) {
    clicks.clear();
    Press(g.path.front());
    for (size_t i = 1; i < g.path.size(); ++i) Move(g.path[i]);
    EXPECT_TRUE(clicks.empty()) << g.what << ": nothing is clicked before the release";
    Release();
    EXPECT_EQ(clicks, g.expected) << g.what;
  }

  // A press and a release within one frame click too.
  clicks.clear();
  Tap(world, onRight);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST_F(ClickTest, TheTopmostElementDecides) {
  // A later sibling lies over the left button: it takes the tap.
  Button& cover = AddButtonNode(*root, "Cover", At({150, 100}, {100, 100}));
  Listen(cover);
  Tap(world, onLeft);
  EXPECT_EQ(clicks, std::vector<std::string>{"Cover"});

  // An icon image inside a button is hit first and hands the tap to the button it belongs to.
  clicks.clear();
  AddImageNode(*right->GetNode(), "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
  Tap(world, onRight);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});

  // A caption lets the tap through unless it is made a target; a plain panel on top blocks the tap.
  clicks.clear();
  Node& caption = AddRectNode(*root, "Caption", At({400, 100}, {200, 100}));
  Label& text = *caption.AddComponent<Label>();
  Tap(world, onRight);
  text.raycastTarget = true;
  Tap(world, onRight);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});

  clicks.clear();
  text.raycastTarget = false;
  AddImageNode(*root, "Curtain", At({0, 0}, {1080, 400}));
  Tap(world, onRight);
  Tap(world, onLeft);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickTest, DisabledHiddenOrUntargetableButtonsGetNoClick) {
  struct Case {
    const char* what;
    std::function<void(Button&)> spoil;
  };
  const Case cases[] = {
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"its node hidden", [](Button& b) { b.GetNode()->SetActive(false); }},
      {"a hidden ancestor", [](Button& b) { b.GetNode()->Parent()->SetActive(false); }},
      {"the button component disabled", [](Button& b) { b.SetEnabled(false); }},
      {"its image not a target",
       [](Button& b) { b.GetNode()->GetComponent<Image>()->raycastTarget = false; }},
      {"its image disabled", [](Button& b) { b.GetNode()->GetComponent<Image>()->SetEnabled(false); }},
      {"its canvas disabled", [](Button& b) { Canvas::Of(*b.GetNode())->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    for (bool beforePress : {true, false}) {
      World fresh;
      Node& canvas = *AddScreenCanvas(fresh).GetNode();
      Node& holder = AddRectNode(canvas, "Holder", At({0, 0}, {1080, 1920}));
      Button& button = AddButtonNode(holder, "Button", At({100, 100}, {200, 100}));
      int count = 0;
      button.AddClickHandler([&] { ++count; });
      if (beforePress) c.spoil(button);
      fresh.Input().QueuePointerDown({200, 150});
      fresh.Frame(kDt);
      if (!beforePress) c.spoil(button);
      fresh.Input().QueuePointerUp();
      fresh.Frame(kDt);
      EXPECT_EQ(count, 0) << c.what << (beforePress ? " before the press" : " between press and release");
    }
  }
}

TEST_F(ClickTest, ANonInteractableButtonOnTopShieldsTheOneBelow) {
  Button& cover = AddButtonNode(*root, "Cover", At({100, 100}, {200, 100}));
  cover.interactable = false;
  Listen(cover);
  Tap(world, onLeft);
  EXPECT_TRUE(clicks.empty());
  // A disabled button component is no button at all: the tap goes to the next button up the tree.
  Button& inner = AddButtonNode(*right->GetNode(), "Inner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Listen(inner);
  inner.SetEnabled(false);
  Tap(world, onRight);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST_F(ClickTest, ADestroyedButtonIsNotClickedOnRelease) {
  Press(onLeft);
  world.Destroy(left->GetNode());
  Release();
  EXPECT_TRUE(clicks.empty());
  Tap(world, onRight);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST_F(ClickTest, OpacityChangesTheLookNotTheHits) {
  Node& panel = AddRectNode(*root, "Panel", At({0, 0}, {1080, 1920}));
  PanelGroup& outer = *root->AddComponent<PanelGroup>();
  PanelGroup& group = *panel.AddComponent<PanelGroup>();
  Button& button = AddButtonNode(panel, "Inside", At({100, 1000}, {200, 100}));
  Listen(button);
  button.GetNode()->GetComponent<Image>()->color = Color(1, 0, 0, 0.8f);

  outer.alpha = 0.5f;
  group.alpha = 0.5f;
  const UiGraphic& image = *button.GetNode()->GetComponent<Image>();
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(image.DrawColor().a, 0.2f);
  EXPECT_FLOAT_EQ(button.GetNode()->GetComponent<UiRect>()->EffectiveAlpha(), 0.25f);
  // A disabled group no longer counts.
  outer.SetEnabled(false);
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.5f);

  // Fully transparent, the panel is still there for the finger.
  group.alpha = 0.0f;
  EXPECT_FLOAT_EQ(image.DrawColor().a, 0.0f);
  Tap(world, {200, 1050});
  EXPECT_EQ(clicks, std::vector<std::string>{"Inside"});
}

// Reads the pointer in its tick and notes what it saw, as game code does.
class PointerWatcher : public Component {
 public:
  static constexpr std::string_view kTypeName = "PointerWatcher";
  std::vector<std::string> seen;
  const std::vector<std::string>* clicks = nullptr;

 private:
  void OnTick(float /*dt*/) override {
    if (!GetWorld().Input().Pointer().Pressed()) return;
    seen.push_back("pressed after " + std::to_string(clicks->size()) + " clicks");
  }
};

TEST_F(ClickTest, HandlersRunInTheUiPhaseBeforeTicksAndThePointerIsNotSwallowed) {
  RegisterTestTypes();
  ClickProbe& probe = *world.CreateNode("Probe")->AddComponent<ClickProbe>();
  left->onClick = {{&probe, "Ring"}, {&probe, "Knock"}};
  std::vector<FramePhase> handlerPhases;
  left->AddClickHandler([&] { handlerPhases.push_back(world.Phase()); });
  PointerWatcher& watcher = *world.CreateNode("Watcher")->AddComponent<PointerWatcher>();
  watcher.clicks = &clicks;
  world.Frame(kDt);

  Tap(world, onLeft);
  // Scene bindings first, in order, then the handlers added at run time, in order; all in the UI phase.
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"ring", "knock"}));
  EXPECT_EQ(probe.phases, (std::vector<FramePhase>{FramePhase::UiEvents, FramePhase::UiEvents}));
  EXPECT_EQ(handlerPhases, std::vector<FramePhase>{FramePhase::UiEvents});
  EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
  // The tick of that frame saw both the press over the button and the click already made.
  EXPECT_EQ(watcher.seen, std::vector<std::string>{"pressed after 1 clicks"});

  // Run-time handlers can be removed; the scene bindings stay.
  left->RemoveAllClickHandlers();
  EXPECT_EQ(left->ClickHandlerCount(), 0u);
  Tap(world, onLeft);
  EXPECT_EQ(probe.heard.size(), 4u);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ClickTest, HandlersMayClearOrDestroyTheirOwnButton) {
  int later = 0;
  left->AddClickHandler([&] {
    left->RemoveAllClickHandlers();
    world.Destroy(left->GetNode());
  });
  left->AddClickHandler([&] { ++later; });
  Tap(world, onLeft);
  // The click that was under way finishes: every handler it started with runs.
  EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
  EXPECT_EQ(later, 1);
  Tap(world, onLeft);
  EXPECT_EQ(later, 1);
}

// Frame services that note the phases they take part in.
class PhaseCounter : public WorldService, public FrameSystem {
 public:
  void RunPhase(World&, FramePhase phase) override { phases.push_back(phase); }
  std::vector<FramePhase> phases;
};
class Bystander final : public PhaseCounter {};
class Newcomer final : public PhaseCounter {};

TEST_F(ClickTest, AHandlerMayBringANewFrameServiceIntoTheWorld) {
  // Under AddressSanitizer this catches a frame loop that walks its systems while one is being added: a
  // system after the UI's keeps the loop going past the point where the list moved.
  world.Service<Bystander>();
  left->AddClickHandler([&] { world.Service<Newcomer>(); });
  Tap(world, onLeft);
  Newcomer* newcomer = world.FindService<Newcomer>();
  ASSERT_NE(newcomer, nullptr);
  EXPECT_EQ(newcomer->phases.back(), FramePhase::Render);
  EXPECT_EQ(world.FindService<Bystander>()->phases.back(), FramePhase::Render);
}

}  // namespace
}  // namespace engine::ui_test
