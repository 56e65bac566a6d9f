// AudioDevice: where the mix goes. The frame loop hands the device the mixer once a frame (in the render
// phase); the device takes as much of the mix as it needs to keep sounding, or moves the voices on by the
// frame's time when nothing can be heard.
#pragma once

#include <string_view>

namespace engine {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // "silent" for the null device; the device's name otherwise (for dumps and the log).
  virtual std::string_view Name() const = 0;
  // Whether sound reaches a speaker now (false for the null device, and for a browser page before its first
  // touch).
  virtual bool Audible() const = 0;
  // Called once a frame with the frame's length in seconds.
  virtual void Pump(Mixer& mixer, float seconds) = 0;
};

// The device of a run without sound (headless runs, tests, a machine with no sound card): it plays nothing and
// moves the voices on by the frame's time, so one-shots end and the pool frees up exactly as if they were
// heard, and a run with a fixed step stays reproducible.
class NullAudioDevice final : public AudioDevice {
 public:
  std::string_view Name() const override { return "silent"; }
  bool Audible() const override { return false; }
  void Pump(Mixer& mixer, float seconds) override;

 private:
  double owed_ = 0.0;  // frames of time not yet given to the mixer (a frame's length is not whole frames)
};

}  // namespace engine
