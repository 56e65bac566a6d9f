// GameSoundBank: every sound of the game, synthesized (sound_synth.h) the first time it is mixed and shared
// by every world of the run; a run on the null device, which only counts frames, synthesizes none. Each is under half a second, but for the success jingle; the
// loops (the knife's snip, the peel's rip) start and end in silence, so they repeat without a click.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace game {

class GameSoundBank {
 public:
  // The sounds' names, as the cues play them.
  static constexpr std::string_view kTap = "tap";
  static constexpr std::string_view kPop = "pop";
  static constexpr std::string_view kSnip = "snip";
  static constexpr std::string_view kPeelRip = "peel_rip";
  static constexpr std::string_view kHookChime = "hook_chime";
  static constexpr std::string_view kChainRattle = "chain_rattle";
  static constexpr std::string_view kPatchPick = "patch_pick";
  static constexpr std::string_view kPatchSnap = "patch_snap";
  static constexpr std::string_view kWhoosh = "whoosh";
  static constexpr std::string_view kStitch = "stitch";
  static constexpr std::string_view kTuft = "tuft";
  static constexpr std::string_view kShimmer = "shimmer";
  static constexpr std::string_view kCoinTick = "coin_tick";
  static constexpr std::string_view kPurchase = "purchase";
  static constexpr std::string_view kJingle = "jingle";
  static constexpr std::string_view kStepDone = "step_done";

  // Every sound, each synthesized once per run when it is first mixed (a few milliseconds in all).
  static const std::vector<std::shared_ptr<const engine::SoundClip>>& All();
};

}  // namespace game
