/*
 * Turns the argument list into RunOptions or an error message. ParseCommandLine works in two
 * stages: the loop reads the arguments in order and checks each value by itself, then the checks
 * on combinations run once everything has been read. The first problem ends the parsing, and the
 * result then holds no options. The helpers accept a number only if the text is used up to its
 * last character.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace app {
namespace {

// Takes no leading space or plus sign: "12" and "-12" pass, while "12a", "+12", an empty text and
// a number too large for int64_t fail. On failure out may already have changed, as "12a" leaves 12
// in it.
bool ParseInt(const std::string& text, int64_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// FRAME:REST with FRAME a frame number from 0 and REST not empty.
bool ParseFrameAndFile(const std::string& text, int64_t& frame, std::string& file) {
  // Splits at the first colon, so the file part may hold more of them: "5:a:b.txt" gives frame 5
  // and file "a:b.txt". "5:" fails for want of a file.
  size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseInt(text.substr(0, colon), frame) || frame < 0 ||
      colon + 1 >= text.size()) {
    return false;
  }
  file = text.substr(colon + 1);
  return true;
}

// Writes the outputs only when both sides pass, so a refused size leaves them as they were.
// "540x960" gives 540 and 960; "540x" and "540x960x2" fail, because all the text after the first x
// must be one whole number.
bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  int64_t w = 0;
  int64_t h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
    return false;
  // Checked while still 64 bits wide, so the casts to int below cannot cut anything off.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// This text is written by hand apart from the parser: a new option needs a branch in
// ParseCommandLine and a mention here.
const char* UsageText() {
  return "usage: snipstitch --headless (--scene NAME | --scene-file PATH) --frames N [--dt S] [--seed N]\n"
         "                  [--input FILE | --autoplay] [--dump FRAME:FILE]... [--data-dir DIR]\n"
         "                  [--screen WxH] [--content DIR] [--verbose] [--level K]\n"
         "       snipstitch --offscreen (--scene NAME | --scene-file PATH) [--frames N]\n"
         "                  [--screenshot FRAME:FILE.png]... [--record DIR [--every N]] [--stats]\n"
         "                  [headless options]\n"
         "       snipstitch [--scene NAME | --scene-file PATH] [--window WxH] [--frames N] [--stats]\n"
         "                  [--input FILE | --autoplay] [--data-dir DIR] [--content DIR] [--level K]\n"
         "                  (play in a window)\n"
         "       snipstitch --check FILE...    (every error of each scene file; exit 0 when all are clean)\n"
         "       snipstitch --list-types       (every component, asset and record type, as Markdown)\n"
         "       snipstitch --schema           (the scene files' JSON Schema)\n"
         "--verbose prints the debug lines of the log too; --stats shows frames per second, frame time,\n"
         "draw calls and triangles on screen (F3 toggles it in the window); --watch (any mode) reloads the\n"
         "scene when its file is saved.\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  RunOptions options;
  bool everyGiven = false;
  auto fail = [](std::string message) { return ParsedCommandLine{std::nullopt, std::move(message)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. It is taken whatever it looks like, which lets "--seed -1" through to
    // ParseInt. At the end of the list it returns false and leaves i alone.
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
      // A given count is 0 or more, so the default -1 can mean "not given" in the checks after the
      // loop.
      if (!value(text) || !ParseInt(text, options.frames) || options.frames < 0) {
        return fail("--frames needs a frame count of 0 or more");
      }
    } else if (arg == "--dt") {
      char* end = nullptr;
      if (!value(text)) return fail("--dt needs seconds per frame");
      options.dt = std::strtof(text.c_str(), &end);
      // Written as !(dt > 0) the test also turns away NaN, which strtof can read from text. An
      // empty text passes the end test but gives 0, which is refused here too.
      if (end != text.c_str() + text.size() || !(options.dt > 0.0f) || options.dt > 1.0f) {
        return fail("--dt needs seconds per frame, more than 0 and at most 1");
      }
    } else if (arg == "--seed") {
      int64_t seed = 0;
      if (!value(text) || !ParseInt(text, seed)) return fail("--seed needs a whole number");
      // A negative seed wraps round: -1 becomes the largest uint64_t.
      options.seed = static_cast<uint64_t>(seed);
    } else if (arg == "--input") {
      if (!value(options.inputFile)) return fail("--input needs an input script");
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--watch") {
      options.watch = true;
    } else if (arg == "--check") {
      // Every argument after it is a scene file.
      options.checkFiles.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      if (options.checkFiles.empty()) return fail("--check needs one or more scene files");
      // Ends the loop, since the rest now belongs to checkFiles; even "--stats" after --check is
      // taken as a file name.
      i = args.size();
    } else if (arg == "--list-types") {
      options.listTypes = true;
    } else if (arg == "--schema") {
      options.schema = true;
    } else if (arg == "--dump") {
      int64_t frame = 0;
      std::string file;
      if (!value(text) || !ParseFrameAndFile(text, frame, file)) {
        return fail("--dump needs FRAME:FILE, with FRAME a frame number from 0 and FILE a path or -");
      }
      options.dumps.push_back({frame, file});
    } else if (arg == "--offscreen") {
      options.offscreen = true;
    } else if (arg == "--screenshot") {
      int64_t frame = 0;
      std::string file;
      if (!value(text) || !ParseFrameAndFile(text, frame, file)) {
        return fail("--screenshot needs FRAME:FILE.png, with FRAME a frame number from 0");
      }
      options.screenshots.push_back({frame, file});
    } else if (arg == "--record") {
      if (!value(options.recordDir)) return fail("--record needs a directory");
    } else if (arg == "--every") {
      if (!value(text) || !ParseInt(text, options.recordEvery) || options.recordEvery < 1) {
        return fail("--every needs a frame count of 1 or more");
      }
      // recordEvery is 1 by default, so its value alone cannot tell whether the option was given.
      everyGiven = true;
    } else if (arg == "--window") {
      if (!value(text) || !ParseSize(text, options.windowWidth, options.windowHeight)) {
        return fail("--window needs WIDTHxHEIGHT in screen units, such as 540x960");
      }
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return fail("--data-dir needs a directory");
    } else if (arg == "--level") {
      int64_t level = 0;
      if (!value(text) || !ParseInt(text, level) || level < 0 || level > 1000000) {
        return fail("--level needs a level number from 0");
      }
      options.level = static_cast<int>(level);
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
  // Help comes before the checks on combinations, so "--headless --help" succeeds without a scene.
  // An unknown option or a bad value ahead of it has already failed in the loop.
  if (options.help) return {options, {}};
  int tools = (options.checkFiles.empty() ? 0 : 1) + (options.listTypes ? 1 : 0) + (options.schema ? 1 : 0);
  if (tools > 1) return fail("--check, --list-types and --schema exclude each other");
  if (tools == 1) {
    if (args.size() != 1 && options.checkFiles.empty())
      return fail("--list-types and --schema take no other option");
    // Since --check takes everything after it, only options before it can have been read as such,
    // and those show as a different first argument.
    if (!options.checkFiles.empty() && args.front() != "--check") {
      return fail("--check takes no other option: snipstitch --check FILE...");
    }
    return {options, {}};
  }

  if (options.headless && options.offscreen) return fail("--headless and --offscreen exclude each other");
  if (options.autoplay && !options.inputFile.empty()) {
    return fail("--autoplay and --input exclude each other: the bot or the script plays, not both");
  }
  if (everyGiven && options.recordDir.empty()) return fail("--every needs --record DIR");
  if (options.headless && options.stats) return fail("--stats needs real rendering: use --offscreen or play");
  if (options.headless && (!options.screenshots.empty() || !options.recordDir.empty())) {
    return fail("--screenshot and --record need real rendering: use --offscreen instead of --headless");
  }
  if (options.headless || options.offscreen) {
    // The two sides are equal when both names are empty or both are filled, so this demands
    // exactly one. A window run may give neither.
    if (options.scene.empty() == options.sceneFile.empty())
      return fail("give one of --scene NAME or --scene-file PATH");
  }
  if (options.headless && options.frames < 0) return fail("--headless needs --frames N");
  if (options.offscreen && options.frames < 0) {
    // Screenshots alone say how long to run: up to the last of them.
    if (options.screenshots.empty() || !options.recordDir.empty()) {
      return fail("--offscreen needs --frames N (only screenshots alone can do without)");
    }
    // Frames count from 0, so the run needs one more than the highest number: shots of frames 60
    // and 120 give 121 frames.
    for (const ScreenshotRequest& shot : options.screenshots)
      options.frames = std::max(options.frames, shot.frame + 1);
  }
  // Only a window run can still have both here; the other modes were settled above.
  if (!options.scene.empty() && !options.sceneFile.empty())
    return fail("give one of --scene NAME or --scene-file PATH");
  return {options, {}};
}

}  // namespace app
