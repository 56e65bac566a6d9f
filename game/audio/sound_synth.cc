#include "game/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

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

// The factor a sample that glides `from` to `to` over `count` samples (cheaper than a power each sample);
// 1 when there is no glide (`to` not above 0).
float GlidePerSample(float from, float to, size_t count) {
  return to > 0.0f ? std::pow(to / from, 1.0f / static_cast<float>(std::max<size_t>(count, 1))) : 1.0f;
}

// An envelope's level sample by sample: a linear rise over the attack, then a decay by a factor a sample
// (cheaper than an exponential each sample).
class EnvelopeLevel {
 public:
  explicit EnvelopeLevel(const Envelope& envelope)
      : attack_(IndexOf(envelope.attack)),
        fall_(std::exp(-1.0f / SoundSynth::kSampleRate / std::max(envelope.decay, 1e-4f))) {}
  // The level of sample `i`; called for every sample in order.
  float At(size_t i) {
    return i < attack_ ? static_cast<float>(i) / static_cast<float>(attack_) : (decayed_ *= fall_);
  }

 private:
  size_t attack_;
  float fall_;
  float decayed_ = 1.0f;
};

}  // namespace

SoundSynth::SoundSynth(float seconds) : samples_(IndexOf(seconds), 0.0f) {}

size_t SoundSynth::FrameCount(float seconds) {
  return IndexOf(seconds);
}

void SoundSynth::Add(const Tone& tone) {
  const size_t first = IndexOf(tone.start);
  const size_t count = IndexOf(tone.length);
  const float dt = 1.0f / kSampleRate;
  const float glide = GlidePerSample(tone.frequency, tone.endFrequency, count);
  EnvelopeLevel envelope(tone.envelope);
  float frequency = tone.frequency;
  float phase = 0.0f;
  float modPhase = 0.0f;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    float level = envelope.At(i);
    float modulation = 0.0f;
    if (tone.fmRatio > 0.0f) {
      modPhase += kTwoPi * frequency * tone.fmRatio * dt;
      if (modPhase > kTwoPi) modPhase -= kTwoPi;
      modulation = tone.fmIndex * level * std::sin(modPhase);
    }
    phase += kTwoPi * frequency * dt;
    if (phase > kTwoPi) phase -= kTwoPi;
    samples_[first + i] += tone.amplitude * level * std::sin(phase + modulation);
    frequency *= glide;
  }
}

void SoundSynth::Add(const Noise& noise) {
  const size_t first = IndexOf(noise.start);
  const size_t count = IndexOf(noise.length);
  const float dt = 1.0f / kSampleRate;
  NoiseSource source(noise.seed);
  // A state-variable filter: its low-pass or band-pass output, its centre gliding by a factor a sample.
  float low = 0.0f, band = 0.0f;
  const float damping = 1.0f / std::max(noise.resonance, 0.5f);
  const float glide = GlidePerSample(noise.centre, noise.endCentre, count);
  EnvelopeLevel envelope(noise.envelope);
  float centre = noise.centre;
  auto coefficient = [dt](float hz) {
    return 2.0f * std::sin(std::numbers::pi_v<float> * std::min(hz, 8000.0f) * dt);
  };
  float f = coefficient(centre);
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    if (glide != 1.0f) f = coefficient(centre);
    float input = source.Next();
    low += f * band;
    float high = input - low - damping * band;
    band += f * high;
    float filtered = noise.lowPass ? low : band;
    samples_[first + i] += noise.amplitude * envelope.At(i) * filtered;
    centre *= glide;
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
