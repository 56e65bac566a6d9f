#include "game/fx/node_tweens.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "tests/support/expect_near.h"

namespace game::ExtensionMethod {
namespace {

using engine::testing::ExpectNear;
using engine::testing::ExpectSameRotation;
// A tween's rotations come out of slerps and Euler conversions: a twentieth of a degree.
constexpr float kRotationDegrees = 0.05f;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = std::numbers::pi_v<float>;

class Runner final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TweenRunner";
};

ValueCurve Linear() {
  return *ValueCurve::Preset("linear");
}
ValueCurve Line(float from, float to) {
  return ValueCurve({{0, from, to - from, to - from}, {1, to, to - from, to - from}});
}

// A world that has run one frame, so tweens started between frames tick with that frame's dt, as they would
// in the frame in which a station starts them.
class Tweens : public ::testing::Test {
 protected:
  Tweens() {
    node = world.CreateNode("Target");
    runner = world.CreateNode("Runner")->AddComponent<Runner>();
    world.Frame(kDt);
  }

  engine::TaskHandle Start(Task task) { return runner->StartTask(std::move(task)); }
  // Frames until the runner has no task left, at most `limit`.
  int FramesUntilDone(int limit = 1000) {
    int frames = 0;
    while (runner->RunningTaskCount() > 0 && frames < limit) {
      world.Frame(kDt);
      ++frames;
    }
    return frames;
  }

  engine::World world;
  Node* node = nullptr;
  Runner* runner = nullptr;
};

TEST_F(Tweens, MoveObjectTicksAtOnceAndEndsExactly) {
  struct Case {
    float speed;
    int frames;  // frames after the start frame until the end actions have run
  };
  // speed 2 at 60 frames/s: lerp reaches 1 on the 30th tick (tick 1 is in the start frame), the end runs on
  // the next resumption. speed 100: the first tick already passes 1.
  for (Case c : {Case{2.0f, 30}, Case{100.0f, 1}}) {
    node->SetPosition(glm::vec3(0));
    node->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 target(6, 0, 0);
    glm::quat targetRotation = engine::Euler(0, 90, 0);
    Start(MoveObject(node, target, targetRotation, c.speed, Ends::Hidden, Linear()));
    float first = std::min(kDt * c.speed, 1.0f);
    ExpectNear(node->Position(), target * first);
    EXPECT_EQ(FramesUntilDone(), c.frames) << c.speed;
    ExpectNear(node->Position(), target);
    EXPECT_EQ(node->Rotation(), targetRotation);
    EXPECT_FALSE(node->ActiveSelf());
    node->SetActive(true);
  }
}

TEST_F(Tweens, MoveObjectConfinesOvershootingCurveAndCopiesArguments) {
  glm::vec3 target(0, 10, 0);
  Start(MoveObject(node, target, glm::quat(1, 0, 0, 0), 1.0f, Ends::Shown, Line(-1.0f, 2.0f)));
  target = glm::vec3(100);  // a later change of the caller's variable does not reach the tween
  float lowest = 0, highest = 0;
  while (runner->RunningTaskCount() > 0) {
    world.Frame(kDt);
    lowest = std::min(lowest, node->Position().y);
    highest = std::max(highest, node->Position().y);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 10.0f);
  ExpectNear(node->Position(), glm::vec3(0, 10, 0));
}

TEST_F(Tweens, MoveObjectDestroysAfterTheEndState) {
  Ref<Node> ref(node);
  Start(MoveObject(node, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), 100.0f, Ends::Shown, Linear(),
                   Afterwards::Destroy));
  world.Frame(kDt);
  EXPECT_FALSE(ref);
}

