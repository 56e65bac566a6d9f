// SoundSynth: a small synthesizer for the game's sounds, which the program makes at start instead of shipping
// recordings. A sound is a buffer of seconds at 48 kHz that tones (sine or simple two-operator FM, with a
// pitch glide) and noise (filtered, low or band pass, with a moving centre) are added into, each under an
// envelope (a short linear attack, then an exponential decay). Finish() makes it fit to play: a short fade at
// both ends (no click), the loudness brought to a common level, and the peak kept below -1 dBFS.
//
// Noise comes from a generator seeded by the caller, so the same sound is made on every run and platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Envelope {
  float attack = 0.005f;  // seconds of linear rise
  float decay = 0.1f;     // seconds for the level to fall to 1/e after the attack
};

struct Tone {
  float start = 0.0f;   // seconds into the sound
  float length = 0.2f;  // seconds
  float frequency = 440.0f;
  float endFrequency = 0.0f;  // a glide to this frequency over the length (0: none)
  float amplitude = 0.5f;
  Envelope envelope;
  float fmRatio = 0.0f;  // modulator frequency over the carrier's (0: a plain sine)
  float fmIndex = 0.0f;  // modulation depth, decaying with the envelope
};

struct Noise {
  float start = 0.0f;
  float length = 0.2f;
  float amplitude = 0.3f;
  Envelope envelope;
  float centre = 2000.0f;  // band-pass centre (Hz), or the low-pass corner when `lowPass`
  float endCentre = 0.0f;  // the centre moves to this over the length (0: stays)
  float resonance = 1.5f;  // band-pass sharpness (higher is narrower)
  bool lowPass = false;
  uint32_t seed = 1;
};

class SoundSynth {
 public:
  static constexpr int kSampleRate = 48000;
  // The level every finished sound is brought to: the RMS of its loudest 50 ms.
  static constexpr float kLoudness = 0.16f;
  // Below -1 dBFS, with a little room.
  static constexpr float kPeakLimit = 0.84f;
  // The fade at each end, seconds.
  static constexpr float kEdgeFade = 0.005f;

  explicit SoundSynth(float seconds);
  // The frames of a sound of `seconds`.
  static size_t FrameCount(float seconds);

  void Add(const Tone& tone);
  void Add(const Noise& noise);
  // Fades the ends, matches the loudness (times `level`, for a cue meant to sit under the others) and limits
  // the peak; returns the samples.
  std::vector<float> Finish(float level = 1.0f);

 private:
  std::vector<float> samples_;
};

}  // namespace game
