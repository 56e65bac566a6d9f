/*
 * Plays sounds by name and keeps a record of every cue it starts. Clip finds the sound, Record
 * notes it under the current frame, and the mixer makes the voice. Held loops have to be asked for
 * again each frame through HoldLoop: in the render phase ReleaseLoops ends those that were not,
 * and only then does the device pump the mixer. The same history and held_ map feed DumpJson.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {
namespace {

const char* KindName(CueKind kind) {
  switch (kind) {
    case CueKind::Play:
      return "play";
    case CueKind::LoopStart:
      return "loop";
    case CueKind::LoopStop:
      return "stop";
  }
  return "play";
}

// Volumes and pitches in the dump, to three places (a float's last digits would only be noise).
double Rounded(float value) {
  // For example, 0.12345 becomes 123.45, rounds to 123 and comes back as 0.123.
  return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

}  // namespace

// device_ starts with a null device and SetDevice never leaves it empty, so RunPhase and DumpJson
// use it without a check.
Audio::Audio() : device_(std::make_unique<NullAudioDevice>()) {}

Audio& AudioOf(World& world) {
  Audio& audio = world.Service<Audio>();
  // Setting the world and frame here lets a cue asked for before the first RunPhase carry the
  // right frame number.
  audio.world_ = &world;
  audio.frame_ = world.Clock().frame;
  return audio;
}

void Audio::Add(std::shared_ptr<const SoundClip> clip) {
  if (!clip) return;
  // The name is copied out before the pointer is moved into the map. A clip with a name already
  // present replaces the earlier one.
  std::string name = clip->Name();
  clips_[name] = std::move(clip);
}

// Unlike Clip, this lookup logs nothing when the name is unknown. The pointer gives the caller no
// ownership.
const SoundClip* Audio::Find(std::string_view name) const {
  auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : found->second.get();
}

std::shared_ptr<const SoundClip> Audio::Clip(std::string_view sound) {
  auto found = clips_.find(sound);
  if (found != clips_.end()) return found->second;
  // A missing sound may be asked for every frame, so each name is reported once.
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), sound) == reportedMissing_.end()) {
    reportedMissing_.emplace_back(sound);
    Log::Error("sound: there is no sound \"" + std::string(sound) + "\" (add its clip to the world's Audio)");
  }
  return nullptr;
}

void Audio::Record(std::string_view sound, CueKind kind, float volume, float pitch) {
  // The clock may have moved on since the last call that set frame_; without a world the last
  // known frame is used.
  if (world_) frame_ = world_->Clock().frame;
  history_.push_back({frame_, std::string(sound), kind, volume, pitch});
}

VoiceHandle Audio::Play(std::string_view sound, float volume, float pitch) {
  std::shared_ptr<const SoundClip> clip = Clip(sound);
  // An unknown sound leaves no cue in the history and returns an empty handle.
  if (!clip) return {};
  Record(sound, CueKind::Play, volume, pitch);
  return mixer_.Play(std::move(clip), volume, pitch);
}

VoiceHandle Audio::StartLoop(std::string_view sound, float volume, float pitch) {
  std::shared_ptr<const SoundClip> clip = Clip(sound);
  if (!clip) return {};
  Record(sound, CueKind::LoopStart, volume, pitch);
  return mixer_.Loop(std::move(clip), volume, pitch);
}

void Audio::StopLoop(VoiceHandle voice) {
  // A voice that has already ended is left alone, so no stop cue is recorded twice for it.
  if (!mixer_.IsPlaying(voice)) return;
  for (const auto& [name, held] : held_) {
    if (held.voice == voice) {
      Record(name, CueKind::LoopStop, 0.0f, 1.0f);
      break;
    }
  }
  mixer_.Stop(voice);
}

// The first call starts the loop; later calls mark it as wanted this frame and pass on a changed
// volume. Pitch counts only when the loop starts.
void Audio::HoldLoop(std::string_view sound, float volume, float pitch) {
  const int64_t frame = world_ ? world_->Clock().frame : frame_;
  auto found = held_.find(sound);
  if (found != held_.end() && mixer_.IsPlaying(found->second.voice)) {
    HeldLoop& held = found->second;
    held.lastFrame = frame;
    if (held.volume != volume) mixer_.SetVolume(held.voice, volume);
    held.volume = volume;
    return;
  }
  VoiceHandle voice = StartLoop(sound, volume, pitch);
  // Nothing is held when no voice was started, so the next call tries again.
  if (!voice) return;
  held_[std::string(sound)] = HeldLoop{voice, volume, frame};
}

bool Audio::IsHeld(std::string_view sound) const {
  auto found = held_.find(sound);
  return found != held_.end() && mixer_.IsPlaying(found->second.voice);
}

void Audio::ReleaseLoops() {
  const int64_t frame = world_ ? world_->Clock().frame : frame_;
  for (auto it = held_.begin(); it != held_.end();) {
    // A loop held in frame 10 survives that frame's render phase. If frame 11 does not hold it,
    // its lastFrame is still 10, so it gets a stop cue and ends there.
    if (it->second.lastFrame == frame && mixer_.IsPlaying(it->second.voice)) {
      ++it;
      continue;
    }
    if (mixer_.IsPlaying(it->second.voice)) {
      Record(it->first, CueKind::LoopStop, 0.0f, 1.0f);
      mixer_.Stop(it->second.voice);
    }
    // Entries whose voice ended by itself are dropped too, without a stop cue. erase returns the
    // next entry, which keeps the walk valid.
    it = held_.erase(it);
  }
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

std::vector<PlayedCue> Audio::CuesOfFrame(int64_t frame) const {
  std::vector<PlayedCue> cues;
  // Cues are appended in frame order, so the walk starts at the newest and stops at the first
  // older frame. For frame 8 in 7, 8, 8, 9 it passes 9, takes both 8s and stops at 7; the reverse
  // restores playing order.
  for (auto it = history_.rbegin(); it != history_.rend() && it->frame >= frame; ++it) {
    if (it->frame == frame) cues.push_back(*it);
  }
  std::reverse(cues.begin(), cues.end());
  return cues;
}

void Audio::RunPhase(World& world, FramePhase phase) {
  world_ = &world;
  frame_ = world.Clock().frame;
  if (phase != FramePhase::Render) return;
  // Loops nobody held this frame must stop before the pump, or the device would be given them once
  // more.
  ReleaseLoops();
  device_->Pump(mixer_, world.DeltaTime());
}

Json Audio::DumpJson(const World& world) const {
  Json cues = Json::array();
  for (const PlayedCue& cue : CuesOfFrame(world.Clock().frame)) {
    cues.push_back({{"sound", cue.sound},
                    {"kind", KindName(cue.kind)},
                    {"volume", Rounded(cue.volume)},
                    {"pitch", Rounded(cue.pitch)}});
  }
  // The whole record so far, in order, one line a cue: a dump at a level's end lists every cue of it.
  Json played = Json::array();
  for (const PlayedCue& cue : history_) {
    played.push_back(Json::array({cue.frame, cue.sound, KindName(cue.kind), Rounded(cue.volume)}));
  }
  Json loops = Json::array();
  for (const auto& [name, held] : held_) {
    // A held entry can outlast its voice until the next release, so only loops still playing are
    // listed.
    if (mixer_.IsPlaying(held.voice)) loops.push_back(name);
  }
  return {{"device", std::string(device_->Name())},
          {"muted", mixer_.Muted()},
          {"volume", Rounded(mixer_.MasterVolume())},
          {"voices", mixer_.ActiveVoices()},
          {"loops", std::move(loops)},
          {"cues", std::move(cues)},
          {"played", std::move(played)}};
}

}  // namespace engine
