// The game's cues where they belong: a level of cutting and peeling played by a finger, a jewellery level,
// the tufts' pace, and the mute button (it silences the mix, and the saved values keep it across reloads).
#include "game/audio/sound_cues.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/playback/input_script.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/image.h"
#include "game/audio/game_sound_bank.h"
#include "game/shop/shop_item_controller.h"
#include "tests/game/game_test_world.h"
#include "tests/game/stations/scenario_run.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

using engine::CueKind;
using engine::PlayedCue;
using testing::GameWorld;

// The record as "sound kind@frame" lines, for messages.
std::string Listed(const engine::RingBuffer<PlayedCue>& record) {
  std::string text;
  for (const PlayedCue& cue : record) {
    text += cue.sound +
            (cue.kind == CueKind::LoopStart  ? " loop"
             : cue.kind == CueKind::LoopStop ? " stop"
                                             : "") +
            "@" + std::to_string(cue.frame) + "\n";
  }
  return text;
}

// The entries of `sound` of that kind, in order.
std::vector<PlayedCue> Of(const engine::RingBuffer<PlayedCue>& record, std::string_view sound, CueKind kind) {
  std::vector<PlayedCue> found;
  for (const PlayedCue& cue : record) {
    if (cue.sound == sound && cue.kind == kind) found.push_back(cue);
  }
  return found;
}

void PlayScript(GameWorld& game, const std::string& script, int frames) {
  std::unique_ptr<engine::InputScript> input = testing::FeedFixtureScript(game, script);
  ASSERT_TRUE(input);
  // As the program does once the scene is in: the sounds, the saved mute and the buttons' taps.
  SoundCues::Prepare(game.world);
  game.Frames(frames);
  game.world.SetInputSource(nullptr);
}

TEST(SoundCues, ALevelOfCuttingAndPeelingSoundsInOrderWithTheFinger) {
  GameWorld game("cutting_scene.json");
  // cutting_scenario.txt: a dress tapped at 5, NEXT at 50, the finger down 120 to 290 (cut) and 370 to 520
  // (peel), the success panel's button at 700.
  PlayScript(game, "cutting_scenario.txt", 702);
  const auto& record = engine::AudioOf(game.world).History();
  SCOPED_TRACE(Listed(record));
  ASSERT_GE(record.size(), 4u);
  // The dress: a tap as the button is clicked (the release, frame 6), then the pop of the pick.
  EXPECT_EQ(record[0].sound, GameSoundBank::kTap);
  EXPECT_EQ(record[0].frame, 6);
  EXPECT_EQ(record[1].sound, GameSoundBank::kPop);
  EXPECT_EQ(record[1].frame, 6);
  EXPECT_EQ(record[2].sound, GameSoundBank::kTap);  // NEXT
  EXPECT_EQ(record[2].frame, 51);
  // The knife snips while it cuts with the finger down, and stops with the finger: the last stop is the
  // release's frame (between the two lines the knife moves on its own and is silent).
  std::vector<PlayedCue> snips = Of(record, GameSoundBank::kSnip, CueKind::LoopStart);
  std::vector<PlayedCue> stops = Of(record, GameSoundBank::kSnip, CueKind::LoopStop);
  ASSERT_EQ(snips.size(), 2u);  // two lines
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_GE(snips[0].frame, 120);
  EXPECT_LT(snips[0].frame, 130);
  EXPECT_LE(stops[1].frame, 290);
  std::vector<PlayedCue> rips = Of(record, GameSoundBank::kPeelRip, CueKind::LoopStart);
  std::vector<PlayedCue> ripStops = Of(record, GameSoundBank::kPeelRip, CueKind::LoopStop);
  ASSERT_EQ(rips.size(), 1u);
  ASSERT_EQ(ripStops.size(), 1u);
  EXPECT_GE(rips[0].frame, 370);
  EXPECT_LE(ripStops[0].frame, 520);
  // The success jingle with the confetti, then the success button's tap.
  std::vector<PlayedCue> jingles = Of(record, GameSoundBank::kJingle, CueKind::Play);
  ASSERT_EQ(jingles.size(), 1u);
  EXPECT_GT(jingles[0].frame, ripStops[0].frame);
  EXPECT_EQ(record.back().sound, GameSoundBank::kTap);
  EXPECT_EQ(record.back().frame, 701);
  EXPECT_FALSE(engine::AudioOf(game.world).IsHeld(GameSoundBank::kSnip));
}

