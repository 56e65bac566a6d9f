#include "game/audio/game_sound_bank.h"

#include <string>

#include "game/audio/sound_synth.h"

namespace game {
namespace {

using Clip = std::shared_ptr<const engine::SoundClip>;

// A soft click: a short sine that drops a little, as a finger on glass.
void Tap(SoundSynth& s) {
  s.Add(Tone{.length = 0.07f,
             .frequency = 1250.0f,
             .endFrequency = 850.0f,
             .amplitude = 0.6f,
             .envelope = {0.002f, 0.014f}});
  s.Add(
      Noise{.length = 0.02f, .amplitude = 0.2f, .envelope = {0.001f, 0.004f}, .centre = 3500.0f, .seed = 11});
}

// A bubble's pop: a quick upward glide with a touch of FM.
void Pop(SoundSynth& s) {
  s.Add(Tone{.length = 0.12f,
             .frequency = 420.0f,
             .endFrequency = 980.0f,
             .amplitude = 0.7f,
             .envelope = {0.003f, 0.035f},
             .fmRatio = 2.0f,
             .fmIndex = 0.8f});
}

// Two scissor snips a loop: a metallic ping over a burst of bright noise, silence between.
void Snip(SoundSynth& s) {
  for (float at : {0.02f, 0.2f}) {
    s.Add(Noise{.start = at,
                .length = 0.05f,
                .amplitude = 0.7f,
                .envelope = {0.001f, 0.01f},
                .centre = 5200.0f,
                .resonance = 1.2f,
                .seed = static_cast<uint32_t>(at * 1000) + 3});
    s.Add(Tone{.start = at + 0.004f,
               .length = 0.08f,
               .frequency = 3100.0f,
               .amplitude = 0.25f,
               .envelope = {0.001f, 0.018f},
               .fmRatio = 1.41f,
               .fmIndex = 1.2f});
  }
}

// Cloth tearing: crackling grains of band-passed noise, thick at first, thinning out.
void PeelRip(SoundSynth& s) {
  for (int i = 0; i < 14; ++i) {
    float at = 0.01f + 0.026f * static_cast<float>(i);
    s.Add(Noise{.start = at,
                .length = 0.04f,
                .amplitude = 0.6f - 0.02f * static_cast<float>(i),
                .envelope = {0.002f, 0.009f},
                .centre = 1800.0f + 140.0f * static_cast<float>(i % 4),
                .resonance = 1.0f,
                .seed = static_cast<uint32_t>(101 + i)});
  }
  s.Add(Noise{.start = 0.01f,
              .length = 0.36f,
              .amplitude = 0.12f,
              .envelope = {0.04f, 0.15f},
              .centre = 900.0f,
              .seed = 7});
}

// A bell chime: two FM partials a fourth apart.
void HookChime(SoundSynth& s) {
  s.Add(Tone{.length = 0.44f,
             .frequency = 1568.0f,
             .amplitude = 0.45f,
             .envelope = {0.002f, 0.12f},
             .fmRatio = 3.5f,
             .fmIndex = 1.1f});
  s.Add(Tone{.start = 0.03f,
             .length = 0.41f,
             .frequency = 2093.0f,
             .amplitude = 0.3f,
             .envelope = {0.002f, 0.1f},
             .fmRatio = 3.5f,
             .fmIndex = 0.7f});
}

// Little links knocking together: a handful of tiny metallic pings.
void ChainRattle(SoundSynth& s) {
  const float times[] = {0.005f, 0.03f, 0.062f, 0.09f, 0.125f, 0.16f};
  const float pitches[] = {4200.0f, 5100.0f, 3800.0f, 4700.0f, 5600.0f, 4300.0f};
  for (int i = 0; i < 6; ++i) {
    s.Add(Tone{.start = times[i],
               .length = 0.04f,
               .frequency = pitches[i],
               .amplitude = 0.35f - 0.03f * i,
               .envelope = {0.0008f, 0.008f},
               .fmRatio = 1.73f,
               .fmIndex = 1.5f});
    s.Add(Noise{.start = times[i],
                .length = 0.015f,
                .amplitude = 0.2f,
                .envelope = {0.0005f, 0.003f},
                .centre = 6500.0f,
                .seed = static_cast<uint32_t>(31 + i)});
  }
}

// A patch lifted: a soft swell of cloth noise and a rising tone.
void PatchPick(SoundSynth& s) {
  s.Add(Noise{.length = 0.16f,
              .amplitude = 0.5f,
              .envelope = {0.04f, 0.05f},
              .centre = 1200.0f,
              .endCentre = 2600.0f,
              .seed = 5});
  s.Add(Tone{.length = 0.14f,
             .frequency = 330.0f,
             .endFrequency = 520.0f,
             .amplitude = 0.35f,
             .envelope = {0.02f, 0.05f}});
}

// A patch in its place: a firm click over a low knock.
void PatchSnap(SoundSynth& s) {
  s.Add(
      Noise{.length = 0.02f, .amplitude = 0.6f, .envelope = {0.0005f, 0.004f}, .centre = 3000.0f, .seed = 9});
  s.Add(Tone{.length = 0.12f,
             .frequency = 190.0f,
             .endFrequency = 120.0f,
             .amplitude = 0.7f,
             .envelope = {0.002f, 0.03f}});
  s.Add(Tone{.start = 0.005f,
             .length = 0.08f,
             .frequency = 1760.0f,
             .amplitude = 0.15f,
             .envelope = {0.001f, 0.02f}});
}

// A wrong drop sliding back: a swell of noise whose band falls.
void Whoosh(SoundSynth& s) {
  s.Add(Noise{.length = 0.37f,
              .amplitude = 0.8f,
              .envelope = {0.12f, 0.09f},
              .centre = 2200.0f,
              .endCentre = 420.0f,
              .resonance = 2.0f,
              .seed = 13});
}

// A needle punch: a tiny dry tick.
void Stitch(SoundSynth& s) {
  s.Add(Noise{
      .length = 0.03f, .amplitude = 0.6f, .envelope = {0.0005f, 0.005f}, .centre = 4200.0f, .seed = 17});
  s.Add(Tone{.length = 0.04f, .frequency = 2400.0f, .amplitude = 0.25f, .envelope = {0.0008f, 0.008f}});
}

// A tuft shot into the cloth: a soft, low thump.
void Tuft(SoundSynth& s) {
  s.Add(Tone{.length = 0.12f,
             .frequency = 150.0f,
             .endFrequency = 75.0f,
             .amplitude = 0.7f,
             .envelope = {0.002f, 0.03f}});
  s.Add(Noise{.length = 0.06f,
              .amplitude = 0.4f,
              .envelope = {0.001f, 0.012f},
              .centre = 700.0f,
              .lowPass = true,
              .seed = 19});
}

// Sparkles rising: a quick run of high bells over a glittering hiss.
void Shimmer(SoundSynth& s) {
  const float notes[] = {1568.0f, 1976.0f, 2349.0f, 2637.0f, 3136.0f, 3951.0f};
  for (int i = 0; i < 6; ++i) {
    s.Add(Tone{.start = 0.04f * i,
               .length = 0.22f,
               .frequency = notes[i],
               .amplitude = 0.22f,
               .envelope = {0.002f, 0.06f},
               .fmRatio = 2.0f,
               .fmIndex = 0.6f});
  }
  s.Add(Noise{.length = 0.46f,
              .amplitude = 0.12f,
              .envelope = {0.08f, 0.12f},
              .centre = 7000.0f,
              .resonance = 1.0f,
              .seed = 23});
}

// A coin counted: a short bright tick of two partials.
void CoinTick(SoundSynth& s) {
  s.Add(Tone{.length = 0.06f, .frequency = 2093.0f, .amplitude = 0.4f, .envelope = {0.001f, 0.012f}});
  s.Add(Tone{.length = 0.06f, .frequency = 3136.0f, .amplitude = 0.25f, .envelope = {0.001f, 0.009f}});
}

// Bought: two bell notes going up a fourth.
void Purchase(SoundSynth& s) {
  s.Add(Tone{.length = 0.3f,
             .frequency = 1319.0f,
             .amplitude = 0.4f,
             .envelope = {0.002f, 0.09f},
             .fmRatio = 2.0f,
             .fmIndex = 0.9f});
  s.Add(Tone{.start = 0.1f,
             .length = 0.37f,
             .frequency = 1760.0f,
             .amplitude = 0.45f,
             .envelope = {0.002f, 0.12f},
             .fmRatio = 2.0f,
             .fmIndex = 0.9f});
}

// The success jingle with the confetti: an arpeggio up to a held chord, with a sparkle.
void Jingle(SoundSynth& s) {
  const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  for (int i = 0; i < 4; ++i) {
    s.Add(Tone{.start = 0.11f * i,
               .length = 0.5f,
               .frequency = notes[i],
               .amplitude = 0.3f,
               .envelope = {0.004f, 0.16f},
               .fmRatio = 1.0f,
               .fmIndex = 0.8f});
  }
  for (float note : {523.3f, 659.3f, 784.0f, 1046.5f}) {
    s.Add(Tone{.start = 0.46f,
               .length = 1.0f,
               .frequency = note,
               .amplitude = 0.16f,
               .envelope = {0.01f, 0.32f},
               .fmRatio = 2.0f,
               .fmIndex = 0.5f});
  }
  s.Add(Noise{.start = 0.44f,
              .length = 0.9f,
              .amplitude = 0.08f,
              .envelope = {0.05f, 0.25f},
              .centre = 7000.0f,
              .resonance = 1.0f,
              .seed = 29});
}

// A step done: a bright "ta-da" of two notes a fifth apart over a short glitter.
void StepDone(SoundSynth& s) {
  s.Add(Tone{.length = 0.14f,
             .frequency = 1046.5f,
             .amplitude = 0.35f,
             .envelope = {0.003f, 0.06f},
             .fmRatio = 2.0f,
             .fmIndex = 0.6f});
  s.Add(Tone{.start = 0.1f,
             .length = 0.36f,
             .frequency = 1568.0f,
             .amplitude = 0.4f,
             .envelope = {0.003f, 0.16f},
             .fmRatio = 2.0f,
             .fmIndex = 0.6f});
  s.Add(Noise{.start = 0.08f,
              .length = 0.36f,
              .amplitude = 0.06f,
              .envelope = {0.02f, 0.15f},
              .centre = 8000.0f,
              .resonance = 1.0f,
              .seed = 31});
}

}  // namespace

const std::vector<Clip>& GameSoundBank::All() {
  // Each sound: its name, its length in seconds, its level against the common loudness, what it is made of.
  struct Sound {
    std::string_view name;
    float seconds;
    float level;
    void (*add)(SoundSynth&);
  };
  static constexpr Sound kSounds[] = {
      {GameSoundBank::kTap, 0.08f, 0.8f, &Tap},
      {GameSoundBank::kPop, 0.14f, 1.0f, &Pop},
      {GameSoundBank::kSnip, 0.36f, 0.85f, &Snip},
      {GameSoundBank::kPeelRip, 0.4f, 0.8f, &PeelRip},
      {GameSoundBank::kHookChime, 0.45f, 0.9f, &HookChime},
      {GameSoundBank::kChainRattle, 0.22f, 0.7f, &ChainRattle},
      {GameSoundBank::kPatchPick, 0.18f, 0.8f, &PatchPick},
      {GameSoundBank::kPatchSnap, 0.16f, 1.0f, &PatchSnap},
      {GameSoundBank::kWhoosh, 0.38f, 0.75f, &Whoosh},
      {GameSoundBank::kStitch, 0.06f, 0.6f, &Stitch},
      {GameSoundBank::kTuft, 0.14f, 0.55f, &Tuft},
      {GameSoundBank::kShimmer, 0.48f, 0.8f, &Shimmer},
      {GameSoundBank::kCoinTick, 0.07f, 0.55f, &CoinTick},
      {GameSoundBank::kPurchase, 0.48f, 1.0f, &Purchase},
      {GameSoundBank::kJingle, 1.5f, 1.0f, &Jingle},
      {GameSoundBank::kStepDone, 0.48f, 0.8f, &StepDone},
  };
  static const std::vector<Clip> all = [] {
    std::vector<Clip> clips;
    for (const Sound& sound : kSounds) {
      clips.push_back(engine::SoundClip::Later(std::string(sound.name), SoundSynth::kSampleRate,
                                               SoundSynth::FrameCount(sound.seconds), [sound] {
                                                 SoundSynth synth(sound.seconds);
                                                 sound.add(synth);
                                                 return synth.Finish(sound.level);
                                               }));
    }
    return clips;
  }();
  return all;
}

}  // namespace game
