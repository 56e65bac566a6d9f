// The animator's state machine, driven frame by frame: triggers that fire once, float thresholds, a 1-D
// blend, exit times, looping states, warnings for unknown names, and the run-time state the dump shows.
#include "engine/anim/animator.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/field_io.h"
#include "engine/core/scene_dump.h"
#include "engine/core/scene_references.h"
#include "engine/math/rotation.h"
#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/log_expect.h"

namespace engine {
namespace {

using namespace anim_test;

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    girl = world.CreateNode("Girl");
    arm = world.CreateNode("Arm", girl);
    animator = girl->AddComponent<Animator>();
    controller = std::make_shared<AnimatorController>();
    controller->SetName("GirlAnim");
  }

  // Hands the controller to the animator once the test has filled it in.
  void Use() { animator->controller = controller; }

  World world;
  Node* girl;
  Node* arm;
  Animator* animator;
  std::shared_ptr<AnimatorController> controller;
};

// Idle holds the model still; Pose raises her over one second and holds; she returns to Idle once Pose has
// played through.
class PoseTriggerTest : public AnimatorTest {
 protected:
  PoseTriggerTest() {
    controller->parameters = {Parameter("PoseIt", ParameterKind::Trigger)};
    controller->states = {
        State("Idle", HoldPosition("Idle", {0, 0, 0})),
        State("Pose", Clip("Pose", 1.0f, false,
                           {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}})})),
    };
    controller->transitions = {
        Transition("any", "Pose", {Condition("PoseIt", ConditionMode::Trigger)}),
        Transition("Pose", "Idle", {}, 1.0f),
    };
    Use();
  }
};

TEST_F(PoseTriggerTest, TriggerMovesToThePoseStateOnceAndIsConsumed) {
  Frames(world, 5);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  animator->SetTrigger("PoseIt");
  EXPECT_TRUE(animator->IsTriggerSet("PoseIt"));
  Frames(world, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Pose");
  EXPECT_FALSE(animator->IsTriggerSet("PoseIt")) << "the transition consumes its trigger";
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);

  // Had the trigger stayed set, the state would restart every frame and never rise.
  Frames(world, 30);
  EXPECT_EQ(animator->CurrentStateName(), "Pose");
  EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(girl->LocalPosition().y, 0.5f, 1e-4f);

  // "any" never re-enters the state already playing, so firing again mid-pose does not restart it.
  animator->SetTrigger("PoseIt");
  Frames(world, 6);
  EXPECT_NEAR(animator->StateTime(), 0.6f, 1e-4f);
  animator->ResetTrigger("PoseIt");
  EXPECT_FALSE(animator->IsTriggerSet("PoseIt"));
}

