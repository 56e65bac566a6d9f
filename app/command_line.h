// The program's command line: its modes (headless, offscreen, play in a window, and the designers' tools, which play
// nothing) and its options. Every option is described once, in the option table of command_line.cc, from which
// UsageText (snipstitch --help) lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DumpRequest {
  int64_t frame;
  std::string file;  // "-" for standard output
};

struct ScreenshotRequest {
  int64_t frame;
  std::string file;  // a PNG
};

struct RunOptions {
  bool headless = false;
  bool offscreen = false;  // real rendering without a display
  std::string scene;       // a name from the scene list
  std::string sceneFile;   // or any scene file, run as build index 0
  int64_t frames = -1;
  float dt = 1.0f / 60.0f;
  std::optional<uint64_t> seed;
  std::string inputFile;
  bool autoplay = false;  // the autoplay bot plays (instead of an input script)
  std::vector<DumpRequest> dumps;
  std::string dataDir;
  std::string contentDir;
  // Written into the saved values as "LevelNum" before the scene loads; refused unless the scene has it.
  std::optional<int> level;
  int screenWidth = 1080;  // headless and offscreen
  int screenHeight = 1920;
  std::vector<ScreenshotRequest> screenshots;  // written after their frame has been drawn
  std::string recordDir;                       // every recordEvery-th frame as DIR/frame_NNNNNN.png
  int64_t recordEvery = 1;
  int windowWidth = 540;  // play: the window's size in screen coordinates
  int windowHeight = 960;
  bool verbose = false;  // the log's debug lines are printed too
  bool stats = false;    // frame statistics drawn over the game (offscreen and play)
  bool watch = false;    // reload the scene when its file changes (app/scene_watch.h)
  bool help = false;
  // The designers' tools.
  std::vector<std::string> checkFiles;  // --check FILE...
  bool checkPlay = false;               // --check --play FILE...: and play each to its end
  bool listTypes = false;
  bool schema = false;
};

struct ParsedCommandLine {
  std::optional<RunOptions> options;
  std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