TEST(SoundCues, AJewelleryLevelChimesAtEachHookAndTheChainsRattle) {
  GameWorld game("jewellery_scene.json");
  PlayScript(game, "jewellery_scenario.txt", 419);
  const auto& record = engine::AudioOf(game.world).History();
  SCOPED_TRACE(Listed(record));
  std::vector<PlayedCue> chimes = Of(record, GameSoundBank::kHookChime, CueKind::Play);
  ASSERT_EQ(chimes.size(), 4u);
  EXPECT_FALSE(Of(record, GameSoundBank::kChainRattle, CueKind::Play).empty());
  std::vector<PlayedCue> jingles = Of(record, GameSoundBank::kJingle, CueKind::Play);
  ASSERT_EQ(jingles.size(), 1u);
  EXPECT_GT(jingles[0].frame, chimes.back().frame);
}

TEST(SoundCues, AQuiltLevelSoundsEachPatchEachStitchAndThePrint) {
  GameWorld game("quilt_scene.json");
  // quilt_scenario.txt: Patch1 taken at 10 and dropped on the wrong place at 80, then each patch to its place
  // (taken at 130 and 220, dropped at 200 and 290), the sewing held from 380 to 800.
  PlayScript(game, "quilt_scenario.txt", 1000);
  const auto& record = engine::AudioOf(game.world).History();
  SCOPED_TRACE(Listed(record));
  std::vector<PlayedCue> picks = Of(record, GameSoundBank::kPatchPick, CueKind::Play);
  std::vector<PlayedCue> whooshes = Of(record, GameSoundBank::kWhoosh, CueKind::Play);
  std::vector<PlayedCue> snaps = Of(record, GameSoundBank::kPatchSnap, CueKind::Play);
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[0].frame, 10);
  EXPECT_EQ(picks[1].frame, 130);
  EXPECT_EQ(picks[2].frame, 220);
  ASSERT_EQ(whooshes.size(), 1u);
  EXPECT_EQ(whooshes[0].frame, 80);
  // Each right drop snaps in as the patch lands, a third of a second later.
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NEAR(static_cast<double>(snaps[0].frame), 220.0, 1.0);
  EXPECT_NEAR(static_cast<double>(snaps[1].frame), 310.0, 1.0);
  std::vector<PlayedCue> stitches = Of(record, GameSoundBank::kStitch, CueKind::Play);
  EXPECT_GE(stitches.size(), 4u);
  for (const PlayedCue& stitch : stitches) {
    EXPECT_GT(stitch.frame, 380);
    EXPECT_LE(stitch.frame, 800);
  }
  std::vector<PlayedCue> prints = Of(record, GameSoundBank::kShimmer, CueKind::Play);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_GT(prints[0].frame, stitches.back().frame);
  std::vector<PlayedCue> jingles = Of(record, GameSoundBank::kJingle, CueKind::Play);
  ASSERT_EQ(jingles.size(), 1u);
  EXPECT_GT(jingles[0].frame, prints[0].frame);
}

TEST(SoundCues, TuftingIsASteadyPatterAndThePrintShimmers) {
  GameWorld game("tufting_scene.json");
  // tufting_scenario.txt: the finger holds from 150 to 400 and from 490 to 620, a tuft every frame it tufts.
  PlayScript(game, "tufting_scenario.txt", 880);
  const auto& record = engine::AudioOf(game.world).History();
  SCOPED_TRACE(Listed(record));
  std::vector<PlayedCue> tufts = Of(record, GameSoundBank::kTuft, CueKind::Play);
  // Hundreds of tufts, a thump for at most one in four frames (one each 0.07 s).
  ASSERT_GE(tufts.size(), 30u);
  EXPECT_LE(tufts.size(), 100u);
  for (size_t i = 0; i < tufts.size(); ++i) {
    EXPECT_TRUE((tufts[i].frame >= 150 && tufts[i].frame <= 400) ||
                (tufts[i].frame >= 490 && tufts[i].frame <= 620))
        << tufts[i].frame;
    if (i > 0) {
      EXPECT_GE(tufts[i].frame - tufts[i - 1].frame, 4);
    }
  }
  std::vector<PlayedCue> prints = Of(record, GameSoundBank::kShimmer, CueKind::Play);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_GT(prints[0].frame, tufts.back().frame);
  std::vector<PlayedCue> jingles = Of(record, GameSoundBank::kJingle, CueKind::Play);
  ASSERT_EQ(jingles.size(), 1u);
  EXPECT_GT(jingles[0].frame, prints[0].frame);
}

