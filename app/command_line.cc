/*
 * Turns the program's arguments into a RunOptions, or into one message saying why they were
 * refused. ParseCommandLine looks each argument up in the option table and hands the value that
 * follows, if the row takes one, to the row's apply function. Combinations are checked only after
 * the whole line has been read, so two options that exclude each other are refused in either
 * order. The table also supplies the text for a refused value and the usage list, so a new row
 * serves all three.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace app {
namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, and
// the end test then refuses "12x". Empty text, a leading space or plus sign, and a number too
// large for 64 bits fail too. After "12x" `out` already holds 12, so callers must not use it on
// false.
bool ParseInt(const std::string& text, int64_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// FRAME:REST with FRAME a frame number from 0 and REST not empty.
bool ParseFrameAndFile(const std::string& text, int64_t& frame, std::string& file) {
  // Splits at the first colon, so the file name may hold more of them: "61:a:b.json" is frame 61
  // and file "a:b.json".
  size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseInt(text.substr(0, colon), frame) || frame < 0 ||
      colon + 1 >= text.size()) {
    return false;
  }
  file = text.substr(colon + 1);
  return true;
}

// The largest side a screen or window may have: the largest a GL framebuffer can be on any device the game
// knows (a device may allow less; the offscreen run asks it, app/gpu/gpu_runs.cc).
constexpr int64_t kMaxScreenSide = 16384;

// A second x stays in the height's text and is refused there, so "1x2x3" fails. Both sides are
// checked as 64-bit numbers before the casts, which therefore cannot overflow, and width and
// height keep their old values on failure.
bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  int64_t w = 0;
  int64_t h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
    return false;
  if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// One option of the command line: its name, the value it takes (empty for a flag), what a missing or wrong value
// is told it needs, a line for the usage text, and how it sets the options from its value (false: the value is
// not what it takes). The usage text's option list is made from this table, so an option is described once.
struct Parsing {
  RunOptions options;
  // recordEvery is 1 by default, so its value cannot tell whether --every 1 was typed; the check
  // that --every comes with --record needs to know.
  bool everyGiven = false;
};
using Apply = bool (*)(Parsing& parsing, const std::string& value);
struct OptionRule {
  std::string_view name;
  std::string_view takes;
  std::string_view needs;
  std::string_view help;
  Apply apply;
};

// The two plain kinds: a flag that switches a field on, and a value taken as it is.
template <bool RunOptions::*field>
bool SetFlag(Parsing& parsing, const std::string& /*value*/) {
  parsing.options.*field = true;
  return true;
}
// The field is a template argument because Apply is a plain function pointer, to which a lambda
// capturing the field would not convert. An empty value is accepted and then counts as not given,
// since the later checks test for empty text.
template <std::string RunOptions::*field>
bool SetText(Parsing& parsing, const std::string& value) {
  parsing.options.*field = value;
  return true;
}

