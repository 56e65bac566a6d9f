// The UI tweens and the material effects: what each writes on its first tick (in the frame it is started),
// how it ends, and, for the material effects, that only the effect's own renderer changes its look.
#include "game/fx/ui_effects.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game::ExtensionMethod {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = std::numbers::pi_v<float>;

class Runner final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "EffectRunner";
};

// A straight curve from `from` at 0 to `to` at 1.
ValueCurve Line(float from, float to) {
  float slope = to - from;
  return ValueCurve({{0, from, slope, slope}, {1, to, slope, slope}});
}

float Distance(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
}

// A world that has run one frame, so an effect started between frames ticks with that frame's dt, as it does
// when a game operation starts it.
class UiEffects : public ::testing::Test {
 protected:
  UiEffects() {
    runner = world.CreateNode("Runner")->AddComponent<Runner>();
    world.Frame(kDt);
  }

  void Start(Task task) { runner->StartTask(std::move(task)); }
  bool Running() const { return runner->RunningTaskCount() > 0; }
  // Frames until the runner has no task left, at most `limit`.
  int FramesUntilDone(int limit = 1000) {
    int frames = 0;
    while (Running() && frames < limit) {
      world.Frame(kDt);
      ++frames;
    }
    return frames;
  }

  engine::World world;
  Runner* runner = nullptr;
};

// --- OpenCanvasGroup ---------------------------------------------------------------------------------------

TEST_F(UiEffects, OpenCanvasGroupFadesInOrOut) {
  struct Case {
    bool visible;
    float from, to;  // the curve's ends
    bool activeBefore;
  };
  for (Case c : {Case{true, 0.0f, 1.0f, false}, Case{false, 1.0f, 0.0f, true}}) {
    Node* panel = world.CreateNode("Panel");
    panel->SetActive(c.activeBefore);
    auto* group = panel->AddComponent<PanelGroup>();
    group->alpha = 0.5f;
    Start(OpenCanvasGroup(group, 2.0f, c.visible ? Ends::Shown : Ends::Hidden, Line(c.from, c.to)));
    // Shown, with its first opacity, in the frame in which the panel is opened.
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_NEAR(group->alpha, c.from + (c.to - c.from) * 2.0f * kDt, 1e-5f);

    float previous = group->alpha;
    int frames = 0;
    while (Running()) {
      world.Frame(kDt);
      ++frames;
      if (Running()) {
        EXPECT_TRUE(panel->ActiveSelf()) << "hidden before the fade ended";
      }
      EXPECT_GE((group->alpha - previous) * (c.to - c.from), 0.0f) << "frame " << frames;
      previous = group->alpha;
    }
    EXPECT_NEAR(frames, 30, 1) << "speed 2 lasts half a second";
    EXPECT_FLOAT_EQ(group->alpha, c.to);
    EXPECT_EQ(panel->ActiveSelf(), c.visible);
  }
}

