/*
 * Looks up a played cue's sound by name in a small table of vibration patterns, and keeps the off
 * switch in the world's preferences.
 */
#include "game/audio/haptics.h"

#include <array>

#include "engine/storage/key_value_store.h"
#include "game/audio/game_sound_bank.h"
#include "game/audio/sound_cues.h"

namespace game {
namespace {

constexpr std::array<int, 1> kSnap = {15};
constexpr std::array<int, 1> kHook = {25};
constexpr std::array<int, 3> kPurchase = {30, 50, 30};
constexpr std::array<int, 5> kSuccess = {40, 60, 40, 60, 80};

// The span owns nothing; it views the constant arrays above, so a returned pattern stays valid for
// the whole run.
struct Buzz {
  std::string_view sound;
  std::span<const int> pattern;
};

constexpr std::array<Buzz, 4> kBuzzes = {{
    {GameSoundBank::kPatchSnap, kSnap},
    {GameSoundBank::kHookChime, kHook},
    {GameSoundBank::kPurchase, kPurchase},
    {GameSoundBank::kJingle, kSuccess},
}};

}  // namespace

std::span<const int> Haptics::PatternFor(const engine::PlayedCue& cue) {
  if (cue.kind != engine::CueKind::Play) return {};
  for (const Buzz& buzz : kBuzzes) {
    if (buzz.sound == cue.sound) return buzz.pattern;
  }
  return {};
}

bool Haptics::On(engine::World& world) {
  // The default of 0 means a world with nothing saved buzzes; Muted also prepares the world's
  // sounds if needed.
  return !SoundCues::Muted(world) && world.Prefs().GetInt(kOffKey, 0) == 0;
}

void Haptics::SetOff(engine::World& world, bool off) {
  world.Prefs().SetInt(kOffKey, off ? 1 : 0);
}

}  // namespace game
