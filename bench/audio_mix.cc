// The mixer's cost: one second of audio with 32 voices playing (the pool full), mixed in the blocks the
// OpenAL device asks for, beside a plain loop that adds the same samples at the same gains into the same
// blocks. The difference is what the mixer pays for its voices' bookkeeping (finding each clip's end, the
// master gain and the clamp). A variant with every voice at another pitch shows the resampling's cost.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/mixer.h"

namespace {

constexpr int kVoices = 32;
constexpr size_t kBlock = 1024;
constexpr size_t kSecond = engine::Mixer::kSampleRate;

std::vector<std::shared_ptr<const engine::SoundClip>> Clips() {
  std::vector<std::shared_ptr<const engine::SoundClip>> clips;
  for (int v = 0; v < kVoices; ++v) {
    std::vector<float> samples(kSecond * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = 0.02f * std::sin(0.001f * static_cast<float>(i) * static_cast<float>(v + 1));
    }
    clips.push_back(engine::SoundClip::FromFloat("tone", engine::Mixer::kSampleRate, std::move(samples)));
  }
  return clips;
}

void MixSecond(benchmark::State& state, float pitch) {
  auto clips = Clips();
  std::vector<float> out(kBlock);
  for (auto _ : state) {
    state.PauseTiming();
    engine::Mixer mixer(kVoices);
    for (const auto& clip : clips) mixer.Play(clip, 0.5f, pitch);
    state.ResumeTiming();
    for (size_t done = 0; done < kSecond; done += kBlock) {
      mixer.Mix(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
}

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
  MixSecond(state, 1.0f);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMicrosecond);

void BM_Mix32VoicesOneSecondPitched(benchmark::State& state) {
  MixSecond(state, 1.1f);
}
BENCHMARK(BM_Mix32VoicesOneSecondPitched)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopAdding32VoicesOneSecond(benchmark::State& state) {
  auto clips = Clips();
  std::vector<float> out(kBlock);
  for (auto _ : state) {
    for (size_t done = 0; done < kSecond; done += kBlock) {
      std::fill(out.begin(), out.end(), 0.0f);
      for (const auto& clip : clips) {
        const float* from = clip->Samples().data() + done;
        for (size_t i = 0; i < kBlock; ++i) out[i] += from[i] * 0.5f;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_PlainLoopAdding32VoicesOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
