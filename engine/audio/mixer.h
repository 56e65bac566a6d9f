// Mixer: a fixed pool of voices summed into one mono stream at kSampleRate.
//
// A voice plays one clip at a volume and a pitch (a playback speed: 2 is an octave up and half as long; a clip
// at another sample rate is resampled on the way). A one-shot ends by itself; a loop plays until it is
// stopped. Stopping fades the voice out over kFadeFrames, so a loop never ends on a click.
//
// The pool never grows. When every voice is busy, a new one-shot takes the voice of the oldest one-shot (the
// one started longest ago); a new sound finds no voice only when every voice holds a loop, and then it is
// dropped (Play returns an empty handle). Handles carry a generation, so a handle to a voice that ended or
// was taken is simply no longer playing, never someone else's voice.
//
// Master volume scales the sum; mute makes the output silent while the voices go on (a voice that would
// have ended during the mute has ended when it is lifted). Both glide to their new value over kFadeFrames. Main thread only: the device pulls the mix from
// the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

// A voice of the mixer, as Play and Loop hand it out; the default is no voice.
struct VoiceHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceHandle&) const = default;
};

class Mixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr size_t kDefaultVoices = 32;
  // A stop fades out over this many frames (5 ms).
  static constexpr int kFadeFrames = 240;

  explicit Mixer(size_t voiceCount = kDefaultVoices);

  VoiceHandle Play(std::shared_ptr<const SoundClip> clip, float volume = 1.0f, float pitch = 1.0f);
  VoiceHandle Loop(std::shared_ptr<const SoundClip> clip, float volume = 1.0f, float pitch = 1.0f);
  // Fades the voice out; nothing for a voice that has already ended.
  void Stop(VoiceHandle voice);
  void StopAll();
  bool IsPlaying(VoiceHandle voice) const;
  void SetVolume(VoiceHandle voice, float volume);

  size_t Capacity() const { return voices_.size(); }
  size_t ActiveVoices() const;

  float MasterVolume() const { return masterVolume_; }
  // Clamped to [0, 1].
  void SetMasterVolume(float volume);
  bool Muted() const { return muted_; }
  void SetMuted(bool muted);

  // Writes the next `frames` frames of the mix into `out` (overwriting it) and moves every voice on.
  void Mix(float* out, size_t frames);
  // Moves every voice on by `frames` without producing sound (the null device's time).
  void Advance(size_t frames);

 private:
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    double position = 0.0;  // in the clip's frames
    double step = 1.0;      // clip frames per output frame
    float gain = 1.0f;
    bool loop = false;
    int fadeLeft = -1;  // frames of the stop's fade left; -1 while not stopping
    uint32_t generation = 0;
    uint64_t started = 0;  // order of starting, for stealing the oldest
    bool Active() const { return clip != nullptr; }
  };

  VoiceHandle Start(std::shared_ptr<const SoundClip> clip, float volume, float pitch, bool loop);
  void SnapGainWhenSilent();
  Voice* Find(VoiceHandle voice);
  const Voice* Find(VoiceHandle voice) const;
  // Adds `frames` frames of the voice into `out` (or only moves it on when `out` is null).
  static void Render(Voice& voice, float* out, size_t frames);
  static void RenderSpan(Voice& voice, float* out, size_t frames);

  std::vector<Voice> voices_;
  uint64_t startCounter_ = 0;
  float masterVolume_ = 1.0f;
  bool muted_ = false;
  float outputGain_ = 1.0f;  // the gain the output is at, on its way to the master volume (0 while muted)
};

}  // namespace engine
