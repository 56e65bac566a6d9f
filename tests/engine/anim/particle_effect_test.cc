// The confetti burst: how many pieces, where they fly, how long they live, how they fall, and that a seeded
// run throws the same burst.
#include "engine/anim/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/engine_types.h"
#include "engine/math/rotation.h"
#include "tests/engine/anim/anim_test_support.h"

namespace engine {
namespace {

using anim_test::Frames;
using anim_test::kFrame;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffectTest() {
    // The effect draws from the global generator. GoogleTest builds a new fixture for each test,
    // so each one starts from the same seed whichever tests ran before it.
    Random::Global().Seed(1234);
    node = world.CreateNode("Confetti");
    // Away from the origin, so that pieces thrown from the world's origin instead of the node
    // would be noticed.
    node->SetLocalPosition({1, 2, 3});
    confetti = node->AddComponent<ParticleEffect>();
    confetti->count = 40;
    confetti->lifetime = 1.0f;
    confetti->speed = {2, 4};
    confetti->coneAngle = 30;
    confetti->spin = {-90, 90};
    confetti->colors = {kRed, kBlue};
    confetti->size = {0.1f, 0.2f};
  }

  World world;
  // Plain pointers to what was created in `world`; they are good for as long as the world keeps
  // the node.
  Node* node;
  ParticleEffect* confetti;
};

TEST_F(ParticleEffectTest, PlayThrowsTheWholeBurstInsideTheCone) {
  node->SetLocalRotation(Euler(0, 0, 90));  // up now points along -x: the cone must follow the node
  EXPECT_FALSE(confetti->IsPlaying());
  confetti->Play();
  // Play creates the pieces at once, with no frame in between, so their starting values can be
  // read before any movement.
  ASSERT_EQ(confetti->AliveCount(), 40u);
  EXPECT_TRUE(confetti->IsPlaying());
  glm::vec3 up = node->Up();
  bool sawRed = false;
  bool sawBlue = false;
  for (const Particle& p : confetti->Particles()) {
    EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(p.age, 0.0f);
    float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 2.0f - 1e-4f);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    // Rounding can push the dot product slightly past 1, where acos returns NaN, hence the clamp.
    // coneAngle is measured from the axis to the edge, so a piece may lie up to 30 degrees from up
    // on any side.
    float fromUp = glm::degrees(std::acos(std::clamp(glm::dot(p.velocity / speed, up), -1.0f, 1.0f)));
    EXPECT_LE(fromUp, 30.0f + 1e-2f);
    EXPECT_GE(p.spin, -90.0f);
    EXPECT_LE(p.spin, 90.0f);
    EXPECT_GE(p.size, 0.1f);
    EXPECT_LE(p.size, 0.2f);
    EXPECT_TRUE(p.color == kRed || p.color == kBlue);
    sawRed = sawRed || p.color == kRed;
    sawBlue = sawBlue || p.color == kBlue;
  }
  EXPECT_TRUE(sawRed && sawBlue) << "each piece picks from the whole list";

  confetti->Play();
  EXPECT_EQ(confetti->AliveCount(), 80u) << "a second burst adds to the first";
  confetti->Stop();
  EXPECT_EQ(confetti->AliveCount(), 0u);
  EXPECT_FALSE(confetti->IsPlaying());
}

TEST_F(ParticleEffectTest, PiecesAgeOutAfterTheirLifetime) {
  confetti->Play();
  // 59 frames are about 0.98 s and 61 are about 1.02 s. The test steps over frame 60, where the
  // summed frame times could land on either side of the 1 s lifetime.
  Frames(world, 59);
  EXPECT_EQ(confetti->AliveCount(), 40u);
  EXPECT_NEAR(confetti->Particles()[0].age, 59 * kFrame, 1e-5f);
  Frames(world, 2);
  EXPECT_EQ(confetti->AliveCount(), 0u);
  EXPECT_FALSE(confetti->IsPlaying());
}

