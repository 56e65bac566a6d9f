// Clip sampling: straight lines between keys, held values outside them, rotations through the game's one
// Euler convention, and clip time that wraps for loops and clamps otherwise.
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/math/rotation.h"
#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/expect_near.h"

namespace engine {
namespace {

using anim_test::Clip;
using anim_test::Track;

// Between two keys the value moves in proportion to time; before the first key and after the last
// it stays at that key's value.
TEST(AnimationClipTest, PositionIsLinearBetweenKeysAndHeldOutsideThem) {
  // Keys start late and end early inside the clip, so holding and extrapolating give different answers.
  ClipTrack track =
      Track("", AnimatedProperty::Position, {{0.5f, {0, 0, 0}}, {1.5f, {2, 4, 0}}, {2.5f, {2, 4, 6}}});
  struct Case {
    float time;
    glm::vec3 expected;
  };
  // At 2.25 the time is three quarters of the way from the key at 1.5 to the one at 2.5, so z is 6
  // * 0.75 = 4.5. Extending the lines instead of holding would give x = -1 at time 0 and z = 9 at
  // time 3.
  const Case cases[] = {
      {-1.0f, {0, 0, 0}}, {0.0f, {0, 0, 0}},     {0.5f, {0, 0, 0}}, {1.0f, {1, 2, 0}},
      {1.5f, {2, 4, 0}},  {2.25f, {2, 4, 4.5f}}, {2.5f, {2, 4, 6}}, {3.0f, {2, 4, 6}},
  };
  for (const Case& c : cases)
    testing::ExpectNear(track.Evaluate(c.time), c.expected, 1e-5f, "t = " + std::to_string(c.time));
}

TEST(AnimationClipTest, RotationKeysAreEulerDegreesAndSlerp) {
  // The second key turns about two axes at once, since with a single non-zero angle the order of
  // the turns would make no difference.
  ClipTrack track = Track("", AnimatedProperty::Rotation, {{0.0f, {30, 0, 0}}, {1.0f, {30, 90, 0}}});
  // The keys go through engine::Euler (z, then x, then y), not glm's own angle order.
  EXPECT_LT(Angle(track.EvaluateRotation(0.0f), Euler(30, 0, 0)), 1e-3f);
  // Time 5 is far past the last key, so the rotation is held there just as a position is.
  EXPECT_LT(Angle(track.EvaluateRotation(5.0f), Euler(30, 90, 0)), 1e-3f);
  glm::quat half = track.EvaluateRotation(0.5f);
  EXPECT_LT(Angle(half, Slerp(Euler(30, 0, 0), Euler(30, 90, 0), 0.5f)), 1e-3f);
  // A second check that does not call Slerp: halfway in time must also be halfway in angle from
  // the first key.
  EXPECT_NEAR(Angle(half, Euler(30, 0, 0)), Angle(Euler(30, 0, 0), Euler(30, 90, 0)) / 2.0f, 1e-2f);
}

TEST(AnimationClipTest, SampleWritesTheLocalTransformsOfChildPaths) {
  Node root("Girl");
  Node* arm = root.CreateChild("Arm");
  Node* hand = arm->CreateChild("Hand");
  // A start value far from the clip's, so the check on the root below passes only if Sample
  // overwrites it.
  root.SetLocalPosition({9, 9, 9});
  // Paths are relative to the node given to Sample, and the empty path is that node itself.
  // "Arm/Missing" matches no child, and the other three tracks must still be applied.
  auto clip = Clip("Wave", 1.0f, false,
                   {Track("Arm/Hand", AnimatedProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}}),
                    Track("Arm", AnimatedProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}}),
                    Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}}),
                    Track("Arm/Missing", AnimatedProperty::Position, {{0.0f, {5, 5, 5}}})});
  clip->Sample(root, 0.5f);
  testing::ExpectNear(hand->LocalScale(), {2, 2, 2}, 1e-5f, "hand scale");
  EXPECT_LT(Angle(arm->LocalRotation(), Euler(0, 0, 45)), 1e-3f);
  testing::ExpectNear(root.LocalPosition(), {0, 1, 0}, 1e-5f, "root position");
  // The arm has a rotation track but no position track, so Sample must leave its position at the
  // origin.
  testing::ExpectNear(arm->LocalPosition(), {0, 0, 0}, 1e-5f, "an unanimated property is left alone");
}

TEST(AnimationClipTest, ClipTimeWrapsWhenLoopingAndClampsOtherwise) {
  Node node("Spinner");
  for (bool loop : {true, false}) {
    auto clip = Clip("Slide", 2.0f, loop,
                     {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {2.0f, {4, 0, 0}}})});
    struct Case {
      float time;
      float looped;
      float clamped;
    };
    // x is twice the clip time. When looping, 2.5 wraps to 0.5 and gives 1, -0.5 wraps forward to
    // 1.5 and gives 3, and 6.0, a whole number of passes, is back at 0. Without looping, times
    // below 0 stay at the start, x = 0, and times above 2 at the end, x = 4.
    const Case cases[] = {{0.5f, 1, 1}, {2.5f, 1, 4}, {4.5f, 1, 4}, {-0.5f, 3, 0}, {6.0f, 0, 4}};
    for (const Case& c : cases) {
      clip->Sample(node, c.time);
      EXPECT_NEAR(node.LocalPosition().x, loop ? c.looped : c.clamped, 1e-4f)
          << (loop ? "looping" : "once") << " at t = " << c.time;
    }
  }
}

TEST(AnimationClipTest, SortKeysPutsFileOrderRight) {
  auto clip = Clip("Late", 1.0f, false,
                   {Track("", AnimatedProperty::Position, {{1.0f, {2, 0, 0}}, {0.0f, {0, 0, 0}}})});
  // Clip() keeps the keys in the order it was given, so a clip built in code needs this call
  // before it can be sampled with keys out of order. Once sorted, time 0.25 is a quarter of the
  // way from 0 to 2, which is 0.5.
  clip->OnLoaded();
  EXPECT_NEAR(clip->tracks[0].Evaluate(0.25f).x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