TEST_F(PoseTriggerTest, ExitTimeWaitsForThePoseToPlayThrough) {
  animator->SetTrigger("PoseIt");
  Frames(world, 1);
  Frames(world, 55);
  EXPECT_EQ(animator->CurrentStateName(), "Pose");
  EXPECT_LT(animator->NormalizedTime(), 1.0f);
  Frames(world, 10);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_NEAR(girl->LocalPosition().y, 0.0f, 1e-6f);

  // Back in Idle, the trigger works again.
  animator->SetTrigger("PoseIt");
  Frames(world, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Pose");
}

TEST_F(AnimatorTest, FloatThresholdsSwitchBetweenIdleAndRun) {
  controller->parameters = {Parameter("RunVal", ParameterKind::Float)};
  controller->states = {State("Idle", HoldPosition("Idle", {0, 0, 0})),
                        State("Run", HoldPosition("Run", {0, 0, 1}))};
  controller->transitions = {
      Transition("Idle", "Run", {Condition("RunVal", ConditionMode::Greater, 0.1f)}),
      Transition("Run", "Idle", {Condition("RunVal", ConditionMode::Less, 0.1f)}),
  };
  Use();
  struct Step {
    float runVal;
    const char* state;
  };
  // 0.1 itself is neither greater nor less: whichever state is playing stays.
  const Step steps[] = {{0.05f, "Idle"}, {0.1f, "Idle"}, {0.2f, "Run"},
                        {0.1f, "Run"},   {1.0f, "Run"},  {0.0f, "Idle"}};
  for (const Step& step : steps) {
    animator->SetFloat("RunVal", step.runVal);
    Frames(world, 1);
    EXPECT_EQ(animator->CurrentStateName(), step.state) << "RunVal " << step.runVal;
    EXPECT_FLOAT_EQ(animator->GetFloat("RunVal"), step.runVal);
    EXPECT_NEAR(girl->LocalPosition().z, std::string(step.state) == "Run" ? 1.0f : 0.0f, 1e-6f);
  }
}

TEST_F(AnimatorTest, BoolConditionsCompareWithTheirValue) {
  controller->parameters = {Parameter("Seated", ParameterKind::Bool)};
  controller->states = {State("Stand", nullptr), State("Sit", nullptr)};
  TransitionCondition seated = Condition("Seated", ConditionMode::Equals);
  TransitionCondition standing = seated;
  standing.value = false;
  controller->transitions = {Transition("Stand", "Sit", {seated}), Transition("Sit", "Stand", {standing})};
  Use();
  Frames(world, 2);
  EXPECT_EQ(animator->CurrentStateName(), "Stand");
  animator->SetBool("Seated", true);
  Frames(world, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Sit");
  EXPECT_TRUE(animator->GetBool("Seated"));
  Frames(world, 2);
  EXPECT_EQ(animator->CurrentStateName(), "Sit")
      << "a bool, unlike a trigger, is not consumed and holds its state";
  animator->SetBool("Seated", false);
  Frames(world, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Stand");
}

// Idle stands at the origin facing +z at scale 1; Run stands at x = 2, turned 90 degrees, at scale 3.
class BlendTest : public AnimatorTest {
 protected:
  void MakeLocomotion(float thresholdA, float thresholdB) {
    auto pose = [](const char* name, glm::vec3 position, float yaw, float scale) {
      return Clip(name, 1.0f, true,
                  {Track("", AnimatedProperty::Position, {{0.0f, position}}),
                   Track("", AnimatedProperty::Rotation, {{0.0f, {0, yaw, 0}}}),
                   Track("", AnimatedProperty::Scale, {{0.0f, glm::vec3(scale)}})});
    };
    controller->parameters = {Parameter("RunVal", ParameterKind::Float)};
    AnimatorState locomotion;
    locomotion.name = "Locomotion";
    locomotion.blend = {"RunVal", pose("Idle", {0, 0, 0}, 0, 1), pose("Run", {2, 0, 0}, 90, 3), thresholdA,
                        thresholdB};
    controller->states = {locomotion};
    Use();
  }
};

TEST_F(BlendTest, WeightMixesPositionsAndScalesAndSlerpsRotations) {
  struct Case {
    float thresholdA, thresholdB, runVal, weight;
  };
  const Case cases[] = {
      {0, 1, 0.0f, 0.0f},       {0, 1, 0.5f, 0.5f},   {0, 1, 1.0f, 1.0f},  // the character's run blend
      {0, 1, -1.0f, 0.0f},      {0, 1, 2.0f, 1.0f},                        // saturated outside the thresholds
      {0.2f, 0.6f, 0.4f, 0.5f}, {1, 0, 0.25f, 0.75f},                      // offset and reversed thresholds
  };
  for (const Case& c : cases) {
    MakeLocomotion(c.thresholdA, c.thresholdB);
    animator->SetFloat("RunVal", c.runVal);
    Frames(world, 1);
    SCOPED_TRACE("thresholds " + std::to_string(c.thresholdA) + ".." + std::to_string(c.thresholdB) +
                 ", RunVal " + std::to_string(c.runVal));
    EXPECT_NEAR(girl->LocalPosition().x, 2.0f * c.weight, 1e-5f);
    EXPECT_NEAR(girl->LocalScale().y, 1.0f + 2.0f * c.weight, 1e-5f);
    EXPECT_LT(Angle(girl->LocalRotation(), Euler(0, 90.0f * c.weight, 0)), 1e-2f);
    controller = std::make_shared<AnimatorController>();  // a fresh controller restarts the animator
  }
}

TEST_F(BlendTest, BlendedClipsOfDifferentLengthsStayInStep) {
  // Both clips slide x from 0 to 1 over their own length; played in step, they agree at every moment.
  auto slide = [](const char* name, float length) {
    return Clip(name, length, true,
                {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {length, {1, 0, 0}}})});
  };
  controller->parameters = {Parameter("RunVal", ParameterKind::Float, 0.5f)};
  AnimatorState locomotion;
  locomotion.name = "Locomotion";
  locomotion.blend = {"RunVal", slide("Walk", 1.0f), slide("Run", 3.0f), 0.0f, 1.0f};
  controller->states = {locomotion};
  Use();
  Frames(world, 60);  // one second of a state two seconds long at this weight
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(girl->LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndSpeedScalesItsClock) {
  auto spin = Clip("Spin", 1.0f, true,
                   {Track("Arm", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}})});
  AnimatorState state = State("Spin", spin);
  state.speed = 2.0f;
  controller->states = {state};
  Use();
  Frames(world, 45);  // 0.75 s at double speed: one and a half passes
  EXPECT_NEAR(animator->StateTime(), 1.5f, 1e-4f);
  EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 1e-4f);
  EXPECT_NEAR(arm->LocalPosition().x, 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorsHoldStill) {
  controller->states = {State(
      "Slide", Clip("Slide", 10.0f, false,
                    {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {10.0f, {10, 0, 0}}})}))};
  Use();
  Frames(world, 6);
  float before = animator->StateTime();
  animator->SetEnabled(false);
  Frames(world, 6);
  EXPECT_FLOAT_EQ(animator->StateTime(), before);
  animator->SetEnabled(true);
  girl->SetActive(false);
  Frames(world, 6);
  EXPECT_FLOAT_EQ(animator->StateTime(), before);
  girl->SetActive(true);
  Frames(world, 6);
  EXPECT_NEAR(animator->StateTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParameterNamesWarnOncePerName) {
  controller->parameters = {Parameter("PoseIt", ParameterKind::Trigger),
                            Parameter("RunVal", ParameterKind::Float)};
  controller->states = {State("Idle", nullptr)};
  Use();
  testing::ExpectLog(LogLevel::Warning, "no float parameter \"Speed\"");
  testing::ExpectLog(LogLevel::Warning, "no float parameter \"PoseIt\"");
  testing::ExpectLog(LogLevel::Warning, "no trigger parameter \"Posit\"");
  animator->SetFloat("Speed", 1.0f);
  animator->SetFloat("Speed", 2.0f);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
  animator->SetFloat("PoseIt", 1.0f);  // a trigger, not a float
  EXPECT_FALSE(animator->IsTriggerSet("PoseIt"));
  animator->SetTrigger("Posit");
  animator->SetTrigger("Posit");
  std::string log = testing::LoggedText();
  for (const char* name : {"\"Speed\"", "\"PoseIt\"", "\"Posit\""}) {
    size_t count = 0;
    for (size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << name << " in:\n" << log;
  }
  EXPECT_NE(log.find("Animator on \"Girl\""), std::string::npos) << log;
}

TEST_F(AnimatorTest, ParametersStartAtTheControllersDefaults) {
  controller->parameters = {Parameter("RunVal", ParameterKind::Float, 0.25f),
                            Parameter("Happy", ParameterKind::Bool)};
  controller->parameters[1].defaultBool = true;
  controller->states = {State("Idle", nullptr), State("Run", nullptr)};
  Use();
  EXPECT_EQ(animator->CurrentStateName(), "Idle") << "the first state is the default";
  EXPECT_FLOAT_EQ(animator->GetFloat("RunVal"), 0.25f);
  EXPECT_TRUE(animator->GetBool("Happy"));
}

TEST_F(PoseTriggerTest, RunTimeStateShowsInDumpsButNotInFilesOrCopies) {
  animator->SetTrigger("PoseIt");
  Frames(world, 31);
  Json dump = Json::parse(DumpWorld(world));
  const Json* fields = nullptr;
  for (const Json& node : dump["nodes"]) {
    if (node["path"] == "Girl") fields = &node["components"][0]["fields"];
  }
  ASSERT_NE(fields, nullptr) << dump.dump(2);
  EXPECT_EQ((*fields)["state"], "Pose");
  EXPECT_NEAR((*fields)["stateTime"].get<float>(), 0.5f, 1e-4f);
  EXPECT_EQ((*fields)["parameters"][0]["name"], "PoseIt");
  EXPECT_EQ((*fields)["parameters"][0]["value"], false);

  // A scene file must load again, and the loader refuses fields it does not know.
  Json file = Json::object();
  PathReferences references(world.SceneRoot(), world.TemplateRoot(), world.Assets());
  JsonWriter writer(file, references, JsonWriter::Purpose::File);
  animator->Reflect(writer);
  EXPECT_EQ(file.size(), 1u) << file.dump();
  EXPECT_TRUE(file.contains("controller"));

  // A copy is a fresh animator on the same controller.
  Node* copy = world.Instantiate(*girl);
  auto* copied = copy->GetComponent<Animator>();
  EXPECT_EQ(copied->controller, controller);
  EXPECT_EQ(copied->CurrentStateName(), "Idle");
  EXPECT_EQ(copied->StateTime(), 0.0f);
}

}  // namespace
}  // namespace engine
