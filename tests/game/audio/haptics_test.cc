// The buzz: exactly the moments that land in the hand buzz, each with its own pattern, and none while the
// sound is muted or the buzz is turned off.
#include "game/audio/haptics.h"

#include <set>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/audio/sound_cues.h"

namespace game {
namespace {

TEST(Haptics, TheSnapTheHookThePurchaseAndTheSuccessBuzzAndNothingElse) {
  engine::World world;
  const std::set<Cue> buzzing = {Cue::PatchSnap, Cue::HookSnap, Cue::PurchaseChime, Cue::SuccessJingle};
  std::set<std::vector<int>> patterns;
  for (int i = 0; i <= static_cast<int>(Cue::StepDone); ++i) {
    Cue cue = static_cast<Cue>(i);
    size_t before = engine::AudioOf(world).History().size();
    // A held cue is a loop kept going; the others play once.
    bool held = cue == Cue::KnifeSnip || cue == Cue::PeelRip;
    if (held) {
      SoundCues::Hold(world, cue);
    } else {
      SoundCues::Play(world, cue);
    }
    world.Frame(1.0f);  // the frame sounds it, and is past each cue's least interval
    const engine::RingBuffer<engine::PlayedCue>& record = engine::AudioOf(world).History();
    if (!held) {
      ASSERT_GT(record.size(), before) << "cue " << i;
    }
    size_t at = 0;
    for (const engine::PlayedCue& played : record) {
      if (at++ < before) continue;
      std::span<const int> pattern = Haptics::PatternFor(played);
      bool buzzes = buzzing.contains(cue) && played.kind == engine::CueKind::Play;
      EXPECT_EQ(!pattern.empty(), buzzes) << "cue " << i << " (" << played.sound << ")";
      for (int ms : pattern) EXPECT_TRUE(ms > 0 && ms <= 200) << "cue " << i << ": " << ms << " ms";
      if (!pattern.empty()) patterns.insert(std::vector<int>(pattern.begin(), pattern.end()));
    }
  }
  EXPECT_EQ(patterns.size(), buzzing.size()) << "each moment has a buzz of its own";
}

TEST(Haptics, OffWhileMutedAndWithItsOwnSetting) {
  struct Case {
    bool muted;
    bool off;
    bool on;
  };
  for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                 Case{true, true, false}}) {
    engine::World world;
    SoundCues::SetMuted(world, c.muted);
    Haptics::SetOff(world, c.off);
    EXPECT_EQ(Haptics::On(world), c.on) << "muted " << c.muted << ", off " << c.off;
  }
}

}  // namespace
}  // namespace game
