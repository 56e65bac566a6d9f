// The program's command line.
//
//   snipstitch --headless (--scene NAME | --scene-file PATH) --frames N [--dt S] [--seed N] [--input FILE]
//              [--dump FRAME:FILE]... [--data-dir DIR] [--screen WxH] [--content DIR]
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

struct RunOptions {
  bool headless = false;
  std::string scene;      // a name from the scene list
  std::string sceneFile;  // or any scene file, run as build index 0
  int64_t frames = -1;
  float dt = 1.0f / 60.0f;
  std::optional<uint64_t> seed;
  std::string inputFile;
  std::vector<DumpRequest> dumps;
  std::string dataDir;
  std::string contentDir;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool help = false;
};

struct ParsedCommandLine {
  std::optional<RunOptions> options;
  std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
