#include "game/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float EnvelopeAt(const Envelope& envelope, float t) {
  if (t < envelope.attack) return t / std::max(envelope.attack, 1e-6f);
  return std::exp(-(t - envelope.attack) / std::max(envelope.decay, 1e-4f));
}

// A small xorshift generator: the same noise everywhere.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
  }

 private:
  uint32_t state_;
};

size_t IndexOf(float seconds) {
  return static_cast<size_t>(std::max(0.0f, seconds) * SoundSynth::kSampleRate);
}

}  // namespace

SoundSynth::SoundSynth(float seconds) : samples_(IndexOf(seconds), 0.0f) {}

void SoundSynth::Add(const Tone& tone) {
  const size_t first = IndexOf(tone.start);
  const size_t count = IndexOf(tone.length);
  const float dt = 1.0f / kSampleRate;
  float phase = 0.0f;
  float modPhase = 0.0f;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    float t = static_cast<float>(i) * dt;
    float along = t / std::max(tone.length, 1e-6f);
    float frequency = tone.endFrequency > 0.0f
                          ? tone.frequency * std::pow(tone.endFrequency / tone.frequency, along)
                          : tone.frequency;
    float level = EnvelopeAt(tone.envelope, t);
    float modulation = 0.0f;
    if (tone.fmRatio > 0.0f) {
      modPhase += kTwoPi * frequency * tone.fmRatio * dt;
      modulation = tone.fmIndex * level * std::sin(modPhase);
    }
    phase += kTwoPi * frequency * dt;
    if (phase > kTwoPi) phase -= kTwoPi;
    if (modPhase > kTwoPi) modPhase -= kTwoPi;
    samples_[first + i] += tone.amplitude * level * std::sin(phase + modulation);
  }
}

void SoundSynth::Add(const Noise& noise) {
  const size_t first = IndexOf(noise.start);
  const size_t count = IndexOf(noise.length);
  const float dt = 1.0f / kSampleRate;
  NoiseSource source(noise.seed);
  // A state-variable filter: its low-pass or band-pass output.
  float low = 0.0f, band = 0.0f;
  const float damping = 1.0f / std::max(noise.resonance, 0.5f);
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    float t = static_cast<float>(i) * dt;
    float along = t / std::max(noise.length, 1e-6f);
    float centre = noise.endCentre > 0.0f ? noise.centre * std::pow(noise.endCentre / noise.centre, along)
                                          : noise.centre;
    float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(centre, 8000.0f) * dt);
    float input = source.Next();
    low += f * band;
    float high = input - low - damping * band;
    band += f * high;
    float filtered = noise.lowPass ? low : band;
    samples_[first + i] += noise.amplitude * EnvelopeAt(noise.envelope, t) * filtered;
  }
}

std::vector<float> SoundSynth::Finish(float level) {
  std::vector<float> out = std::move(samples_);
  const size_t size = out.size();
  const size_t fade = std::min(IndexOf(kEdgeFade), size / 2);
  for (size_t i = 0; i < fade; ++i) {
    // A raised-cosine fade: it leaves the edge as gently as it arrives at full level.
    float x = std::sin(0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fade));
    float gain = x * x;
    out[i] *= gain;
    out[size - 1 - i] *= gain;
  }
  // Loudness: the RMS of the loudest 50 ms window (a sound's length and its silences do not count).
  const size_t window = std::max<size_t>(1, std::min(size, IndexOf(0.05f)));
  double sum = 0.0, loudest = 0.0;
  for (size_t i = 0; i < size; ++i) {
    sum += static_cast<double>(out[i]) * out[i];
    if (i >= window) sum -= static_cast<double>(out[i - window]) * out[i - window];
    if (i + 1 >= window) loudest = std::max(loudest, sum);
  }
  float rms = static_cast<float>(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
  float gain = rms > 1e-6f ? kLoudness * level / rms : 0.0f;
  float peak = 0.0f;
  for (float sample : out) peak = std::max(peak, std::abs(sample));
  if (peak * gain > kPeakLimit) gain = kPeakLimit / peak;
  for (float& sample : out) sample *= gain;
  return out;
}

}  // namespace game
