/*
 * Builds sound clips from float or 16-bit samples, either at once or when they are first read.
 * FromPcm16 converts and hands on to FromFloat, while a clip made by Later keeps its maker until
 * Samples() runs MakeSamples under call_once. Both routes pass through Settle before a reader sees
 * the samples.
 */
#include "engine/audio/sound_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Samples fit to play: finite, within [-1, 1].
void Settle(std::vector<float>& samples) {
  for (float& sample : samples) {
    assert(std::isfinite(sample) && "SoundClip: a sample is not a finite number; check the synthesis");
    // With asserts compiled out, a NaN or an infinity becomes silence. Clamping alone would let a
    // NaN through.
    sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  }
}

}  // namespace

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      frameCount_(samples.size()),
      samples_(std::move(samples)) {}

std::shared_ptr<const SoundClip> SoundClip::FromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples) {
  assert(IsSupportedRate(sampleRate) && "SoundClip: make clips at 44100 or 48000 Hz");
  Settle(samples);
  return std::shared_ptr<const SoundClip>(new SoundClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const SoundClip> SoundClip::Later(std::string name, int sampleRate, size_t frameCount,
                                                  std::function<std::vector<float>()> make) {
  assert(IsSupportedRate(sampleRate) && "SoundClip: make clips at 44100 or 48000 Hz");
  std::shared_ptr<SoundClip> clip(new SoundClip(std::move(name), sampleRate, {}));
  // The constructor counted an empty vector, so the promised length is set here; FrameCount and
  // Duration then answer without making the samples.
  clip->frameCount_ = frameCount;
  clip->later_ = std::make_unique<Pending>();
  clip->later_->make = std::move(make);
  return clip;
}

void SoundClip::MakeSamples() const {
  std::vector<float> samples = later_->make ? later_->make() : std::vector<float>{};
  // Frees whatever the maker captured. If it throws, this line is not reached, and call_once lets
  // the next reader try again.
  later_->make = nullptr;
  samples.resize(frameCount_, 0.0f);
  Settle(samples);
  samples_ = std::move(samples);
}

std::shared_ptr<const SoundClip> SoundClip::FromPcm16(std::string name, int sampleRate,
                                                      std::span<const int16_t> samples) {
  std::vector<float> floats(samples.size());
  // -32768 becomes exactly -1, and 32767 just under 1.
  std::transform(samples.begin(), samples.end(), floats.begin(),
                 [](int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
  return FromFloat(std::move(name), sampleRate, std::move(floats));
}

float SoundClip::Peak() const {
  float peak = 0.0f;
  for (float sample : Samples()) peak = std::max(peak, std::abs(sample));
  return peak;
}

}  // namespace engine