TEST_F(UiEffects, OpenCanvasGroupTakesTheCurveValueAsItIs) {
  auto* group = world.CreateNode("Panel")->AddComponent<PanelGroup>();
  Start(OpenCanvasGroup(group, 2.0f, Ends::Shown, *ValueCurve::Preset("pop")));
  float highest = group->alpha;
  while (Running()) {
    world.Frame(kDt);
    highest = std::max(highest, group->alpha);
  }
  EXPECT_GT(highest, 1.1f);  // the pop's overshoot is not cut at 1
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// --- MoveAnchorPos -----------------------------------------------------------------------------------------

TEST_F(UiEffects, MoveAnchorPosEndsExactlyOnTheTargetWhateverTheCurve) {
  struct Case {
    float curveEnd;  // the curve runs from 0 to this
    bool isActive;
  };
  const glm::vec2 initial(10, 20);
  const glm::vec3 final(110, -80, 999);  // z plays no part
  for (Case c : {Case{0.5f, false}, Case{2.0f, true}}) {
    Node* node = world.CreateNode("Banner");
    node->SetActive(false);
    auto* rect = node->AddComponent<UiRect>();
    rect->anchoredPosition = initial;
    Start(MoveAnchorPos(rect, final, 2.0f, c.isActive ? Ends::Shown : Ends::Hidden, Line(0.0f, c.curveEnd)));
    EXPECT_TRUE(node->ActiveSelf());
    float first = c.curveEnd * 2.0f * kDt;
    EXPECT_NEAR(rect->anchoredPosition.x, 10.0f + 100.0f * first, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.y, 20.0f - 100.0f * first, 1e-4f);

    glm::vec2 lastTick = rect->anchoredPosition;
    while (Running()) {
      // The curve's value is confined to [0, 1]: the rectangle never passes the target.
      EXPECT_LE(rect->anchoredPosition.x, 110.0f + 1e-4f);
      EXPECT_GE(rect->anchoredPosition.y, -80.0f - 1e-4f);
      lastTick = rect->anchoredPosition;
      world.Frame(kDt);
    }
    // The last tick stops where the curve leaves it; the end puts the rectangle on the target.
    float reached = std::min(c.curveEnd, 1.0f);
    EXPECT_NEAR(lastTick.x, 10.0f + 100.0f * reached, 1e-3f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(110, -80));
    EXPECT_EQ(node->ActiveSelf(), c.isActive);
  }
}

// --- FadeOutScreen -----------------------------------------------------------------------------------------

TEST_F(UiEffects, FadeOutScreenNeverActivatesItsImage) {
  for (bool isActive : {false, true}) {
    Node* node = world.CreateNode("Curtain");
    node->SetActive(false);
    auto* img = node->AddComponent<Image>();
    img->color = Color(0.2f, 0.4f, 0.6f, 0.9f);
    Start(FadeOutScreen(img, 1.0f, 0.0f, 2.0f, isActive ? Ends::Shown : Ends::Hidden));
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_NEAR(img->color.a, 1.0f - 2.0f * kDt, 1e-5f);
    for (int i = 0; i < 10; ++i) world.Frame(kDt);
    // Red, green and blue stay as they were at the start, even when someone else changes them meanwhile.
    img->color = Color(1, 0, 0, 1);
    world.Frame(kDt);
    EXPECT_EQ(img->color.r, 0.2f);
    EXPECT_NEAR(img->color.a, 1.0f - 12.0f * 2.0f * kDt, 1e-4f);
    while (Running()) {
      EXPECT_FALSE(node->ActiveSelf());
      world.Frame(kDt);
    }
    EXPECT_EQ(img->color, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(node->ActiveSelf(), isActive);
  }
}

// --- FillImageMeter ----------------------------------------------------------------------------------------

class FillImageMeterTest : public UiEffects {
 protected:
  FillImageMeterTest() {
    meter = world.CreateNode("Meter")->AddComponent<Image>();
    label = world.CreateNode("Percent")->AddComponent<Label>();
    label->GetNode()->SetActive(false);
  }

  Image* meter = nullptr;
  Label* label = nullptr;
};

TEST_F(FillImageMeterTest, AFullMeterCountsSecondsAndHidesItsLabel) {
  Start(FillImageMeter(meter, 0.0f, 1.0f, 2.0f, label));
  EXPECT_EQ(meter->fillAmount, 0.0f);
  EXPECT_TRUE(label->GetNode()->ActiveSelf());
  EXPECT_EQ(label->text, "");  // the first step waits for the next frame

  for (int i = 0; i < 60; ++i) world.Frame(kDt);
  EXPECT_EQ(label->text, "50%");
  EXPECT_NEAR(meter->fillAmount, 0.5f, 1e-4f);
  EXPECT_NEAR(FramesUntilDone(), 60, 1);
  EXPECT_EQ(label->text, "100%");
  EXPECT_FALSE(label->GetNode()->ActiveSelf());
  EXPECT_EQ(meter->fillAmount, 1.0f);
}

TEST_F(FillImageMeterTest, OnlyAMeterThatEndsOnAHundredPercentHidesItsLabel) {
  struct Case {
    float final;
    std::string text;
    bool labelShown;
  };
  const Case cases[] = {
      {0.8f, "80%", true},   {0.994f, "99%", true},   {0.996f, "100%", false},  // not full, but it reads 100%
      {1.0f, "100%", false}, {1.004f, "100%", false},
  };
  for (const Case& c : cases) {
    label->GetNode()->SetActive(false);
    Start(FillImageMeter(meter, 0.0f, c.final, 0.5f, label));
    EXPECT_NEAR(FramesUntilDone(), 30, 1);
    EXPECT_EQ(label->text, c.text) << c.final;
    EXPECT_EQ(label->GetNode()->ActiveSelf(), c.labelShown) << c.final;
    EXPECT_EQ(meter->fillAmount, c.final);
  }
}

TEST_F(FillImageMeterTest, LabelRoundsHalvesToEven) {
  struct Case {
    float value;
    std::string text;
  };
  for (const Case& c : {Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.625f, "62%"}, Case{0.875f, "88%"},
                        Case{0.42f, "42%"}}) {
    // A meter that starts and ends on the value, done in its first step.
    Start(FillImageMeter(meter, c.value, c.value, 0.001f, label));
    EXPECT_EQ(FramesUntilDone(), 1);
    EXPECT_EQ(label->text, c.text) << c.value;
  }
}

TEST_F(FillImageMeterTest, RunsWithoutALabelOrAfterItsLabelIsGone) {
  Start(FillImageMeter(meter, 0.2f, 0.9f, 1.0f, Ref<Label>()));
  EXPECT_NEAR(FramesUntilDone(), 60, 1);
  EXPECT_EQ(meter->fillAmount, 0.9f);

  // Destroyed half way: the meter goes on, and its end (a full meter would hide the label) skips it too.
  Start(FillImageMeter(meter, 0.0f, 1.0f, 1.0f, label));
  for (int i = 0; i < 30; ++i) world.Frame(kDt);
  EXPECT_EQ(label->text, "50%");
  world.Destroy(label->GetNode());
  EXPECT_NEAR(FramesUntilDone(), 30, 1);
  EXPECT_EQ(meter->fillAmount, 1.0f);
}

TEST_F(FillImageMeterTest, NoAllowedTimeNeverAdvancesNorEnds) {
  Start(FillImageMeter(meter, 0.3f, 1.0f, 0.0f, label));
  for (int i = 0; i < 300; ++i) world.Frame(kDt);
  EXPECT_TRUE(Running());
  EXPECT_EQ(meter->fillAmount, 0.3f);
  EXPECT_EQ(label->text, "30%");
  EXPECT_TRUE(label->GetNode()->ActiveSelf());
  runner->StopAllTasks();
}

// --- Material effects --------------------------------------------------------------------------------------

// A dress whose mesh shares its material with a sprite on the same node and with a second dress: an effect on
// the first dress must change its mesh's own copy alone.
class MaterialEffects : public UiEffects {
 protected:
  MaterialEffects() {
    shared = std::make_shared<engine::Material>();
    shared->SetFloat("_Flash", 0.7f);
    shared->SetFloat("_Emission", 0.5f);
    shared->SetColor("_Color", Color(1, 0, 0, 1));
    dress = world.CreateNode("Dress");
    sprite = dress->AddComponent<engine::SpriteRenderer>();
    sprite->sharedMaterial = shared;
    mesh = dress->AddComponent<engine::MeshRenderer>();
    mesh->sharedMaterial = shared;
    twin = world.CreateNode("Twin")->AddComponent<engine::MeshRenderer>();
    twin->sharedMaterial = shared;
  }

  // What the effect wrote on each tick, and what its end left. After every frame the test writes a marker
  // into the property: a tick overwrites it in the next frame, and only an end action can overwrite it in the
  // frame in which the task ends.
  template <class Value>
  struct Trace {
    std::vector<Value> ticks;
    Value afterEnd{};
  };
  template <class Value, class Read, class Write>
  Trace<Value> Run(Task task, Read read, Write write, Value marker) {
    Trace<Value> trace;
    Start(std::move(task));
    trace.ticks.push_back(read());
    while (Running()) {
      write(marker);
      world.Frame(kDt);
      if (Running()) trace.ticks.push_back(read());
    }
    trace.afterEnd = read();
    return trace;
  }
  Trace<float> RunOnFloat(Task task, std::string_view property) {
    return Run(
        std::move(task), [&] { return mesh->CurrentMaterial()->GetFloat(property); },
        [&](float value) { mesh->OwnMaterial().SetFloat(property, value); }, kMarker);
  }

  void ExpectOthersUntouched() {
    EXPECT_TRUE(mesh->HasOwnMaterial());
    EXPECT_EQ(sprite->CurrentMaterial(), shared.get());
    EXPECT_EQ(twin->CurrentMaterial(), shared.get());
    EXPECT_EQ(shared->GetFloat("_Flash"), 0.7f);
    EXPECT_EQ(shared->GetFloat("_Emission"), 0.5f);
    EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));
  }

  static constexpr float kMarker = 42.0f;
  std::shared_ptr<engine::Material> shared;
  Node* dress = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::MeshRenderer* mesh = nullptr;
  engine::MeshRenderer* twin = nullptr;
};