TEST(SoundCues, APurchaseTicksAsTheMeterFillsThenChimes) {
  GameWorld game("shop_scene.json");
  SoundCues::Prepare(game.world);
  // Frames of 1/60 s: the fixture's meter (0.5 s) fills in 30 of them.
  game.Frame();
  game.Node("Walker").SetPosition(game.Get<ShopItemController>("Items/A").WorldCheckPos());
  game.Frames(40);
  const auto& record = engine::AudioOf(game.world).History();
  SCOPED_TRACE(Listed(record));
  std::vector<PlayedCue> ticks = Of(record, GameSoundBank::kCoinTick, CueKind::Play);
  std::vector<PlayedCue> chimes = Of(record, GameSoundBank::kPurchase, CueKind::Play);
  // A tick at each eighth of the meter but the last, rising, then the purchase's chime.
  ASSERT_EQ(ticks.size(), 7u);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i].pitch, ticks[i - 1].pitch);
  ASSERT_EQ(chimes.size(), 1u);
  EXPECT_GT(chimes[0].frame, ticks.back().frame);
}

TEST(SoundCues, ACueKeepsItsPaceHoweverOftenItIsAskedFor) {
  engine::World world;
  // A tuft a frame for ten seconds: at most one every 0.07 s sounds, a steady texture.
  for (int frame = 0; frame < 600; ++frame) {
    world.Frame(1.0f / 60.0f);
    for (int i = 0; i < 20; ++i) SoundCues::Play(world, Cue::TuftThump);
  }
  auto tufts = Of(engine::AudioOf(world).History(), GameSoundBank::kTuft, CueKind::Play);
  EXPECT_GE(tufts.size(), 100u);
  EXPECT_LE(tufts.size(), 150u);
  for (size_t i = 1; i < tufts.size(); ++i) EXPECT_GE(tufts[i].frame - tufts[i - 1].frame, 4);
  // Their pitch wanders a little, so they do not sound mechanical.
  EXPECT_NE(tufts[0].pitch, tufts[1].pitch);
  EXPECT_LE(engine::AudioOf(world).GetMixer().ActiveVoices(), engine::AudioOf(world).GetMixer().Capacity());
}

TEST(SoundCues, TheMuteButtonSilencesTheMixAndTheSavedValuesKeepIt) {
  engine::testing::ScratchDir dir;
  const auto file = dir.Path() / engine::KeyValueStore::kFileName;
  {
    engine::KeyValueStore prefs(file);
    GameWorld game(GameWorld::Shipped{});
    game.world.SetPrefs(&prefs);
    ASSERT_TRUE(game.world.LoadSceneNow(0));
    game.Frames(2);
    engine::Audio& audio = engine::AudioOf(game.world);
    EXPECT_FALSE(audio.Muted());
    engine::Image* icon = game.Node("Canvas/MuteButton/Icon").GetComponent<engine::Image>();
    ASSERT_TRUE(icon && icon->sprite);
    EXPECT_EQ(icon->sprite->Name(), "SoundOn");

    game.Tap("Canvas/MuteButton");
    EXPECT_TRUE(audio.Muted());
    EXPECT_EQ(prefs.GetInt(SoundCues::kMutedKey), 1);
    EXPECT_EQ(icon->sprite->Name(), "SoundOff");
    SoundCues::Play(game.world, Cue::PurchaseChime);
    std::vector<float> out(4800, 1.0f);
    audio.GetMixer().Mix(out.data(), out.size());
    // (after the mute's short fade)
    for (size_t i = engine::Mixer::kFadeFrames; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    // The cue is still recorded: a muted run's dumps show what would have sounded.
    EXPECT_EQ(audio.History().back().sound, GameSoundBank::kPurchase);

    // A reload of the scene keeps it, and the button says so.
    ASSERT_TRUE(game.world.LoadSceneNow(0));
    game.Frames(2);
    EXPECT_TRUE(audio.Muted());
    EXPECT_EQ(game.Node("Canvas/MuteButton/Icon").GetComponent<engine::Image>()->sprite->Name(), "SoundOff");
  }
  {
    // The next run reads it from the saved values; a tap unmutes and the sound is back.
    engine::KeyValueStore prefs(file);
    GameWorld game(GameWorld::Shipped{});
    game.world.SetPrefs(&prefs);
    ASSERT_TRUE(game.world.LoadSceneNow(0));
    game.Frames(2);
    EXPECT_TRUE(engine::AudioOf(game.world).Muted());
    game.Tap("Canvas/MuteButton");
    EXPECT_FALSE(engine::AudioOf(game.world).Muted());
    EXPECT_EQ(prefs.GetInt(SoundCues::kMutedKey), 0);
    SoundCues::Play(game.world, Cue::PurchaseChime);
    std::vector<float> out(4800, 0.0f);
    engine::AudioOf(game.world).GetMixer().Mix(out.data(), out.size());
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.01f);
  }
}

}  // namespace
}  // namespace game
