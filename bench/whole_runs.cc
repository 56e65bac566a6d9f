// Whole runs of the program as a player, a test or a script starts them, timed from outside: from starting the
// process to its exit, the program's own start, its scene load and its end included (a child process per
// iteration, saved values on disk in a folder of the benchmark's own).
//
//   BM_OneFrameHeadless/game:1   snipstitch --headless --scene game --frames 1
//   BM_OneFrameHeadless/game:0   the same run of an empty scene file ({"assets": [], "nodes": []}): the
//                                baseline, in the same run; the goal is within 3x
//   BM_WholeLevel/K              snipstitch --headless --scene game --level K --autoplay --seed 1: one whole
//                                level played by the bot; sim_s_per_wall_s is the level's frames x 1/60 s
//                                over the run's wall time (real time is 1; the goal is 1000)
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The benchmark's own folder, made once: the empty scene file and the saved values of each kind of run.
const fs::path& Scratch() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "snip_whole_runs_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    fs::path path = made ? fs::path(made) : fs::temp_directory_path() / "snip_whole_runs";
    fs::create_directories(path);
    std::ofstream(path / "empty.json") << R"({"assets": [], "nodes": []})";
    return path;
  }();
  return folder;
}

// Runs the program with `args`, its output to `output` (or thrown away); its exit status, -1 when it did not
// start or end normally.
int Run(const std::vector<std::string>& args, const fs::path& output = "/dev/null") {
  std::vector<std::string> all{SNIP_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_OneFrameHeadless(benchmark::State& state) {
  const bool game = state.range(0) != 0;
  const fs::path data = Scratch() / (game ? "one_frame_game" : "one_frame_empty");
  std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", data.string()};
  if (game) {
    args.insert(args.end(), {"--scene", "game"});
  } else {
    args.insert(args.end(), {"--scene-file", (Scratch() / "empty.json").string()});
  }
  for (auto _ : state) {
    if (Run(args) != 0) state.SkipWithError("the run failed");
  }
}
BENCHMARK(BM_OneFrameHeadless)->ArgName("game")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frames level K lasts for the bot with seed 1, from the run's own report of a dump asked for past its end.
int LevelFrames(int level, const fs::path& data) {
  const fs::path report = Scratch() / ("frames_" + std::to_string(level) + ".txt");
  Run({"--headless", "--scene", "game", "--level", std::to_string(level), "--autoplay", "--seed", "1",
       "--dump", "10000000:-", "--data-dir", data.string()},
      report);
  std::ifstream in(report);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string lead = "the level ended after ";
  const size_t at = text.find(lead);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + lead.size());
}

void BM_WholeLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const fs::path data = Scratch() / ("level_" + std::to_string(level));
  const int frames = LevelFrames(level, data);
  if (frames <= 0) {
    state.SkipWithError("the level's frames are not known");
    return;
  }
  const std::vector<std::string> args{"--headless", "--scene", "game", "--level",    std::to_string(level),
                                      "--autoplay", "--seed",  "1",    "--data-dir", data.string()};
  for (auto _ : state) {
    if (Run(args) != 0) state.SkipWithError("the run failed");
  }
  state.counters["frames"] = frames;
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeLevel)->DenseRange(0, 12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
