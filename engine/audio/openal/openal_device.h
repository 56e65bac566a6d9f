// OpenAlDevice: the mix played through OpenAL, as one streaming source fed from the frame loop. OpenAL Soft on
// the desktop; in the browser the toolchain's OpenAL, which plays through Web Audio.
//
// The mixer's output is cut into kBuffers buffers of kBufferFrames frames (about 85 ms in all): each frame,
// the buffers the source has played are mixed again and queued behind the rest, and a source that ran dry
// (a long frame) is started again. While nothing can be heard (a browser page before the player's first touch
// or click: browsers refuse sound before a gesture) the voices are moved on by the frame's time instead, so
// the cues of that time do not all sound at once when it starts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class OpenAlDevice final : public AudioDevice {
 public:
  static constexpr int kBuffers = 4;
  static constexpr int kBufferFrames = 1024;

  // The default output device, or null (with the reason in `why`) when there is none.
  static std::unique_ptr<OpenAlDevice> Open(std::string& why);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  std::string_view Name() const override { return name_; }
  bool Audible() const override;
  void Pump(Mixer& mixer, float seconds) override;

 private:
  OpenAlDevice() = default;
  void Fill(Mixer& mixer, uint32_t buffer);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  uint32_t source_ = 0;
  std::array<uint32_t, kBuffers> buffers_{};
  bool primed_ = false;
  std::string name_ = "openal";
  std::vector<float> mix_ = std::vector<float>(kBufferFrames);
  std::vector<int16_t> pcm_ = std::vector<int16_t>(kBufferFrames);
  NullAudioDevice quiet_;
};

}  // namespace engine
