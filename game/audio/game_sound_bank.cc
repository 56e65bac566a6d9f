#include "game/audio/game_sound_bank.h"

#include <string>

#include "game/audio/sound_synth.h"

namespace game {
namespace {

using Clip = std::shared_ptr<const engine::SoundClip>;

Clip Made(std::string_view name, SoundSynth& synth, float level = 1.0f) {
  return engine::SoundClip::FromFloat(std::string(name), SoundSynth::kSampleRate, synth.Finish(level));
}

// A soft click: a short sine that drops a little, as a finger on glass.
Clip Tap() {
  SoundSynth s(0.08f);
  s.Add(Tone{.length = 0.07f,
             .frequency = 1250.0f,
             .endFrequency = 850.0f,
             .amplitude = 0.6f,
             .envelope = {0.002f, 0.014f}});
  s.Add(
      Noise{.length = 0.02f, .amplitude = 0.2f, .envelope = {0.001f, 0.004f}, .centre = 3500.0f, .seed = 11});
  return Made(GameSoundBank::kTap, s, 0.8f);
}

// A bubble's pop: a quick upward glide with a touch of FM.
Clip Pop() {
  SoundSynth s(0.14f);
  s.Add(Tone{.length = 0.12f,
             .frequency = 420.0f,
             .endFrequency = 980.0f,
             .amplitude = 0.7f,
             .envelope = {0.003f, 0.035f},
             .fmRatio = 2.0f,
             .fmIndex = 0.8f});
  return Made(GameSoundBank::kPop, s);
}

// Two scissor snips a loop: a metallic ping over a burst of bright noise, silence between.
Clip Snip() {
  SoundSynth s(0.36f);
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
  return Made(GameSoundBank::kSnip, s, 0.85f);
}

// Cloth tearing: crackling grains of band-passed noise, thick at first, thinning out.
Clip PeelRip() {
  SoundSynth s(0.4f);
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
  return Made(GameSoundBank::kPeelRip, s, 0.8f);
}

// A bell chime: two FM partials a fourth apart.
Clip HookChime() {
  SoundSynth s(0.45f);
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
  return Made(GameSoundBank::kHookChime, s, 0.9f);
}

// Little links knocking together: a handful of tiny metallic pings.
Clip ChainRattle() {
  SoundSynth s(0.22f);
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
  return Made(GameSoundBank::kChainRattle, s, 0.7f);
}

// A patch lifted: a soft swell of cloth noise and a rising tone.
Clip PatchPick() {
  SoundSynth s(0.18f);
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
  return Made(GameSoundBank::kPatchPick, s, 0.8f);
}

// A patch in its place: a firm click over a low knock.
Clip PatchSnap() {
  SoundSynth s(0.16f);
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
  return Made(GameSoundBank::kPatchSnap, s);
}

// A wrong drop sliding back: a swell of noise whose band falls.
Clip Whoosh() {
  SoundSynth s(0.38f);
  s.Add(Noise{.length = 0.37f,
              .amplitude = 0.8f,
              .envelope = {0.12f, 0.09f},
              .centre = 2200.0f,
              .endCentre = 420.0f,
              .resonance = 2.0f,
              .seed = 13});
  return Made(GameSoundBank::kWhoosh, s, 0.75f);
}

// A needle punch: a tiny dry tick.
Clip Stitch() {
  SoundSynth s(0.06f);
  s.Add(Noise{
      .length = 0.03f, .amplitude = 0.6f, .envelope = {0.0005f, 0.005f}, .centre = 4200.0f, .seed = 17});
  s.Add(Tone{.length = 0.04f, .frequency = 2400.0f, .amplitude = 0.25f, .envelope = {0.0008f, 0.008f}});
  return Made(GameSoundBank::kStitch, s, 0.6f);
}

// A tuft shot into the cloth: a soft, low thump.
Clip Tuft() {
  SoundSynth s(0.14f);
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
  return Made(GameSoundBank::kTuft, s, 0.55f);
}

// Sparkles rising: a quick run of high bells over a glittering hiss.
Clip Shimmer() {
  SoundSynth s(0.48f);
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
  return Made(GameSoundBank::kShimmer, s, 0.8f);
}

// A coin counted: a short bright tick of two partials.
Clip CoinTick() {
  SoundSynth s(0.07f);
  s.Add(Tone{.length = 0.06f, .frequency = 2093.0f, .amplitude = 0.4f, .envelope = {0.001f, 0.012f}});
  s.Add(Tone{.length = 0.06f, .frequency = 3136.0f, .amplitude = 0.25f, .envelope = {0.001f, 0.009f}});
  return Made(GameSoundBank::kCoinTick, s, 0.55f);
}

// Bought: two bell notes going up a fourth.
Clip Purchase() {
  SoundSynth s(0.48f);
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
  return Made(GameSoundBank::kPurchase, s);
}

// The success jingle with the confetti: an arpeggio up to a held chord, with a sparkle.
Clip Jingle() {
  SoundSynth s(1.5f);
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
  return Made(GameSoundBank::kJingle, s);
}

// A step done: a bright "ta-da" of two notes a fifth apart over a short glitter.
Clip StepDone() {
  SoundSynth s(0.48f);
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
  return Made(GameSoundBank::kStepDone, s, 0.8f);
}

}  // namespace

const std::vector<Clip>& GameSoundBank::All() {
  static const std::vector<Clip> all = {
      Tap(),    Pop(),    Snip(), PeelRip(), HookChime(), ChainRattle(), PatchPick(), PatchSnap(),
      Whoosh(), Stitch(), Tuft(), Shimmer(), CoinTick(),  Purchase(),    Jingle(),    StepDone()};
  return all;
}

}  // namespace game
