// SoundClip: one sound in memory, mono PCM at 44.1 or 48 kHz, kept as floats in [-1, 1].
//
// Clips are made once (synthesized by the game when first mixed, or read from 16-bit PCM) and shared by every
// voice that plays them; nothing changes a clip once it is made, so voices hold it by a shared pointer to
// const.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
  // A clip of `frameCount` frames whose samples `make` gives (as FromFloat takes them) the first time they
  // are read: a run that never mixes a sound (a run on the null device, which only counts frames) never
  // makes it. Samples `make` gives beyond `frameCount` are dropped, missing ones are silence.
  static std::shared_ptr<const SoundClip> Later(std::string name, int sampleRate, size_t frameCount,
                                                std::function<std::vector<float>()> make);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  const std::vector<float>& Samples() const {
    if (later_) std::call_once(later_->once, [this] { MakeSamples(); });
    return samples_;
  }
  size_t FrameCount() const { return frameCount_; }
  float Duration() const { return static_cast<float>(frameCount_) / static_cast<float>(sampleRate_); }
  // The largest magnitude of any sample.
  float Peak() const;

 private:
  struct Pending {
    std::once_flag once;
    std::function<std::vector<float>()> make;
  };

  SoundClip(std::string name, int sampleRate, std::vector<float> samples);
  void MakeSamples() const;

  std::string name_;
  int sampleRate_ = 48000;
  size_t frameCount_ = 0;
  mutable std::vector<float> samples_;
  // Set for a clip made Later, until and after its samples are made.
  std::unique_ptr<Pending> later_;
};

}  // namespace engine
