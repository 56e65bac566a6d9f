// Haptics: the short buzz a phone gives for the game's few moments that land in the hand: a quilt patch
// snapping into place, a jewel locking on its hook, an item bought, the level done. They follow the sound's
// cues (sound_cues.h): a moment that sounds is a moment that buzzes, read back from the world's record of the
// sounds played, so the game's code says nothing twice. The buzz is off while the sound is muted, and off
// for good with the saved value kOffKey (1: off), a setting of its own.
//
//   for (const engine::PlayedCue& cue : audio.CuesOfFrame(frame))
//     if (Haptics::On(world)) vibrate(Haptics::PatternFor(cue));   // the platform's own call
#pragma once

#include <span>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace game {

class Haptics {
 public:
  static constexpr const char* kOffKey = "VibrationOff";

  // The buzz for a played cue, as milliseconds on, off, on...; empty for the cues that do not buzz.
  static std::span<const int> PatternFor(const engine::PlayedCue& cue);
  // Whether the world buzzes now: not muted, not turned off.
  static bool On(engine::World& world);
  static void SetOff(engine::World& world, bool off);
};

}  // namespace game