// An empty `takes` marks a flag, and the parser then leaves the next argument alone. The lambdas
// must stay without captures to convert to Apply.
constexpr OptionRule kOptions[] = {
    {"--headless", "", "", "play with no graphics at all (tests, replays, the bot)",
     SetFlag<&RunOptions::headless>},
    {"--offscreen", "", "", "draw for real without a display (screenshots, recordings)",
     SetFlag<&RunOptions::offscreen>},
    {"--scene", "NAME", "a scene name", "a scene of the scene list (content/scenes/scenes.json)",
     SetText<&RunOptions::scene>},
    {"--scene-file", "PATH", "a path", "any scene file, played as build index 0",
     SetText<&RunOptions::sceneFile>},
    {"--frames", "N", "a frame count of 0 or more", "how many frames to play",
     [](Parsing& p, const std::string& v) -> bool {
       // Negative counts are refused because -1 in this field means that no count was given.
       return ParseInt(v, p.options.frames) && p.options.frames >= 0;
     }},
    {"--dt", "S", "seconds per frame, more than 0 and at most 1",
     "seconds a frame (headless and offscreen; 1/60 unless given)",
     [](Parsing& p, const std::string& v) -> bool {
       char* end = nullptr;
       p.options.dt = std::strtof(v.c_str(), &end);
       // The end test refuses text left over after the number. Empty text reads as 0 and fails the
       // lower bound, and "nan" fails because its comparisons are false.
       return end == v.c_str() + v.size() && p.options.dt > 0.0f && p.options.dt <= 1.0f;
     }},
    {"--seed", "N", "a whole number", "the random generator's seed (a random one unless given)",
     [](Parsing& p, const std::string& v) -> bool {
       int64_t seed = 0;
       if (!ParseInt(v, seed)) return false;
       // A negative seed is accepted and wraps around: -1 becomes 18446744073709551615.
       p.options.seed = static_cast<uint64_t>(seed);
       return true;
     }},
    {"--input", "FILE", "an input script", "an input script plays the run", SetText<&RunOptions::inputFile>},
    {"--autoplay", "", "", "the autoplay bot plays, as a person would", SetFlag<&RunOptions::autoplay>},
    {"--dump", "FRAME:FILE", "FRAME:FILE, with FRAME a frame number from 0 and FILE a path or -",
     "the world's state after FRAME, as JSON (FILE - for standard output)",
     [](Parsing& p, const std::string& v) -> bool {
       int64_t frame = 0;
       std::string file;
       if (!ParseFrameAndFile(v, frame, file)) return false;
       // Each --dump adds a request, so the option can be repeated, unlike the plain values, where
       // the last one given wins.
       p.options.dumps.push_back({frame, file});
       return true;
     }},
    {"--screenshot", "FRAME:FILE.png", "FRAME:FILE.png, with FRAME a frame number from 0",
     "the picture after FRAME has been drawn (offscreen)",
     [](Parsing& p, const std::string& v) -> bool {
       int64_t frame = 0;
       std::string file;
       if (!ParseFrameAndFile(v, frame, file)) return false;
       p.options.screenshots.push_back({frame, file});
       return true;
     }},
    {"--record", "DIR", "a directory",
     "every frame (or every N-th, --every N) as DIR/frame_NNNNNN.png (offscreen)",
     SetText<&RunOptions::recordDir>},
    {"--every", "N", "a frame count of 1 or more", "with --record: every N-th frame",
     [](Parsing& p, const std::string& v) -> bool {
       if (!ParseInt(v, p.options.recordEvery) || p.options.recordEvery < 1) return false;
       p.everyGiven = true;
       return true;
     }},
    {"--window", "WxH", "WIDTHxHEIGHT in screen units, each from 1 to 16384, such as 540x960",
     "the window's size in screen units (540x960 unless given)",
     [](Parsing& p, const std::string& v) -> bool {
       return ParseSize(v, p.options.windowWidth, p.options.windowHeight);
     }},
    {"--screen", "WxH", "WIDTHxHEIGHT in pixels, each from 1 to 16384, such as 1080x1920",
     "the headless or offscreen screen in pixels (1080x1920 unless given)",
     [](Parsing& p, const std::string& v) -> bool {
       return ParseSize(v, p.options.screenWidth, p.options.screenHeight);
     }},
    {"--data-dir", "DIR", "a directory (not an empty path)",
     "the saved values' folder (the player's own unless given)",
     [](Parsing& p, const std::string& v) -> bool {
       // An empty path would fall back on the player's own saved values, the very thing the option keeps
       // a run away from.
       if (v.empty()) return false;
       p.options.dataDir = v;
       return true;
     }},
    {"--content", "DIR", "a directory", "the content folder (scenes, fonts)",
     SetText<&RunOptions::contentDir>},
    {"--level", "K", "a level number from 0", "start at level K of the game scene (from 0)",
     [](Parsing& p, const std::string& v) -> bool {
       int64_t level = 0;
       // The upper bound keeps the cast to int in range. Whether the scene has such a level is
       // only known once it is loaded, in GameSession::Open.
       if (!ParseInt(v, level) || level < 0 || level > 1000000) return false;
       p.options.level = static_cast<int>(level);
       return true;
     }},
    {"--verbose", "", "", "print the log's debug lines too", SetFlag<&RunOptions::verbose>},
    {"--stats", "", "",
     "frames per second, frame time, draw calls and triangles on screen (F3 in the window)",
     SetFlag<&RunOptions::stats>},
    {"--watch", "", "", "reload the scene when its file is saved (any mode)", SetFlag<&RunOptions::watch>},
    {"--list-types", "", "", "every component, asset and record type, as Markdown",
     SetFlag<&RunOptions::listTypes>},
    {"--schema", "", "", "the scene files' JSON Schema", SetFlag<&RunOptions::schema>},
    {"--help", "", "", "this text (also -h)", SetFlag<&RunOptions::help>},
};

// Names must match whole, so "--frames=60" is not found. The result points into the constant table
// and stays valid for the whole run; null means no such option.
const OptionRule* FindOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const OptionRule& rule : kOptions) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// What an option says when its value is missing or wrong: "--frames needs a frame count of 0 or more".
std::string Needs(const OptionRule& rule) {
  return std::string(rule.name) + " needs " + std::string(rule.needs);
}

