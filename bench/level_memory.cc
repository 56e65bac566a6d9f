// What a long headless session keeps: the shipped game played level after level by the autoplay bot in one
// world, as a replay or the bot's own run does, with the resident set size (RSS, from /proc/self/statm) after
// the first level and after 500 (and the growth per 100 levels after the first hundred). The goal is the
// second within 5 % of the first: nothing the game does per level may pile up. One iteration of about 500
// levels; the levels cycle through the scene's thirteen.
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/autoplay_bot.h"
#include "app/register_all_types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/flow/game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameBudget = 4000;
constexpr int kLevels = 500;

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Plays the level in progress to its end (the scene reload after the success panel); false when stuck.
bool PlayLevel(engine::World& world) {
  engine::Ref<game::GameManager> manager = game::GameManager::Handle(world);
  for (int frame = 0; frame < kFrameBudget; ++frame) {
    if (!manager || game::GameManager::Handle(world) != manager) return true;
    world.Frame(kDt);
  }
  return false;
}

void BM_ResidentMemoryOver500Levels(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Log::SetEcho(false);
  for (auto _ : state) {
    engine::World world;
    world.SetSceneList({{"game", std::filesystem::path(SNIP_CONTENT_DIR) / "scenes" / "game.json"}});
    if (!world.LoadSceneNow(0)) return state.SkipWithError("the game scene does not load");
    app::AutoplayBot bot;
    world.SetInputSource(&bot);
    if (!PlayLevel(world)) return state.SkipWithError("the bot got stuck on the first level");
    const double afterOne = ResidentMiB();
    double afterHundred = afterOne;
    for (int level = 1; level < kLevels; ++level) {
      if (!PlayLevel(world)) {
        return state.SkipWithError(("the bot got stuck on level " + std::to_string(level)).c_str());
      }
      if (level + 1 == 100) afterHundred = ResidentMiB();
    }
    const double afterAll = ResidentMiB();
    state.counters["rss_after_1_MiB"] = afterOne;
    state.counters["rss_after_500_MiB"] = afterAll;
    state.counters["growth_percent"] = (afterAll / afterOne - 1.0) * 100.0;
    // The creep, once the first levels have settled: growth per 100 levels from level 100 to 500.
    state.counters["creep_percent_per_100"] = (afterAll / afterHundred - 1.0) * 100.0 / 4.0;
    state.counters["log_lines_kept"] = static_cast<double>(engine::Log::Lines().size());
  }
}
BENCHMARK(BM_ResidentMemoryOver500Levels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
