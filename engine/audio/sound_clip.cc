/*
 * Builds clips from float or 16-bit samples; the PCM factory converts and then goes through the
 * float one, so the rate and range rules are applied in one place.
 */
#include "engine/audio/sound_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<const SoundClip> SoundClip::FromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples) {
  assert(IsSupportedRate(sampleRate) && "SoundClip: make clips at 44100 or 48000 Hz");
  for (float& sample : samples) {
    assert(std::isfinite(sample) && "SoundClip: a sample is not a finite number; check the synthesis");
    // With asserts compiled out, a NaN or an infinity becomes silence here; clamp alone would let
    // a NaN through into the mix.
    sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  }
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<const SoundClip>(new SoundClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const SoundClip> SoundClip::FromPcm16(std::string name, int sampleRate,
                                                      std::span<const int16_t> samples) {
  std::vector<float> floats(samples.size());
  // Dividing by 32768 takes -32768 to exactly -1 and 32767 to just under 1, so the later clamp
  // changes nothing.
  std::transform(samples.begin(), samples.end(), floats.begin(),
                 [](int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
  return FromFloat(std::move(name), sampleRate, std::move(floats));
}

float SoundClip::Peak() const {
  float peak = 0.0f;
  // Starting from 0, a clip with no samples has a peak of 0.
  for (float sample : samples_) peak = std::max(peak, std::abs(sample));
  return peak;
}

}  // namespace engine