TEST_F(ParticleEffectTest, FallMatchesTheSemiImplicitEulerStep) {
  confetti->count = 1;
  confetti->coneAngle = 0;  // straight up
  // Equal ends leave the random speed one possible value, and with a cone of 0 the launch velocity
  // is known exactly: (0, 5, 0).
  confetti->speed = {5, 5};
  // Long enough for the piece to outlive the 60 frames, since Particles()[0] is read after them.
  confetti->lifetime = 10;
  const int n = 60;
  for (float scale : {1.0f, 0.5f, 0.0f}) {
    confetti->gravityScale = scale;
    confetti->Play();
    glm::vec3 v0 = confetti->Particles()[0].velocity;
    EXPECT_NEAR(glm::distance(v0, glm::vec3(0, 5, 0)), 0.0f, 1e-5f);
    Frames(world, n);
    // velocity += g dt, then position += velocity dt, n times: y = y0 + v0 n dt + g dt^2 n (n + 1) / 2.
    float g = -9.81f * scale;
    // At scale 1 this is 2 + 5 - 9.81 * 61 / 120, about 2.013. The exact parabola would give
    // 2.095, so the tolerance of 1e-3 tells the two apart.
    float expectedY = 2.0f + 5.0f * n * kFrame + g * kFrame * kFrame * n * (n + 1) / 2.0f;
    const Particle& p = confetti->Particles()[0];
    EXPECT_NEAR(p.position.y, expectedY, 1e-3f) << "gravity scale " << scale;
    EXPECT_NEAR(p.velocity.y, 5.0f + g * n * kFrame, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    // Bursts add up, so without this Particles()[0] would still be the piece thrown at the
    // previous gravity scale.
    confetti->Stop();
  }
}

TEST_F(ParticleEffectTest, SpinTurnsEachPieceAtItsOwnRate) {
  confetti->Play();
  // A copy, because the frames below change the live pieces. Half a second is less than the 1 s
  // lifetime, so no piece is removed and the indexes still match.
  std::vector<Particle> start = confetti->Particles();
  Frames(world, 30);
  for (size_t i = 0; i < start.size(); ++i) {
    EXPECT_NEAR(confetti->Particles()[i].rotation, start[i].rotation + start[i].spin * 0.5f, 1e-3f);
  }
}

TEST_F(ParticleEffectTest, TheSameSeedThrowsTheSameBurst) {
  auto burst = [&](uint64_t seed) {
    Random::Global().Seed(seed);
    // Clearing first keeps the earlier burst out of the result. The lambda returns a copy of the
    // list, so `first` stays as it was when the next burst clears the effect.
    confetti->Stop();
    confetti->Play();
    return confetti->Particles();
  };
  auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Particle& x, const Particle& y) {
             // Exact float comparison is intended: the same seed must repeat the same draws, not
             // merely close ones.
             return x.velocity == y.velocity && x.color == y.color && x.size == y.size && x.spin == y.spin &&
                    x.rotation == y.rotation;
           });
  };
  std::vector<Particle> first = burst(7);
  EXPECT_TRUE(same(first, burst(7)));
  EXPECT_FALSE(same(first, burst(8)));
}

TEST_F(ParticleEffectTest, OnlyActiveEnabledEffectsMoveAndPlayOnStartBurstsInTheFirstFrame) {
  confetti->Play();
  confetti->SetEnabled(false);
  Frames(world, 5);
  EXPECT_EQ(confetti->Particles()[0].age, 0.0f);
  confetti->SetEnabled(true);
  // The other way to pause: the effect is enabled again, but its node is inactive. The age is
  // still exactly 0, so neither set of five frames moved it.
  node->SetActive(false);
  Frames(world, 5);
  EXPECT_EQ(confetti->Particles()[0].age, 0.0f);

  Node* other = world.CreateNode("Cheer");
  // The node stays inactive while the effect is added and filled in, so count and playOnStart are
  // set before it first becomes active.
  other->SetActive(false);
  auto* cheer = other->AddComponent<ParticleEffect>();
  cheer->count = 7;
  cheer->playOnStart = true;
  other->SetActive(true);
  EXPECT_EQ(cheer->AliveCount(), 0u) << "the burst waits for the effect's first frame";
  Frames(world, 1);
  EXPECT_EQ(cheer->AliveCount(), 7u);
  // The first frame both throws the burst and moves it on, so the pieces already have an age when
  // the frame ends.
  EXPECT_GT(cheer->Particles()[0].age, 0.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A count near the int limit once asked for gigabytes and aborted; bursts stop at kMaxParticles alive, and a
// scene file asking for more is refused.
TEST(ParticleEffectLimits, BurstsStopAtTheMostAnEffectKeepsAliveAndFilesMayNotAskForMore) {
  World world;
  auto* confetti = world.CreateNode("Confetti")->AddComponent<ParticleEffect>();
  confetti->count = std::numeric_limits<int32_t>::max();
  confetti->Play();
  EXPECT_EQ(confetti->AliveCount(), static_cast<size_t>(ParticleEffect::kMaxParticles));
  confetti->count = 5;
  // The effect is already full, so even a small burst adds nothing and the count stays at the
  // limit.
  confetti->Play();
  EXPECT_EQ(confetti->AliveCount(), static_cast<size_t>(ParticleEffect::kMaxParticles));
  confetti->count = -3;
  // Emptied first, so that the 0 below shows that a negative count throws nothing; a full effect
  // could not show that.
  confetti->Stop();
  confetti->Play();
  EXPECT_EQ(confetti->AliveCount(), 0u);

  RegisterEngineTypes();
  // The largest value an int32 can hold, so the number itself fits the field and it is the range
  // check that refuses it.
  const std::string scene = R"({"nodes": [{"name": "Confetti", "components": [{"type": "ParticleEffect",
      "fields": {"count": 2147483647}}]}]})";
  SceneLoadResult loaded = LoadSceneText(scene, "confetti.json");
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(
      loaded.error,
      "confetti.json: /nodes/0/components/0/fields/count: ParticleEffect on \"Confetti\": expected a burst "
      "of 0 to 10000 particles");
}

}  // namespace
}  // namespace engine
