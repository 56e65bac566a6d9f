// SoundClip: one sound in memory, mono PCM at 44.1 or 48 kHz, kept as floats in [-1, 1].
//
// Clips are made once (synthesized by the game at start, or read from 16-bit PCM) and shared by every voice
// that plays them; nothing changes a clip once it is made, so voices hold it by a shared pointer to const.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SoundClip {
 public:
  // The sample rates a clip may have.
  static bool IsSupportedRate(int sampleRate) { return sampleRate == 44100 || sampleRate == 48000; }

  // Asserts that the rate is supported and every sample finite; samples beyond [-1, 1] are clamped.
  static std::shared_ptr<const SoundClip> FromFloat(std::string name, int sampleRate,
                                                    std::vector<float> samples);
  // 16-bit signed PCM, as a WAV file's data holds it.
  static std::shared_ptr<const SoundClip> FromPcm16(std::string name, int sampleRate,
                                                    std::span<const int16_t> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  const std::vector<float>& Samples() const { return samples_; }
  size_t FrameCount() const { return samples_.size(); }
  float Duration() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  // The largest magnitude of any sample.
  float Peak() const;

 private:
  SoundClip(std::string name, int sampleRate, std::vector<float> samples);

  std::string name_;
  int sampleRate_ = 48000;
  std::vector<float> samples_;
};

}  // namespace engine
