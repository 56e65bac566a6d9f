#include "app/command_line.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

bool ParseInt(const std::string& text, int64_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  int64_t w = 0;
  int64_t h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: snipstitch --headless (--scene NAME | --scene-file PATH) --frames N [--dt S] [--seed N]\n"
         "                  [--input FILE] [--dump FRAME:FILE]... [--data-dir DIR] [--screen WxH] [--content DIR]\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  RunOptions options;
  auto fail = [](std::string message) { return ParsedCommandLine{std::nullopt, std::move(message)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return fail("--scene needs a scene name");
    } else if (arg == "--scene-file") {
      if (!value(options.sceneFile)) return fail("--scene-file needs a path");
    } else if (arg == "--frames") {
      if (!value(text) || !ParseInt(text, options.frames) || options.frames < 0) {
        return fail("--frames needs a frame count of 0 or more");
      }
    } else if (arg == "--dt") {
      char* end = nullptr;
      if (!value(text)) return fail("--dt needs seconds per frame");
      options.dt = std::strtof(text.c_str(), &end);
      if (end != text.c_str() + text.size() || !(options.dt > 0.0f) || options.dt > 1.0f) {
        return fail("--dt needs seconds per frame, more than 0 and at most 1");
      }
    } else if (arg == "--seed") {
      int64_t seed = 0;
      if (!value(text) || !ParseInt(text, seed)) return fail("--seed needs a whole number");
      options.seed = static_cast<uint64_t>(seed);
    } else if (arg == "--input") {
      if (!value(options.inputFile)) return fail("--input needs an input script");
    } else if (arg == "--dump") {
      size_t colon = 0;
      int64_t frame = 0;
      if (!value(text) || (colon = text.find(':')) == std::string::npos || !ParseInt(text.substr(0, colon), frame) ||
          frame < 0 || colon + 1 >= text.size()) {
        return fail("--dump needs FRAME:FILE, with FRAME a frame number from 0 and FILE a path or -");
      }
      options.dumps.push_back({frame, text.substr(colon + 1)});
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return fail("--data-dir needs a directory");
    } else if (arg == "--content") {
      if (!value(options.contentDir)) return fail("--content needs a directory");
    } else if (arg == "--screen") {
      if (!value(text) || !ParseSize(text, options.screenWidth, options.screenHeight)) {
        return fail("--screen needs WIDTHxHEIGHT in pixels, such as 1080x1920");
      }
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (options.help) return {options, {}};
  if (options.headless) {
    if (options.scene.empty() == options.sceneFile.empty()) return fail("give one of --scene NAME or --scene-file PATH");
    if (options.frames < 0) return fail("--headless needs --frames N");
  }
  return {options, {}};
}

}  // namespace app