TEST_F(MaterialEffects, BlinKFlashPeaksAtHalfTimeAndWritesNothingAtTheEnd) {
  Trace<float> trace = RunOnFloat(BlinKFlash(dress, 2.0f, 3.0f), "_Flash");
  EXPECT_NEAR(trace.ticks.size(), 30u, 1u);
  EXPECT_NEAR(trace.ticks.front(), 3.0f * std::sin(kPi * 2.0f * kDt), 1e-5f);
  EXPECT_NEAR(*std::max_element(trace.ticks.begin(), trace.ticks.end()), 3.0f, 0.01f);
  EXPECT_NEAR(trace.ticks.back(), 0.0f, 1e-5f);
  EXPECT_EQ(trace.afterEnd, kMarker);
  ExpectOthersUntouched();
}

TEST_F(MaterialEffects, BlinkFlashModuHoldsTheTopForOneFrameThenResets) {
  Trace<float> trace = RunOnFloat(BlinkFlashModu(dress, 2.0f, 3.0f), "_Flash");
  EXPECT_NEAR(trace.ticks.size(), 30u, 1u);
  EXPECT_NEAR(trace.ticks.front(), 3.0f * 2.0f * kDt, 1e-5f);
  EXPECT_TRUE(std::is_sorted(trace.ticks.begin(), trace.ticks.end()));
  EXPECT_EQ(trace.ticks.back(), 3.0f);
  EXPECT_EQ(trace.afterEnd, 0.0f);
  ExpectOthersUntouched();
}