TEST_F(Tweens, MoveObjectXYZArcsAndFollowsItsTarget) {
  Node* goal = world.CreateNode("Goal");
  goal->SetPosition(glm::vec3(4, 0, 0));
  Start(MoveObjectXYZ(node, glm::vec3(0), glm::quat(1, 0, 0, 0), 1.0f, Ends::Shown, Linear(), Linear(),
                      Linear(), glm::vec3(0, 2, 0), goal));
  float lerp = kDt;
  for (int i = 0; i < 29; ++i) {
    world.Frame(kDt);
    lerp += kDt;
  }
  // y: mix(0, 0 + sin(π c) · 2, c) with c = lerp.
  EXPECT_NEAR(node->Position().y, std::sin(kPi * lerp) * 2.0f * lerp, 1e-4f);
  EXPECT_NEAR(node->Position().x, 4.0f * lerp, 1e-4f);
  goal->SetPosition(glm::vec3(8, 0, 0));
  FramesUntilDone();
  ExpectNear(node->Position(), glm::vec3(8, 0, 0));
}

TEST_F(Tweens, RollTurnsOneFullTurnAndEndsOnInitRot) {
  glm::quat initRot = engine::Euler(10, 20, 0);
  Start(Roll(node, initRot, glm::vec3(0, 0, 1), 2.0f, Linear(), Ends::Shown, Space::World));
  for (int i = 0; i < 14; ++i) world.Frame(kDt);
  // Part way: 15 ticks of 2/60 is half a turn.
  ExpectSameRotation(node->Rotation(), initRot * engine::Euler(0, 0, 180), kRotationDegrees);
  FramesUntilDone();
  ExpectSameRotation(node->Rotation(), initRot, kRotationDegrees);
}

TEST_F(Tweens, SqueezeWithNoTimesAppliesOneUniformTick) {
  node->SetActive(false);
  Start(Squeeze(node, glm::vec3(2, 5, 7), glm::vec3(1, 0, 0), 0.5f, 1.0f, 0));
  EXPECT_TRUE(node->ActiveSelf());
  ExpectNear(node->LocalScale(), glm::vec3(2));
  EXPECT_EQ(FramesUntilDone(), 1);
}

TEST_F(Tweens, SqueezeRunsTimesHalfWaves) {
  Start(Squeeze(node, glm::vec3(1), glm::vec3(0, 1, 0), 0.5f, 2.0f, 2));
  for (int i = 0; i < 14; ++i) world.Frame(kDt);  // lerpVal = 0.5: the first half-wave's crest
  ExpectNear(node->LocalScale(), glm::vec3(1, 1.5f, 1));
  for (int i = 0; i < 30; ++i) world.Frame(kDt);  // lerpVal = 1.5: the second half-wave squashes
  ExpectNear(node->LocalScale(), glm::vec3(1, 0.5f, 1));
  EXPECT_NEAR(FramesUntilDone(), 16, 1);  // float sums may need one more clamped tick
}

TEST_F(Tweens, PopObjResetRules) {
  struct Case {
    Ends isActive;
    HiddenScale dontReset;
    glm::vec3 endScale;
  };
  ValueCurve grow = Line(0.0f, 2.0f);
  for (Case c : {Case{Ends::Hidden, HiddenScale::Restore, glm::vec3(3)},
                 Case{Ends::Hidden, HiddenScale::Keep, glm::vec3(6)},
                 Case{Ends::Shown, HiddenScale::Restore, glm::vec3(6)}}) {
    node->SetLocalScale(glm::vec3(3));
    node->SetActive(false);
    Start(PopObj(node, grow, 4.0f, 0.1f, 0.1f, c.isActive, c.dontReset));
    EXPECT_FALSE(node->ActiveSelf());  // still in the start wait
    FramesUntilDone();
    EXPECT_EQ(node->ActiveSelf(), c.isActive == Ends::Shown);
    ExpectNear(node->LocalScale(), c.endScale, 1e-3f);
  }
}

TEST_F(Tweens, BlewUpScaleEndsQuietlyWhenItsNodeGoes) {
  Start(BlewUpScale(node, glm::vec3(1), 0.2f, 4.0f));
  world.Frame(kDt);
  EXPECT_GT(node->LocalScale().x, 1.0f);
  world.Destroy(node);
  EXPECT_EQ(FramesUntilDone(), 1);

  Node* other = world.CreateNode("Other");
  Start(BlewUpScale(other, glm::vec3(2), 0.2f, 4.0f));
  for (int i = 0; i < 6; ++i) world.Frame(kDt);  // lerp 7/15: close to the crest at 0.5
  EXPECT_NEAR(other->LocalScale().x, 2.0f + 0.4f * std::sin(kPi * 7 * kDt * 4), 1e-4f);
  FramesUntilDone();
  ExpectNear(other->LocalScale(), glm::vec3(2));
}

