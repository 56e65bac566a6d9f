// Audio: the world's sound. It keeps the sounds by name, plays them on its mixer (mixer.h) and hands the mix
// to its device once a frame, in the render phase. A world starts on the null device (audio_device.h), which
// plays nothing; the program gives a world a real device when it wants sound and there is one (the window and
// the browser page open OpenAL, and say once in the log when they cannot and the game runs silent). Headless
// and offscreen runs stay on the null device; their dumps say so ("device": "silent").
//
// Every sound started or stopped is recorded with the frame it happened in, whatever the device, so tests and
// state dumps see the cues. The record keeps the last kHistory entries. The dump's "sound" section:
//   {"device": "silent", "muted": false, "volume": 1, "voices": 2, "loops": ["snip"],
//    "cues": [{"sound": "tap", "kind": "play", "volume": 0.6, "pitch": 1.01}],      the cues of its frame
//    "played": [[frame, "tap", "play", 0.6], ...]}                                  the record, oldest first
// (kind: "play" a one-shot, "loop" a loop started, "stop" a loop stopped).
//
// Held loops are loops that play while something asks for them every frame (the knife's snip while the finger
// holds it down): HoldLoop starts the loop in the first frame it is called and keeps it going; a frame whose
// ticks and tasks did not call it stops it, in that frame's render phase. The holder never has to remember to
// stop it, whichever way its step ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/dump_section.h"
#include "engine/core/ring_buffer.h"
#include "engine/core/world.h"

namespace engine {

enum class CueKind { Play, LoopStart, LoopStop };

// One entry of the record.
struct PlayedCue {
  int64_t frame = 0;
  std::string sound;
  CueKind kind = CueKind::Play;
  float volume = 1.0f;
  float pitch = 1.0f;
};

class Audio;
Audio& AudioOf(World& world);

class Audio final : public WorldService, public FrameSystem, public DumpSection {
 public:
  static constexpr size_t kHistory = 4096;

  Audio();

  // --- sounds ----------------------------------------------------------------------------------------------
  // Adds the clip under its name, replacing a clip of that name.
  void Add(std::shared_ptr<const SoundClip> clip);
  const SoundClip* Find(std::string_view name) const;

  // --- playing ---------------------------------------------------------------------------------------------
  // A sound the world does not have is reported once and plays nothing.
  VoiceHandle Play(std::string_view sound, float volume = 1.0f, float pitch = 1.0f);
  VoiceHandle StartLoop(std::string_view sound, float volume = 1.0f, float pitch = 1.0f);
  void StopLoop(VoiceHandle voice);
  // Keeps the loop of `sound` going through this frame (see above); the volume follows the latest call.
  void HoldLoop(std::string_view sound, float volume = 1.0f, float pitch = 1.0f);
  bool IsHeld(std::string_view sound) const;

  float MasterVolume() const { return mixer_.MasterVolume(); }
  void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
  bool Muted() const { return mixer_.Muted(); }
  void SetMuted(bool muted) { mixer_.SetMuted(muted); }

  // --- the device and the record ----------------------------------------------------------------------------
  // A null `device` puts the world back on the null device.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }
  Mixer& GetMixer() { return mixer_; }
  const RingBuffer<PlayedCue>& History() const { return history_; }
  std::vector<PlayedCue> CuesOfFrame(int64_t frame) const;

  void RunPhase(World& world, FramePhase phase) override;
  std::string_view DumpKey() const override { return "sound"; }
  Json DumpJson(const World& world) const override;

 private:
  friend Audio& AudioOf(World& world);

  struct HeldLoop {
    VoiceHandle voice;
    float volume = 1.0f;
    int64_t lastFrame = -1;
  };

  std::shared_ptr<const SoundClip> Clip(std::string_view sound);
  void Record(std::string_view sound, CueKind kind, float volume, float pitch);
  void ReleaseLoops();

  std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
  std::map<std::string, HeldLoop, std::less<>> held_;
  std::vector<std::string> reportedMissing_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  RingBuffer<PlayedCue> history_{kHistory};
  // The frame the world is in (the record's clock); updated whenever the world is seen.
  int64_t frame_ = 0;
  World* world_ = nullptr;
};

// The world's Audio, made on first use (a shorthand for world.Service<Audio>() that also lets the service see
// the world's clock).
Audio& AudioOf(World& world);

}  // namespace engine