std::string MakeUsageText() {
  std::string text =
      "usage: snipstitch --headless (--scene NAME | --scene-file PATH) (--frames N | --autoplay) [options]\n"
      "       snipstitch --offscreen (--scene NAME | --scene-file PATH) [--frames N] [options]\n"
      "       snipstitch [--scene NAME | --scene-file PATH] [options]    (play in a window)\n"
      "       snipstitch --check FILE...    (every error of each scene file; exit 0 when all are clean)\n"
      "       snipstitch --check --play FILE...    (and the bot plays every level and the shop to the end)\n"
      "       snipstitch --list-types | --schema\n"
      "options:\n";
  for (const OptionRule& rule : kOptions) {
    std::string left =
        "  " + std::string(rule.name) + (rule.takes.empty() ? "" : " ") + std::string(rule.takes);
    // Pads the left column to 31 characters, or to two spaces past a longer entry. The longest
    // now, "  --screenshot FRAME:FILE.png", has 29 and just fits.
    left.resize(std::max<size_t>(left.size() + 2, 31), ' ');
    text += left + std::string(rule.help) + "\n";
  }
  return text;
}

}  // namespace

const char* UsageText() {
  // Static, so the text is built once, on the first call, and the returned pointer stays valid
  // after the function returns.
  static const std::string text = MakeUsageText();
  return text.c_str();
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  Parsing parsing;
  RunOptions& options = parsing.options;
  auto fail = [](std::string message) { return ParsedCommandLine{std::nullopt, std::move(message)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--check") {
      // Every argument after it is a scene file (after --play, when it comes first).
      options.checkPlay = i + 1 < args.size() && args[i + 1] == "--play";
      // Steps over --play so that the copy starts at the first file: for "--check --play a.json" i
      // goes from 0 to 1 and the copy begins at index 2.
      if (options.checkPlay) ++i;
      options.checkFiles.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      if (options.checkFiles.empty()) return fail("--check needs one or more scene files");
      break;
    }
    const OptionRule* rule = FindOption(arg);
    if (!rule) return fail("unknown option " + arg);
    std::string value;
    if (!rule->takes.empty()) {
      if (i + 1 >= args.size()) return fail(Needs(*rule));
      // The next argument is taken whatever it looks like: "--scene --headless" names a scene
      // "--headless" and does not switch headless on.
      value = args[++i];
    }
    if (!rule->apply(parsing, value)) return fail(Needs(*rule));
  }
  // Comes before the combination checks, so --help works beside options that would exclude each
  // other. An unknown option or a bad value has already failed by now.
  if (options.help) return {options, {}};
  int tools = (options.checkFiles.empty() ? 0 : 1) + (options.listTypes ? 1 : 0) + (options.schema ? 1 : 0);
  if (tools > 1) return fail("--check, --list-types and --schema exclude each other");
  if (tools == 1) {
    if (args.size() != 1 && options.checkFiles.empty())
      return fail("--list-types and --schema take no other option");
    // --check takes everything after it as files, so another option can only stand before it, and
    // looking at the first argument is enough.
    if (!options.checkFiles.empty() && args.front() != "--check") {
      return fail("--check takes no other option: snipstitch --check FILE...");
    }
    // The tools play nothing, so they return before the checks below can ask for a scene or a
    // frame count.
    return {options, {}};
  }

  if (options.headless && options.offscreen) return fail("--headless and --offscreen exclude each other");
  if (options.autoplay && !options.inputFile.empty()) {
    return fail("--autoplay and --input exclude each other: the bot or the script plays, not both");
  }
  if (parsing.everyGiven && options.recordDir.empty()) return fail("--every needs --record DIR");
  if (options.headless && options.stats) return fail("--stats needs real rendering: use --offscreen or play");
  if (options.headless && (!options.screenshots.empty() || !options.recordDir.empty())) {
    return fail("--screenshot and --record need real rendering: use --offscreen instead of --headless");
  }
  if (options.headless || options.offscreen) {
    // Equal means both empty or both given, and either is refused. A window run may leave both
    // out, so it skips this and is only refused for giving both, at the end.
    if (options.scene.empty() == options.sceneFile.empty())
      return fail("give one of --scene NAME or --scene-file PATH");
  }
  // Without a frame count the bot's run lasts one whole level (headless_run.h).
  if (options.headless && options.frames < 0 && !options.autoplay) {
    return fail("--headless needs --frames N (or --autoplay, which plays one whole level)");
  }
  if (options.offscreen && options.frames < 0) {
    // Screenshots alone say how long to run: up to the last of them.
    if (options.screenshots.empty() || !options.recordDir.empty()) {
      // A recording has no last frame of its own, so it needs --frames even beside screenshots.
      // Dumps do not set the length either.
      return fail("--offscreen needs --frames N (only screenshots alone can do without)");
    }
    // Frames count from 0, so a picture after frame 61 needs 62 frames: screenshots at 10 and 61
    // raise the count from -1 to 11, then to 62.
    for (const ScreenshotRequest& shot : options.screenshots)
      options.frames = std::max(options.frames, shot.frame + 1);
  }
  if (!options.scene.empty() && !options.sceneFile.empty())
    return fail("give one of --scene NAME or --scene-file PATH");
  return {options, {}};
}

}  // namespace app
