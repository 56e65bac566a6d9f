// The game's dress choice drawn on the GL backend at the default window's 540 × 960, offscreen (on Mesa's
// software renderer where the machine has no GPU), with the screen multisampled 4× and not at all: a frame
// from submission to finished pixels. On a software renderer every sample is shaded, which is why a window on
// one is drawn without multisampling (app/gpu/gpu_runs.cc). Run it with LP_NUM_THREADS=1 to see the cost a
// machine with few cores pays. Without an EGL device it reports an error instead of a figure.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/platform/offscreen_context.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/gl/ui_renderer.h"
#include "game/register_types.h"

namespace {

using namespace engine;

void BM_DressChoiceFrame540x960(benchmark::State& state) {
  std::string whyNot;
  std::unique_ptr<platform::OffscreenContext> context = platform::OffscreenContext::Create(whyNot);
  gl::GlBackendOptions options;
  options.samples = static_cast<int>(state.range(0));
  std::unique_ptr<gl::GlBackend> backend = context ? gl::GlBackend::Create(options, whyNot) : nullptr;
  if (!backend) {
    state.SkipWithError(("no EGL device: " + whyNot).c_str());
    return;
  }
  RegisterEngineTypes();
  game::RegisterGameTypes();
  {
    World world;
    world.SetScreenSize({540, 960});
    SceneListResult list = LoadSceneList(std::filesystem::path(SNIP_CONTENT_DIR) / "scenes" / "scenes.json");
    world.SetSceneList(list.scenes);
    if (!list.ok() || !world.LoadSceneNow(0)) {
      state.SkipWithError("the game scene does not load");
      return;
    }
    gl::UiRenderer ui(std::filesystem::path(SNIP_CONTENT_DIR) / "fonts" / "Quicksand-Bold.ttf");
    backend->Attach(world);
    ui.Attach(world);
    // The dress choice opens in the first frame; a second of it puts every texture and mesh on the GPU and
    // lets the first hint settle.
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
    RenderSystem& render = RenderSystem::Of(world);
    glFinish();
    for (auto _ : state) {
      render.Render(world);
      glFinish();
    }
    state.counters["draw_calls"] = backend->LastFrameStats().drawCalls;
    state.counters["samples"] = backend->ScreenSamples();
    ui.Detach(world);
    backend->Detach(world);
  }
}
BENCHMARK(BM_DressChoiceFrame540x960)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
