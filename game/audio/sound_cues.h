// SoundCues: the seam between the game and its sounds. A station, the flow or the shop says what just
// happened (`SoundCues::Play(world, Cue::HookSnap)`), or, for a sound that lasts while an action does, that it
// is still going on this frame (`SoundCues::Hold(world, Cue::KnifeSnip)`); the table in sound_cues.cc says
// which sound each cue plays, how loud, how much its pitch wanders from play to play (so a run of taps or
// tufts does not sound mechanical) and how often it may sound at most (so thousands of tufts make a steady
// texture, not a roar). Nothing here changes what the game does: a world without sound simply records the
// cues (engine/audio/audio.h).
//
// The game's sounds are made once per run (game_sound_bank.h) and added to a world's Audio by Prepare, which
// also puts the saved mute in place and, where the world has a UI, gives every button click its tap. Play
// and Hold prepare a world they find unprepared.
#pragma once

#include "engine/core/world.h"

namespace game {

enum class Cue {
  UiTap,          // any button clicked
  SelectionPop,   // a choice of the strip picked
  KnifeSnip,      // (held) the knife cuts
  PeelRip,        // (held) the peeler peels
  HookSnap,       // a jewel's end locked on its hook
  ChainRattle,    // a jewel's chain moving
  PatchPickUp,    // a quilt patch taken up
  PatchSnap,      // a quilt patch set in its place
  WrongDrop,      // a patch dropped where it does not go, on its way back
  StitchPunch,    // each stitch
  TuftThump,      // each tuft
  PrintShimmer,   // the design printed on the cloth
  CoinFillTick,   // a purchase meter filling
  PurchaseChime,  // an item bought
  SuccessJingle,  // the level done, with the confetti
  StepDone,       // a step of the level done, with its sparkle
};

class SoundCues {
 public:
  // The saved value that holds the mute (1: muted).
  static constexpr const char* kMutedKey = "SoundMuted";

  static void Prepare(engine::World& world);
  // `volume` scales the cue's own level; `pitch` its own pitch.
  static void Play(engine::World& world, Cue cue, float volume = 1.0f, float pitch = 1.0f);
  static void Hold(engine::World& world, Cue cue, float volume = 1.0f);

  static bool Muted(engine::World& world);
  // Mutes or unmutes the world's sound and saves it.
  static void SetMuted(engine::World& world, bool muted);
};

}  // namespace game
