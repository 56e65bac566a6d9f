// A level of the shipped game played headless by the autoplay bot, as the tests, replays and the bot's own
// runs play it: from the scene load through every frame of the level to the success panel's button, whose
// tap reloads the scene. The figure is simulated seconds per wall second (frames × 1/60 s over the time
// taken); real time is 1, and the goal is 1000. The argument is the level (0 to 12).
//
// The level is held where it is: the saved "LevelNum" is put back after the level writes the next one, so
// every iteration plays the same level, its closing scene load included.
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/autoplay_bot.h"
#include "app/register_all_types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "game/flow/game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameBudget = 4000;  // a level takes 700 to 1,450 frames

std::filesystem::path GameScene() {
  return std::filesystem::path(SNIP_CONTENT_DIR) / "scenes" / "game.json";
}

void BM_HeadlessLevel(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Log::SetEcho(false);
  const int level = static_cast<int>(state.range(0));
  engine::World world;
  world.SetSceneList({{"game", GameScene()}});
  world.Prefs().SetInt("LevelNum", level);
  if (!world.LoadSceneNow(0)) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  app::AutoplayBot bot;
  world.SetInputSource(&bot);
  int64_t frames = 0;
  for (auto _ : state) {
    engine::Ref<game::GameManager> manager = game::GameManager::Handle(world);
    int played = 0;
    while (manager && game::GameManager::Handle(world) == manager) {
      if (++played > kFrameBudget) {
        state.SkipWithError(("the bot got stuck on level " + std::to_string(level)).c_str());
        return;
      }
      world.Frame(kDt);
      if (world.Prefs().GetInt("LevelNum") != level) world.Prefs().SetInt("LevelNum", level);
      engine::Log::Clear();
    }
    frames += played;
  }
  state.counters["frames_per_level"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
  // Simulated seconds per wall second: the rate of simulated seconds over the benchmark's own clock.
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(frames) * kDt, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevel)->DenseRange(0, 12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
