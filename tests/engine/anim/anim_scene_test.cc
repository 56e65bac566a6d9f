// A scene file declaring clips, a controller, an animator and a confetti effect: it loads, frames drive it,
// and controllers whose names do not fit together are refused with the place and the reason.
#include <gtest/gtest.h>

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/math/rotation.h"
#include "tests/engine/anim/anim_test_support.h"

namespace engine {
namespace {

using anim_test::Frames;

// The model idles, runs with "RunVal" and poses on "PoseIt"; the confetti bursts as the scene starts.
// The pose clip's keys are written out of order on purpose: the file's order must not matter.
const char* const kScene = R"({
  "assets": [
    {"type": "AnimationClip", "name": "GirlIdle", "fields": {"length": 2, "loop": true, "tracks": [
      {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 0]}]}]}},
    {"type": "AnimationClip", "name": "GirlRun", "fields": {"length": 1, "loop": true, "tracks": [
      {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 2]}]}]}},
    {"type": "AnimationClip", "name": "GirlPose", "fields": {"length": 1, "tracks": [
      {"path": "Arm", "property": "rotation", "keys": [{"time": 1, "value": [0, 0, 90]}, {"time": 0, "value": [0, 0, 0]}]}]}},
    {"type": "AnimatorController", "name": "GirlAnim", "fields": {
      "parameters": [{"name": "PoseIt", "kind": "trigger"}, {"name": "RunVal", "kind": "float", "default": 0.25},
                     {"name": "Happy", "kind": "bool", "default": true}],
      "states": [
        {"name": "Locomotion", "blend": {"parameter": "RunVal", "clipA": "GirlIdle", "clipB": "GirlRun"}},
        {"name": "Pose", "clip": "GirlPose"}],
      "transitions": [
        {"from": "any", "to": "Pose", "conditions": [{"parameter": "PoseIt", "mode": "trigger"},
                                                     {"parameter": "Happy", "mode": "equals", "value": true}]}]}}
  ],
  "nodes": [
    {"name": "Girl", "components": [{"type": "Animator", "fields": {"controller": "GirlAnim"}}],
     "children": [{"name": "Arm"}]},
    {"name": "Confetti", "position": [0, 3, 0], "rotation": [180, 0, 0], "components": [{"type": "ParticleEffect",
     "fields": {"count": 12, "lifetime": 0.5, "speed": [1, 2], "coneAngle": 45, "gravityScale": 0.5,
                "spin": [10, 20], "colors": ["#ff0000", [0, 0, 1]], "size": [0.1, 0.3], "playOnStart": true}}]}
  ]
})";

// GoogleTest calls SetUpTestSuite once, before the first test of the suite. Both tests load scene
// text that names its types as strings, such as "Animator", so the types have to be registered
// before any LoadSceneText call.
class AnimSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineTypes();
    RegisterAnimTypes();
  }
};