TEST_F(MaterialEffects, BlinkEmissionRisesFromItsStartValueAndEndsOnIt) {
  Trace<float> trace = RunOnFloat(BlinkEmission(dress, 2.0f, 2.0f), "_Emission");
  EXPECT_NEAR(trace.ticks.size(), 31u, 1u);
  EXPECT_NEAR(trace.ticks.front(), 0.5f + 2.0f * std::sin(kPi * 2.0f * kDt), 1e-5f);
  EXPECT_NEAR(*std::max_element(trace.ticks.begin(), trace.ticks.end()), 2.5f, 0.01f);
  // The last tick has passed 1, where the sine is not positive: the property is back on its start value.
  EXPECT_EQ(trace.ticks.back(), 0.5f);
  EXPECT_EQ(trace.afterEnd, kMarker);
  ExpectOthersUntouched();
}

TEST_F(MaterialEffects, BlinkTintStartsFromStartColNotTheMaterial) {
  const Color startCol(0.2f, 0.4f, 0.6f, 0.8f);
  const Color marker(0.1f, 0.9f, 0.1f, 0.3f);
  Trace<Color> trace = Run(
      BlinkTint(dress, startCol, 2.0f), [&] { return mesh->CurrentMaterial()->GetColor("_Color"); },
      [&](Color value) { mesh->OwnMaterial().SetColor("_Color", value); }, marker);
  EXPECT_NEAR(trace.ticks.size(), 30u, 1u);
  EXPECT_LT(Distance(trace.ticks.front(), startCol), 0.15f);  // the material was red
  Color middle = trace.ticks[trace.ticks.size() / 2];
  EXPECT_LT(Distance(middle, Color::White()), 0.01f);
  EXPECT_LT(Distance(trace.ticks.back(), startCol), 1e-5f);
  EXPECT_EQ(trace.afterEnd, marker);
  ExpectOthersUntouched();
}

// The effects look the material up on every tick: a dress given another material half way flashes that one.
TEST_F(MaterialEffects, FollowsAMaterialSwappedMidway) {
  Start(BlinkFlashModu(dress, 2.0f, 3.0f));
  for (int i = 0; i < 10; ++i) world.Frame(kDt);
  auto satin = std::make_shared<engine::Material>();
  mesh->sharedMaterial = satin;
  world.Frame(kDt);
  ASSERT_TRUE(mesh->HasOwnMaterial());
  EXPECT_NEAR(mesh->CurrentMaterial()->GetFloat("_Flash"), 3.0f * 12.0f * 2.0f * kDt, 1e-4f);
  EXPECT_EQ(satin->GetFloat("_Flash"), 0.0f);
  FramesUntilDone();
  EXPECT_EQ(mesh->CurrentMaterial()->GetFloat("_Flash"), 0.0f);
  EXPECT_EQ(shared->GetFloat("_Flash"), 0.7f);
}

}  // namespace
}  // namespace game::ExtensionMethod
