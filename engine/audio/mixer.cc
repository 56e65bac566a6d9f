#include "engine/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

float SafeGain(float volume) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 0.0f;
}

// Pitch is a speed: kept within four octaves each way, and 1 for a value that is not a number.
double SafePitch(float pitch) {
  return std::isfinite(pitch) ? std::clamp(static_cast<double>(pitch), 1.0 / 16.0, 16.0) : 1.0;
}

}  // namespace

Mixer::Mixer(size_t voiceCount) : voices_(voiceCount) {
  assert(voiceCount > 0 && "Mixer: give the pool at least one voice");
}

VoiceHandle Mixer::Play(std::shared_ptr<const SoundClip> clip, float volume, float pitch) {
  return Start(std::move(clip), volume, pitch, false);
}

VoiceHandle Mixer::Loop(std::shared_ptr<const SoundClip> clip, float volume, float pitch) {
  return Start(std::move(clip), volume, pitch, true);
}

VoiceHandle Mixer::Start(std::shared_ptr<const SoundClip> clip, float volume, float pitch, bool loop) {
  if (!clip || clip->FrameCount() == 0) return {};
  // A free voice, else the oldest one-shot; loops are never taken.
  Voice* chosen = nullptr;
  for (Voice& voice : voices_) {
    if (!voice.Active()) {
      chosen = &voice;
      break;
    }
    if (!voice.loop && (!chosen || voice.started < chosen->started)) chosen = &voice;
  }
  if (!chosen) return {};
  uint32_t generation = chosen->generation + 1;
  if (generation == 0) generation = 1;
  const double step = SafePitch(pitch) * clip->SampleRate() / static_cast<double>(kSampleRate);
  *chosen = Voice{.clip = std::move(clip),
                  .position = 0.0,
                  .step = step,
                  .gain = SafeGain(volume),
                  .loop = loop,
                  .fadeLeft = -1,
                  .generation = generation,
                  .started = ++startCounter_};
  return {static_cast<uint32_t>(chosen - voices_.data()), generation};
}

Mixer::Voice* Mixer::Find(VoiceHandle voice) {
  if (!voice || voice.slot >= voices_.size()) return nullptr;
  Voice& found = voices_[voice.slot];
  return found.Active() && found.generation == voice.generation ? &found : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceHandle voice) const {
  return const_cast<Mixer*>(this)->Find(voice);
}

void Mixer::Stop(VoiceHandle voice) {
  if (Voice* found = Find(voice); found && found->fadeLeft < 0) found->fadeLeft = kFadeFrames;
}

void Mixer::StopAll() {
  for (Voice& voice : voices_) {
    if (voice.Active() && voice.fadeLeft < 0) voice.fadeLeft = kFadeFrames;
  }
}

bool Mixer::IsPlaying(VoiceHandle voice) const {
  return Find(voice) != nullptr;
}

void Mixer::SetVolume(VoiceHandle voice, float volume) {
  if (Voice* found = Find(voice)) found->gain = SafeGain(volume);
}

size_t Mixer::ActiveVoices() const {
  return static_cast<size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Active(); }));
}

void Mixer::SetMasterVolume(float volume) {
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : masterVolume_;
  SnapGainWhenSilent();
}

void Mixer::SetMuted(bool muted) {
  muted_ = muted;
  SnapGainWhenSilent();
}

// With nothing sounding there is no click to avoid: the output takes the new gain at once (a game that starts
// muted must not let its first 5 ms through).
void Mixer::SnapGainWhenSilent() {
  if (ActiveVoices() == 0) outputGain_ = muted_ ? 0.0f : masterVolume_;
}

void Mixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& voice : voices_) {
    if (voice.Active()) Render(voice, out, frames);
  }
  // The master gain glides to a new value over kFadeFrames, so a mute or a volume change never clicks.
  const float target = muted_ ? 0.0f : masterVolume_;
  const float glide = 1.0f / static_cast<float>(kFadeFrames);
  size_t i = 0;
  for (; i < frames && outputGain_ != target; ++i) {
    outputGain_ =
        outputGain_ < target ? std::min(target, outputGain_ + glide) : std::max(target, outputGain_ - glide);
    out[i] = std::clamp(out[i] * outputGain_, -1.0f, 1.0f);
  }
  for (; i < frames; ++i) out[i] = std::clamp(out[i] * target, -1.0f, 1.0f);
}

void Mixer::Advance(size_t frames) {
  for (Voice& voice : voices_) {
    if (voice.Active()) Render(voice, nullptr, frames);
  }
}

// A voice in pieces that never cross the clip's end (where a loop wraps and a one-shot ends) nor the end of a
// stop's fade.
void Mixer::Render(Voice& voice, float* out, size_t frames) {
  const double length = static_cast<double>(voice.clip->FrameCount());
  size_t done = 0;
  while (done < frames && voice.Active()) {
    size_t count = frames - done;
    // Output frames until the clip's end: the position after them stays below the length.
    double toEnd = std::ceil((length - voice.position) / voice.step);
    count = std::min(count, static_cast<size_t>(std::max(toEnd, 1.0)));
    if (voice.fadeLeft >= 0) count = std::min(count, static_cast<size_t>(voice.fadeLeft));
    if (count > 0) {
      if (out) {
        RenderSpan(voice, out + done, count);
      } else {
        voice.position += voice.step * static_cast<double>(count);
      }
      if (voice.fadeLeft >= 0) voice.fadeLeft -= static_cast<int>(count);
      done += count;
    }
    if (voice.fadeLeft == 0) {
      voice.clip = nullptr;
      break;
    }
    if (voice.position >= length) {
      if (voice.loop) {
        voice.position = std::fmod(voice.position, length);
      } else {
        voice.clip = nullptr;
      }
    }
  }
}

void Mixer::RenderSpan(Voice& voice, float* out, size_t frames) {
  const float* samples = voice.clip->Samples().data();
  const size_t length = voice.clip->FrameCount();
  const float gain = voice.gain;
  if (voice.fadeLeft < 0 && voice.step == 1.0 && voice.position == std::floor(voice.position)) {
    // The common case (a clip at the mix rate at its own pitch): a plain scaled add.
    const float* from = samples + static_cast<size_t>(voice.position);
    for (size_t i = 0; i < frames; ++i) out[i] += from[i] * gain;
    voice.position += static_cast<double>(frames);
    return;
  }
  // Resampled: the position in 32.32 fixed point within the span (integer steps are cheaper than converting
  // a double every sample, and the rounding over a span is far below a sample).
  constexpr double kOne = 4294967296.0;
  const uint64_t start = static_cast<uint64_t>(voice.position);
  uint64_t position = static_cast<uint64_t>((voice.position - static_cast<double>(start)) * kOne);
  const uint64_t step = static_cast<uint64_t>(voice.step * kOne);
  const float* from = samples + start;
  const size_t last = length - 1 - start;  // the index of the clip's last frame, from `from`
  const float loopStart = voice.loop ? samples[0] : 0.0f;
  const float fadeStep = voice.fadeLeft >= 0 ? 1.0f / static_cast<float>(kFadeFrames) : 0.0f;
  float fade =
      voice.fadeLeft >= 0 ? static_cast<float>(voice.fadeLeft) / static_cast<float>(kFadeFrames) : 1.0f;
  for (size_t i = 0; i < frames; ++i) {
    const size_t index = static_cast<size_t>(position >> 32);
    const float t = static_cast<float>(position & 0xffffffffu) * (1.0f / 4294967296.0f);
    const float a = from[index];
    // A loop reads across its end into its start; a one-shot's last frame fades into silence.
    const float b = index < last ? from[index + 1] : loopStart;
    out[i] += (a + (b - a) * t) * gain * fade;
    fade -= fadeStep;
    position += step;
  }
  voice.position = static_cast<double>(start) + static_cast<double>(position) / kOne;
}

}  // namespace engine
