// ScaleTexture at the sizes it meets: the print camera's 512 × 512 target taken up to 1024 × 1024 (the
// game's only call, GameManager::SnapPrintCam), a 2048 × 2048 target halved to 1024 × 1024 (where every
// sample falls halfway between texels and the fast path runs), and the same target to 1000 × 1000 (the
// general bilinear path). Beside them, plain memory copies of a source's and a destination's bytes (the
// least a read-back of the target or the writing of the picture costs), and the halving's steps one by one:
// the read-back into the source texture, the destination's pixel array as colours, the million bilinear
// samples, and the write back to bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "game/fx/texture_utilities.h"

namespace {

constexpr int kSourceSize = 2048;
constexpr int kTargetSize = 1024;
constexpr int64_t kSourceBytes = int64_t{kSourceSize} * kSourceSize * 4;

// A capture with something in it, so the samples blend unequal texels.
std::shared_ptr<engine::RenderTarget> PrintCapture(int size = kSourceSize) {
  auto target = std::make_shared<engine::RenderTarget>(size, size);
  std::span<uint8_t> bytes = target->MutableBytes();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  return target;
}

void BM_ScaleTexture(benchmark::State& state) {
  auto capture = PrintCapture(static_cast<int>(state.range(0)));
  int size = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::shared_ptr<engine::Texture> scaled = game::ExtensionMethod::ScaleTexture(capture, size, size);
    benchmark::DoNotOptimize(scaled->Bytes().data());
  }
  engine::RenderTarget::SetActive(nullptr);
  state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 4);
}
BENCHMARK(BM_ScaleTexture)
    ->ArgNames({"from", "to"})
    ->Args({512, 1024})
    ->Args({2048, 1024})
    ->Args({2048, 1000})
    ->Unit(benchmark::kMillisecond);

// A memcpy of a side × side texture's bytes.
void BM_MemcpyBytes(benchmark::State& state) {
  size_t bytes = static_cast<size_t>(state.range(0) * state.range(0) * 4);
  std::vector<uint8_t> from(bytes, 7);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyBytes)
    ->ArgName("side")
    ->Arg(512)
    ->Arg(1000)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond);

// --- ScaleTexture's steps ----------------------------------------------------------------------------------

// Steps 1 to 3: a new source texture and the read-back of the whole target into it.
void BM_StepReadBack(benchmark::State& state) {
  auto capture = PrintCapture();
  engine::RenderTarget::SetActive(capture);
  for (auto _ : state) {
    engine::Texture source(kSourceSize, kSourceSize);
    source.ReadPixels(glm::ivec4(0, 0, kSourceSize, kSourceSize), 0, 0);
    source.Apply();
    benchmark::DoNotOptimize(source.Bytes().data());
  }
  engine::RenderTarget::SetActive(nullptr);
  state.SetBytesProcessed(state.iterations() * kSourceBytes);
}
BENCHMARK(BM_StepReadBack)->Unit(benchmark::kMillisecond);

// Step 4 and the start of 5: the destination texture and its pixels as an array of colours.
void BM_StepDestinationPixels(benchmark::State& state) {
  for (auto _ : state) {
    engine::Texture destination(kTargetSize, kTargetSize);
    std::vector<engine::Color> pixels = destination.GetPixels();
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_StepDestinationPixels)->Unit(benchmark::kMillisecond);

// The loop of step 5: one bilinear sample of the source per destination pixel.
void BM_StepBilinearSamples(benchmark::State& state) {
  auto capture = PrintCapture();
  std::vector<engine::Color> pixels(size_t{kTargetSize} * kTargetSize);
  const float inc = 1.0f / static_cast<float>(kTargetSize);
  for (auto _ : state) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      float x = static_cast<float>(i % kTargetSize);
      size_t row = i / kTargetSize;
      float y = static_cast<float>(row);
      pixels[i] = capture->GetPixelBilinear(inc * x, inc * y);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_StepBilinearSamples)->Unit(benchmark::kMillisecond);

// Step 6: the colours written back into the destination's bytes.
void BM_StepSetPixels(benchmark::State& state) {
  engine::Texture destination(kTargetSize, kTargetSize);
  std::vector<engine::Color> pixels(size_t{kTargetSize} * kTargetSize, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  for (auto _ : state) {
    destination.SetPixels(pixels);
    destination.Apply();
    benchmark::DoNotOptimize(destination.Bytes().data());
  }
}
BENCHMARK(BM_StepSetPixels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
