// The game's synthesized sounds are fit to play: finite, below -1 dBFS at their peak, starting and ending
// near silence (no click, and the loops repeat without one), short (but for the jingle), and about equally
// loud.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/audio/game_sound_bank.h"
#include "game/audio/sound_synth.h"

namespace game {
namespace {

// The RMS of the loudest 50 ms.
float Loudness(const std::vector<float>& samples) {
  const size_t window = std::min<size_t>(samples.size(), 2400);
  float loudest = 0.0f;
  for (size_t start = 0; start + window <= samples.size(); start += 120) {
    double sum = 0.0;
    for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    loudest = std::max(loudest, static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
  }
  return loudest;
}

TEST(GameSoundBank, EverySoundIsFiniteBelowMinusOneDbfsAndStartsAndEndsNearSilence) {
  const float minusOneDbfs = std::pow(10.0f, -1.0f / 20.0f);
  const auto& all = GameSoundBank::All();
  ASSERT_EQ(all.size(), 16u);
  for (const auto& clip : all) {
    SCOPED_TRACE(clip->Name());
    const std::vector<float>& samples = clip->Samples();
    ASSERT_GT(samples.size(), 100u);
    for (float sample : samples) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_LT(clip->Peak(), minusOneDbfs);
    EXPECT_GT(clip->Peak(), 0.05f);
    // Silence at both ends: the first and last samples all but zero, and the first and last half millisecond
    // within a small amplitude (a sound that started or stopped at full level would click).
    EXPECT_LT(std::abs(samples.front()), 0.002f);
    EXPECT_LT(std::abs(samples.back()), 0.002f);
    for (size_t i = 0; i < 24; ++i) {
      ASSERT_LT(std::abs(samples[i]), 0.02f) << "sample " << i;
      ASSERT_LT(std::abs(samples[samples.size() - 1 - i]), 0.02f) << "sample " << i << " from the end";
    }
    EXPECT_LE(clip->Duration(), clip->Name() == GameSoundBank::kJingle ? 2.0f : 0.5f);
  }
}

TEST(GameSoundBank, LoudnessIsMatchedAcrossTheSounds) {
  float quietest = 1.0f, loudest = 0.0f;
  for (const auto& clip : GameSoundBank::All()) {
    float loudness = Loudness(clip->Samples());
    quietest = std::min(quietest, loudness);
    loudest = std::max(loudest, loudness);
    EXPECT_LE(loudness, SoundSynth::kLoudness * 1.05f) << clip->Name();
  }
  // Within 6 dB of each other (the levels a cue asks for, and peak limiting, take some down a little).
  EXPECT_LT(loudest / quietest, 2.0f);
}

TEST(GameSoundBank, IsMadeOnceAndTheSameEveryTime) {
  const auto& first = GameSoundBank::All();
  const auto& second = GameSoundBank::All();
  EXPECT_EQ(&first, &second);
  SoundSynth a(0.1f), b(0.1f);
  a.Add(Noise{.length = 0.1f, .envelope = {0.01f, 0.05f}, .seed = 4});
  b.Add(Noise{.length = 0.1f, .envelope = {0.01f, 0.05f}, .seed = 4});
  EXPECT_EQ(a.Finish(), b.Finish());
}

}  // namespace
}  // namespace game
