// The mixer: what a voice sounds like (volume, pitch, resampling, the end of a one-shot, a loop's wrap, a
// stop's fade), the pool at its limit, and master volume and mute.
#include "engine/audio/mixer.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// At the mixer's own rate and pitch 1, one clip sample makes one output frame, so a test can
// predict the output as the value times the gains.
std::shared_ptr<const SoundClip> Constant(float value, size_t frames, int rate = Mixer::kSampleRate) {
  return SoundClip::FromFloat("constant", rate, std::vector<float>(frames, value));
}

std::shared_ptr<const SoundClip> Ramp(size_t frames) {
  std::vector<float> samples(frames);
  // Sample i holds i / frames, so a ramp of 1000 frames rises by 0.001 a sample and an output
  // value tells the position it was read from.
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / static_cast<float>(frames);
  return SoundClip::FromFloat("ramp", Mixer::kSampleRate, std::move(samples));
}

std::vector<float> MixOf(Mixer& mixer, size_t frames) {
  // Filled with 99 so that frames Mix leaves unwritten, or adds to instead of overwriting, show up
  // in the checks.
  std::vector<float> out(frames, 99.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

// Output frames until the voice ends.
size_t FramesPlayed(Mixer& mixer, VoiceHandle voice) {
  size_t frames = 0;
  float scratch[1];
  // Mixing one frame at a time makes the count exact; the cap turns a voice that never ends into a
  // failed check instead of a hang.
  while (mixer.IsPlaying(voice) && frames < 1000000) {
    mixer.Mix(scratch, 1);
    ++frames;
  }
  return frames;
}

TEST(Mixer, AOneShotPlaysAtItsVolumeAndEndsByItself) {
  Mixer mixer;
  VoiceHandle voice = mixer.Play(Constant(0.5f, 100), 0.5f);
  ASSERT_TRUE(voice);
  // The buffer runs 50 frames past the clip, so the end falls inside a single Mix call and the
  // rest must be exact silence.
  std::vector<float> out = MixOf(mixer, 150);
  for (size_t i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(out[i], 0.25f) << i;
  for (size_t i = 100; i < 150; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST(Mixer, PitchAndTheClipsRateSetHowLongItPlays) {
  struct Case {
    float pitch;
    int rate;
    size_t frames;
  };
  // The expected length is 480 / pitch × 48000 / rate: pitch 2 gives 240, and 44100 Hz gives
  // 522.4, so 523 frames.
  for (const Case& c :
       {Case{1.0f, 48000, 480}, Case{2.0f, 48000, 240}, Case{0.5f, 48000, 960}, Case{1.0f, 44100, 523}}) {
    Mixer mixer;
    VoiceHandle voice = mixer.Play(Constant(0.1f, 480, c.rate), 1.0f, c.pitch);
    EXPECT_NEAR(static_cast<double>(FramesPlayed(mixer, voice)), static_cast<double>(c.frames), 1.0)
        << "pitch " << c.pitch << " at " << c.rate << " Hz";
  }
}

TEST(Mixer, ResamplingInterpolatesBetweenSamples) {
  Mixer mixer;
  mixer.Play(Ramp(1000), 1.0f, 0.5f);
  std::vector<float> out = MixOf(mixer, 8);
  // Pitch 0.5 moves half a sample per output frame: frame 3 reads position 1.5, midway between
  // 0.001 and 0.002, which is 0.0015.
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(out[i], 0.0005f * static_cast<float>(i), 1e-6f) << i;
}

TEST(Mixer, ALoopWrapsUntilStoppedAndItsStopFadesWithoutAJump) {
  Mixer mixer;
  VoiceHandle loop = mixer.Loop(Constant(0.5f, 100));
  // Ten times round the 100-frame clip; as its samples are all equal, a gap or a bad blend at the
  // wrap would show as a dip.
  std::vector<float> out = MixOf(mixer, 1000);
  for (float sample : out) ASSERT_FLOAT_EQ(sample, 0.5f);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  mixer.Stop(loop);
  out = MixOf(mixer, Mixer::kFadeFrames + 10);
  // Starting from the loop's level checks the first frame after the stop for a jump too.
  float previous = 0.5f;
  for (float sample : out) {
    // An even fade from 0.5 drops by 0.5 / kFadeFrames a frame; the small extra allows for float
    // rounding.
    EXPECT_LE(std::abs(sample - previous), 0.5f / Mixer::kFadeFrames + 1e-5f);
    previous = sample;
  }
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(loop));
}

TEST(Mixer, APoolAtItsLimitTakesTheOldestOneShotAndNeverGrows) {
  Mixer mixer(4);
  // Nothing is mixed in this test, so no voice ends by itself: a one-shot stops only when a later
  // Play takes its voice.
  auto clip = Constant(0.01f, 48000);
  VoiceHandle loop = mixer.Loop(clip);
  std::vector<VoiceHandle> shots;
  for (int i = 0; i < 3; ++i) shots.push_back(mixer.Play(clip));
  EXPECT_EQ(mixer.ActiveVoices(), 4u);
  // Full: each new one-shot takes the oldest one-shot's voice, never the loop's.
  VoiceHandle fourth = mixer.Play(clip);
  ASSERT_TRUE(fourth);
  EXPECT_FALSE(mixer.IsPlaying(shots[0]));
  EXPECT_TRUE(mixer.IsPlaying(shots[1]) && mixer.IsPlaying(shots[2]) && mixer.IsPlaying(loop));
  VoiceHandle fifth = mixer.Play(clip);
  EXPECT_FALSE(mixer.IsPlaying(shots[1]));
  EXPECT_TRUE(mixer.IsPlaying(fourth) && mixer.IsPlaying(fifth));
  for (int i = 0; i < 1000; ++i) mixer.Play(clip);
  EXPECT_EQ(mixer.ActiveVoices(), 4u);
  EXPECT_EQ(mixer.Capacity(), 4u);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  // A stale handle never reaches the voice that took its place.
  mixer.Stop(shots[0]);
  EXPECT_EQ(mixer.ActiveVoices(), 4u);
  // Every voice a loop: a new sound finds no voice, and nothing breaks.
  Mixer loops(2);
  loops.Loop(clip);
  loops.Loop(clip);
  EXPECT_FALSE(loops.Play(clip));
  EXPECT_EQ(loops.ActiveVoices(), 2u);
}

TEST(Mixer, MasterVolumeScalesAndMuteSilencesWhileTheVoicesGoOn) {
  Mixer mixer;
  // The length is tied to kFadeFrames: the mixes up to the last 0.25 check take 3 × kFadeFrames +
  // 521 frames and must fit in the clip, while the final 1000 must run past its end.
  VoiceHandle voice = mixer.Play(Constant(0.5f, 2000));
  mixer.SetMasterVolume(0.5f);
  // The change glides in over the fade, without a jump, then holds.
  std::vector<float> out = MixOf(mixer, Mixer::kFadeFrames + 10);
  for (size_t i = 1; i < out.size(); ++i)
    ASSERT_LE(std::abs(out[i] - out[i - 1]), 0.5f / Mixer::kFadeFrames + 1e-5f);
  EXPECT_FLOAT_EQ(out.back(), 0.25f);
  mixer.SetMuted(true);
  out = MixOf(mixer, Mixer::kFadeFrames + 10);
  // The first muted frame is still close to 0.25, since muting glides down as a volume change
  // does.
  EXPECT_GT(out.front(), 0.2f);
  for (size_t i = Mixer::kFadeFrames; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  for (float sample : MixOf(mixer, 500)) ASSERT_EQ(sample, 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.SetMuted(false);
  EXPECT_FLOAT_EQ(MixOf(mixer, Mixer::kFadeFrames + 1).back(), 0.25f);
  // The voice ends here only because the muted frames counted towards its length.
  MixOf(mixer, 1000);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  // Muted while nothing sounds: the next sound is silent from its first frame.
  mixer.SetMuted(true);
  mixer.Play(Constant(0.5f, 100));
  for (float sample : MixOf(mixer, 100)) ASSERT_EQ(sample, 0.0f);
}

TEST(Mixer, ValuesThatAreNotNumbersPlaySafely) {
  Mixer mixer;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  mixer.Play(Constant(0.5f, 100), nan, inf);
  mixer.Play(Constant(0.5f, 100), inf, nan);
  mixer.Play(Constant(0.5f, 100), -1.0f, -3.0f);
  mixer.SetMasterVolume(nan);
  // A NaN in one voice or in the master volume would spread through the sum to the output, and a
  // NaN fails both checks.
  for (float sample : MixOf(mixer, 4000)) ASSERT_TRUE(std::isfinite(sample) && std::abs(sample) <= 1.0f);
  // A null clip and a clip without samples both give back an empty handle.
  EXPECT_FALSE(mixer.Play(nullptr));
  EXPECT_FALSE(mixer.Play(SoundClip::FromFloat("empty", 48000, {})));
}

}  // namespace
}  // namespace engine
