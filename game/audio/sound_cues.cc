#include "game/audio/sound_cues.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/audio/game_sound_bank.h"

namespace game {
namespace {

struct CueSound {
  std::string_view sound;
  float volume = 1.0f;
  float pitchSpread = 0.0f;  // each play's pitch is within this fraction either way
  float minInterval = 0.0f;  // seconds between two plays at least (a play sooner is dropped)
};

constexpr size_t kCueCount = static_cast<size_t>(Cue::StepDone) + 1;

// The mix: the sounds are made equally loud (sound_synth.h); these levels set them against each other.
constexpr std::array<CueSound, kCueCount> kCueSounds = {{
    {GameSoundBank::kTap, 0.6f, 0.03f, 0.03f},
    {GameSoundBank::kPop, 0.7f, 0.04f, 0.05f},
    {GameSoundBank::kSnip, 0.6f, 0.0f, 0.0f},
    {GameSoundBank::kPeelRip, 0.55f, 0.0f, 0.0f},
    {GameSoundBank::kHookChime, 0.75f, 0.02f, 0.1f},
    {GameSoundBank::kChainRattle, 0.45f, 0.1f, 0.16f},
    {GameSoundBank::kPatchPick, 0.6f, 0.05f, 0.08f},
    {GameSoundBank::kPatchSnap, 0.7f, 0.04f, 0.08f},
    {GameSoundBank::kWhoosh, 0.55f, 0.05f, 0.2f},
    {GameSoundBank::kStitch, 0.5f, 0.06f, 0.05f},
    {GameSoundBank::kTuft, 0.35f, 0.12f, 0.07f},
    {GameSoundBank::kShimmer, 0.7f, 0.0f, 0.5f},
    {GameSoundBank::kCoinTick, 0.45f, 0.0f, 0.04f},
    {GameSoundBank::kPurchase, 0.8f, 0.0f, 0.2f},
    {GameSoundBank::kJingle, 0.8f, 0.0f, 1.0f},
    {GameSoundBank::kStepDone, 0.7f, 0.0f, 0.5f},
}};

// What a world's cues remember: whether it is prepared, when each cue last sounded, and the count that the
// pitch's wander is drawn from (not the game's random generator, whose draws replays depend on).
class CueState final : public engine::WorldService {
 public:
  bool prepared = false;
  bool clicksHooked = false;
  std::array<double, kCueCount> lastPlayed{};
  std::array<bool, kCueCount> played{};
  uint32_t draws = 0;

  // A number in [-1, 1], the same sequence on every run.
  float NextSpread() {
    uint32_t x = ++draws * 0x9e3779b9u;
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    return static_cast<float>(x & 0xffff) / 32767.5f - 1.0f;
  }
};

const CueSound& SoundOf(Cue cue) {
  return kCueSounds[static_cast<size_t>(cue)];
}

}  // namespace

void SoundCues::Prepare(engine::World& world) {
  CueState& state = world.Service<CueState>();
  if (!state.prepared) {
    state.prepared = true;
    engine::Audio& audio = engine::AudioOf(world);
    for (const auto& clip : GameSoundBank::All()) audio.Add(clip);
    audio.SetMuted(world.Prefs().GetInt(kMutedKey, 0) != 0);
  }
  // Every click of the world's UI taps; a world gets its UI with its first canvas.
  if (!state.clicksHooked) {
    if (auto* ui = world.FindService<engine::UiSystem>()) {
      state.clicksHooked = true;
      ui->clickObserver = [&world](engine::Button&) { Play(world, Cue::UiTap); };
    }
  }
}

void SoundCues::Play(engine::World& world, Cue cue, float volume, float pitch) {
  Prepare(world);
  CueState& state = world.Service<CueState>();
  const CueSound& sound = SoundOf(cue);
  const size_t index = static_cast<size_t>(cue);
  const double now = world.Time();
  if (state.played[index] && now - state.lastPlayed[index] < sound.minInterval) return;
  state.played[index] = true;
  state.lastPlayed[index] = now;
  float wander = sound.pitchSpread > 0.0f ? 1.0f + sound.pitchSpread * state.NextSpread() : 1.0f;
  engine::AudioOf(world).Play(sound.sound, sound.volume * volume, pitch * wander);
}

void SoundCues::Hold(engine::World& world, Cue cue, float volume) {
  Prepare(world);
  const CueSound& sound = SoundOf(cue);
  engine::AudioOf(world).HoldLoop(sound.sound, sound.volume * volume);
}

bool SoundCues::Muted(engine::World& world) {
  Prepare(world);
  return engine::AudioOf(world).Muted();
}

void SoundCues::SetMuted(engine::World& world, bool muted) {
  Prepare(world);
  engine::AudioOf(world).SetMuted(muted);
  world.Prefs().SetInt(kMutedKey, muted ? 1 : 0);
}

}  // namespace game