TEST_F(AnimSceneTest, LoadedSceneAnimatesAndBurstsAsFramesRun) {
  SceneLoadResult result = LoadSceneText(kScene, "anim.json");
  // An ASSERT, because the next step dereferences and moves out of result.scene, which a failed
  // load would not provide.
  ASSERT_TRUE(result.ok()) << result.error;
  World world;
  world.Adopt(std::move(*result.scene), 0, "anim");

  Node* girl = world.Find("Girl");
  Node* arm = world.Find("Girl/Arm");
  auto* animator = girl->GetComponent<Animator>();
  auto* confetti = world.Find("Confetti")->GetComponent<ParticleEffect>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(confetti, nullptr);
  // No frame has run yet. The state is already the first one in the file's list, and RunVal
  // already holds the file's default rather than 0.
  EXPECT_EQ(animator->CurrentStateName(), "Locomotion");
  EXPECT_FLOAT_EQ(animator->GetFloat("RunVal"), 0.25f);

  Frames(world, 1);
  // Idle holds z at 0 and run holds it at 2 with its single key. The file gives no blend
  // thresholds, so the default ones must turn RunVal 0.25 into a weight of 0.25: 0 + 2 * 0.25 =
  // 0.5.
  EXPECT_NEAR(girl->LocalPosition().z, 0.5f, 1e-5f) << "a quarter of the way from idle to run";
  // No code calls Play here: playOnStart throws all 12 pieces in the first frame, and one frame of
  // 1/60 s is far short of their 0.5 s lifetime.
  ASSERT_EQ(confetti->AliveCount(), 12u);
  // Turning the node 180 degrees about x points its up axis down. With at most 45 degrees off that
  // axis and a speed of at least 1, each piece starts with y velocity of about -0.7 or lower, and
  // gravity only lowers it further.
  for (const Particle& p : confetti->Particles()) {
    EXPECT_LT(p.velocity.y, 0.0f) << "the effect is turned upside down, so it throws downwards";
  }

  animator->SetFloat("RunVal", 1.0f);
  // The transition to Pose has two conditions, and both must hold. The trigger meets the first,
  // and Happy meets the second through its default of true, which the test leaves alone.
  animator->SetTrigger("PoseIt");
  Frames(world, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Pose");
  Frames(world, 30);
  // Entering Pose took the previous frame, so these 30 frames are 0.5 s of the clip, halfway from
  // 0 to 90 degrees. The file lists the key at time 1 first, so 45 also shows that loading sorted
  // the keys.
  EXPECT_LT(Angle(arm->LocalRotation(), Euler(0, 0, 45)), 1e-2f);
  // The burst is 32 frames old by now, about 0.53 s, just past its lifetime of 0.5 s.
  EXPECT_EQ(confetti->AliveCount(), 0u) << "half a second has passed";
}

TEST_F(AnimSceneTest, ControllersThatDoNotFitTogetherAreRefused) {
  struct Case {
    const char* controller;
    // A part of the expected message, looked up with find, so the words around it may change
    // without breaking the test.
    const char* reason;
  };
  // Each controller has one mistake, so the message can be tied to it. The conditions leave out
  // "mode", which then counts as a trigger; that is why the float RunVal is refused in the fourth
  // case. The last case fails on a value of the wrong kind, a 1 where a bool belongs, and its
  // reason includes the path down to that field.
  const Case cases[] = {
      {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "any", "to": "Psoe"}]})",
       "transition 0 (\"any\" -> \"Psoe\") to go to a state"},
      {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idel", "to": "Idle"}]})",
       "to come from a state"},
      {R"({"parameters": [{"name": "RunVal", "kind": "float"}], "states": [{"name": "Idle"}],
           "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "PoseIt"}]}]})",
       "to name a parameter of this controller, not \"PoseIt\""},
      {R"({"parameters": [{"name": "RunVal", "kind": "float"}], "states": [{"name": "Idle"}],
           "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "RunVal"}]}]})",
       "to name a trigger parameter; \"RunVal\" is a float"},
      {R"({"parameters": [{"name": "RunVal", "kind": "bool"}],
           "states": [{"name": "Run", "blend": {"parameter": "RunVal", "clipA": "Clip"}}]})",
       "the blend of state \"Run\" to name a float parameter"},
      {R"({"states": []})", "at least one state"},
      {R"({"parameters": [{"name": "Happy", "kind": "bool", "default": 1}], "states": [{"name": "Idle"}]})",
       "parameters/0/default: expected true or false"},
  };
  for (const Case& c : cases) {
    // The good clip comes first so that "clipA": "Clip" has something to refer to. It also puts
    // the controller under test at index 1, which the /assets/1/fields check below relies on. The
    // closing text ends the controller asset, the asset list and the document.
    std::string text = std::string(R"({"assets": [{"type": "AnimationClip", "name": "Clip"},
        {"type": "AnimatorController", "name": "Bad", "fields": )") +
                       c.controller + "}]}";
    SceneLoadResult result = LoadSceneText(text, "bad.json");
    EXPECT_FALSE(result.ok()) << c.reason;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("bad.json: /assets/1/fields"), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace engine