TEST_F(Tweens, BounceLastsItsDurationWithFallingAmplitude) {
  // 3 cycles at speed 3: one second of game time, amplitude height / n in cycle n.
  Start(Bounce(node, 3, 3.0f, 0.3f));
  ExpectNear(node->LocalScale(), glm::vec3(1));  // the start waits for the end of the frame untouched
  float peak[4] = {0, 0, 0, 0};
  int frames = 0;
  double startTime = world.Time() - 0.02;
  while (runner->RunningTaskCount() > 0 && frames < 200) {
    world.Frame(kDt);
    ++frames;
    float e = static_cast<float>(world.Time() - startTime);
    int n = static_cast<int>(std::ceil(e * 3));
    if (n >= 1 && n <= 3) peak[n] = std::max(peak[n], std::fabs(node->LocalScale().x - 1.0f));
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_NEAR(peak[1], 0.3f, 0.01f);
  EXPECT_NEAR(peak[2], 0.15f, 0.01f);
  EXPECT_NEAR(peak[3], 0.1f, 0.01f);
}

TEST_F(Tweens, ShakeTurnsAboutItsAxisAndLeavesTheLastTick) {
  Start(Shake(node, 2, 4.0f, 10.0f, glm::vec3(0, 1, 0)));
  float largest = 0;
  while (runner->RunningTaskCount() > 0) {
    world.Frame(kDt);
    largest = std::max(largest, engine::Angle(node->Rotation(), glm::quat(1, 0, 0, 0)));
  }
  EXPECT_NEAR(largest, 10.0f, 0.5f);
}

TEST_F(Tweens, ButtonTweensStepAtMostFiveUnitsPerSecond) {
  node->SetLocalPosition(glm::vec3(1, 1, 1));
  Start(ButtonPressed(node, 10.0f, 1.0f));
  float previous = node->LocalPosition().z;
  EXPECT_NEAR(previous, 1.0f - 5.0f * kDt, 1e-5f);
  for (int i = 0; i < 20; ++i) {
    world.Frame(kDt);
    float z = node->LocalPosition().z;
    EXPECT_LE(std::fabs(z - previous), 5.0f * kDt + 1e-5f);
    previous = z;
  }
  FramesUntilDone();
  ExpectNear(node->LocalPosition(), glm::vec3(1, 1, 1));

  // With a direction, every tick steps from the fixed origin: never farther than 5 dt from it.
  glm::vec3 origin(0, 0, 0);
  Start(ButtonPressedWithDirection(node, origin, glm::vec3(0, 1, 0), 10.0f, 1.0f));
  while (runner->RunningTaskCount() > 0) {
    EXPECT_LE(glm::distance(node->LocalPosition(), origin), 5.0f * kDt + 1e-5f);
    world.Frame(kDt);
  }
  ExpectNear(node->LocalPosition(), glm::vec3(1, 1, 1));
}

TEST_F(Tweens, CurveMovesEndOnTheirSecondAnchor) {
  auto anchor = [&](const char* name, glm::vec3 p) {
    Node* a = world.CreateNode(name);
    a->SetPosition(p);
    world.CreateNode("In", a)->SetPosition(p);
    world.CreateNode("Out", a)->SetPosition(p);
    return a;
  };
  Node* a = anchor("A", glm::vec3(0));
  Node* b = anchor("B", glm::vec3(0, 0, 5));
  Start(MoveObjectOnCurveWithRotation(node, a, b, glm::vec3(0, -1, 0), 3.0f));
  FramesUntilDone();
  ExpectNear(node->Position(), glm::vec3(0, 0, 5));
  ExpectNear(node->Forward(), glm::vec3(0, 0, 1));
  Start(MoveObjectOnCurveWithoutRotation(node, b, a, 3.0f));
  FramesUntilDone();
  ExpectNear(node->Position(), glm::vec3(0));
}

}  // namespace
}  // namespace game::ExtensionMethod
