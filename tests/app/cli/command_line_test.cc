// ParseCommandLine: what each option sets, the defaults it leaves, and what it refuses. One table of command
// lines that parse, one of command lines that do not.
#include "app/command_line.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app {
namespace {

using Args = std::vector<std::string>;

// One row is one test. The words in args go to the parser, and expect turns a default RunOptions
// into the result that parse should give. A row therefore names only the fields its command line
// changes, and a field it leaves out is still compared, at its default.
struct Accepted {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores, as GoogleTest demands of parameter names.
  const char* name;
  // The words after the program's name, which is not among them: an empty list stands for a start
  // without options.
  Args args;
  // Changes from the defaults the parse must make.
  std::function<void(RunOptions&)> expect;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Accepted. Without it a failing test would print the row as raw bytes.
void PrintTo(const Accepted& row, std::ostream* out) {
  *out << row.name;
}

// Compares field by field, so that a failure names the option that differs. An option added to
// RunOptions needs a line here too, or a parse that sets it wrongly or by accident goes unnoticed
// by the table.
void ExpectSameOptions(const RunOptions& actual, const RunOptions& expected) {
  EXPECT_EQ(actual.headless, expected.headless);
  EXPECT_EQ(actual.scene, expected.scene);
  EXPECT_EQ(actual.sceneFile, expected.sceneFile);
  EXPECT_EQ(actual.frames, expected.frames);
  // Parsed text and a float literal may differ in the last bits, so this allows GoogleTest's few
  // units of rounding instead of asking for equality.
  EXPECT_FLOAT_EQ(actual.dt, expected.dt);
  // The seed is optional, and comparing the optionals keeps "not given" apart from a given 0.
  EXPECT_EQ(actual.seed, expected.seed);
  EXPECT_EQ(actual.inputFile, expected.inputFile);
  EXPECT_EQ(actual.autoplay, expected.autoplay);
  // The sizes must agree before the loop indexes both lists. ASSERT leaves this function at once
  // on a mismatch, so the fields further down are then not compared.
  ASSERT_EQ(actual.dumps.size(), expected.dumps.size());
  for (size_t i = 0; i < expected.dumps.size(); ++i) {
    EXPECT_EQ(actual.dumps[i].frame, expected.dumps[i].frame) << "dump " << i;
    EXPECT_EQ(actual.dumps[i].file, expected.dumps[i].file) << "dump " << i;
  }
  EXPECT_EQ(actual.dataDir, expected.dataDir);
  EXPECT_EQ(actual.contentDir, expected.contentDir);
  EXPECT_EQ(actual.screenWidth, expected.screenWidth);
  EXPECT_EQ(actual.screenHeight, expected.screenHeight);
  EXPECT_EQ(actual.offscreen, expected.offscreen);
  // The same guard as for the dumps: with fewer screenshots parsed than expected, the loop would
  // read past the end of the parsed list.
  ASSERT_EQ(actual.screenshots.size(), expected.screenshots.size());
  for (size_t i = 0; i < expected.screenshots.size(); ++i) {
    EXPECT_EQ(actual.screenshots[i].frame, expected.screenshots[i].frame) << "screenshot " << i;
    EXPECT_EQ(actual.screenshots[i].file, expected.screenshots[i].file) << "screenshot " << i;
  }
  EXPECT_EQ(actual.recordDir, expected.recordDir);
  EXPECT_EQ(actual.recordEvery, expected.recordEvery);
  EXPECT_EQ(actual.windowWidth, expected.windowWidth);
  EXPECT_EQ(actual.windowHeight, expected.windowHeight);
  EXPECT_EQ(actual.verbose, expected.verbose);
  EXPECT_EQ(actual.stats, expected.stats);
  EXPECT_EQ(actual.level, expected.level);
  EXPECT_EQ(actual.help, expected.help);
  EXPECT_EQ(actual.watch, expected.watch);
  EXPECT_EQ(actual.checkFiles, expected.checkFiles);
  EXPECT_EQ(actual.checkPlay, expected.checkPlay);
  EXPECT_EQ(actual.listTypes, expected.listTypes);
  EXPECT_EQ(actual.schema, expected.schema);
}

// Each row's lambda receives a fresh default RunOptions and must set what its words ask for and
// nothing more. The limits accepted here pair with rows in kRefused just beyond them, so a changed
// limit needs both tables changed.
const Accepted kAccepted[] = {
    {"NothingGivenPlaysTheDefault", {}, [](RunOptions&) {}},
    {"SceneByName",
     {"--headless", "--scene", "demo", "--frames", "10"},
     [](RunOptions& o) {
       o.headless = true;
       o.scene = "demo";
       o.frames = 10;
     }},
    {"EveryOption",
     {"--headless", "--scene-file", "levels/a.json", "--frames", "0",        "--dt",         "0.5",
      "--seed",     "42",           "--input",       "taps.txt", "--dump",   "0:first.json", "--dump",
      "12:-",       "--data-dir",   "/tmp/d",        "--screen", "720x1280", "--content",    "assets"},
     [](RunOptions& o) {
       o.headless = true;
       o.sceneFile = "levels/a.json";
       // Zero is a valid count, set here by "--frames 0"; the refusals start at -1.
       o.frames = 0;
       o.dt = 0.5f;
       o.seed = 42;
       o.inputFile = "taps.txt";
       // Each --dump adds an entry instead of replacing the one before. "0:first.json" gives frame
       // 0 and its file, and "12:-" gives frame 12 with the file name "-" kept as written.
       o.dumps = {{0, "first.json"}, {12, "-"}};
       o.dataDir = "/tmp/d";
       // "720x1280" is split at the x into width 720 and height 1280.
       o.screenWidth = 720;
       o.screenHeight = 1280;
       o.contentDir = "assets";
     }},
    {"OptionsInAnyOrderAndDumpsKeptInTheirOrder",
     {"--dump", "9:b", "--frames", "20", "--dump", "3:a", "--scene", "demo", "--headless"},
     [](RunOptions& o) {
       o.headless = true;
       o.scene = "demo";
       o.frames = 20;
       // The list keeps the order of the command line and is not sorted by frame: 9 stays ahead of
       // 3. The comparison goes index by index, so sorting in the parser would fail this row.
       o.dumps = {{9, "b"}, {3, "a"}};
     }},
    {"DumpFileMayHoldColons",
     {"--headless", "--scene", "demo", "--frames", "5", "--dump", "4:out:4.json"},
     [](RunOptions& o) {
       o.headless = true;
       o.scene = "demo";
       o.frames = 5;
       // Only the first colon separates: "4:out:4.json" is frame 4 and the file "out:4.json".
       // Splitting at the last one would leave "4:out" as the frame.
       o.dumps = {{4, "out:4.json"}};
     }},
    {"LargestStepAndScreen",
     {"--headless", "--scene", "demo", "--frames", "1", "--dt", "1", "--screen", "16384x16384", "--seed",
      "0"},
     [](RunOptions& o) {
       o.headless = true;
       o.scene = "demo";
       o.frames = 1;
       // The upper bound itself is allowed; DtAboveOne refuses 1.5.
       o.dt = 1.0f;
       // 16384 is the largest side taken, and ScreenTooWide refuses 16385.
       o.screenWidth = 16384;
       o.screenHeight = 16384;
       // A given 0 must arrive as a seed with a value. A parser that took 0 for "none" would leave
       // the optional empty and fail here.
       o.seed = 0;
     }},
    {"HelpNeedsNothingElse",
     {"--headless", "--help"},
     [](RunOptions& o) {
       // Help lifts the demand for a scene and a frame count that --headless otherwise makes, yet
       // the flags read along with it stay set.
       o.headless = true;
       o.help = true;
     }},
    {"ShortHelp", {"-h"}, [](RunOptions& o) { o.help = true; }},
    // Without --headless the program fills in the demo and a frame count itself.
    {"WindowedRunNeedsNoFrameCount",
     {"--scene-file", "x.json"},
     [](RunOptions& o) { o.sceneFile = "x.json"; }},
    {"WindowSizeAndAScreenshotOfPlay",
     {"--window", "720x1280", "--screenshot", "30:play.png"},
     [](RunOptions& o) {
       // --window fills its own pair of fields; screenWidth and screenHeight keep their defaults,
       // which the comparison checks as well.
       o.windowWidth = 720;
       o.windowHeight = 1280;
       // A windowed run can take screenshots without --offscreen. Only --headless rules them out,
       // as it draws nothing.
       o.screenshots = {{30, "play.png"}};
     }},
    {"OffscreenWithScreenshotsRecordingAndDumps",
     {"--offscreen", "--scene", "demo", "--frames", "20", "--screen", "540x960", "--screenshot", "4:a.png",
      "--screenshot", "1:b:c.png", "--record", "frames", "--every", "5", "--dump", "3:-"},
     [](RunOptions& o) {
       o.offscreen = true;
       o.scene = "demo";
       o.frames = 20;
       o.screenWidth = 540;
       o.screenHeight = 960;
       // Screenshots follow the rules of dumps: kept in the order given, and cut at the first
       // colon, so "1:b:c.png" is frame 1 and "b:c.png".
       o.screenshots = {{4, "a.png"}, {1, "b:c.png"}};
       o.recordDir = "frames";
       // Accepted because --record is there too; --every without it is refused, even with a valid
       // number.
       o.recordEvery = 5;
       o.dumps = {{3, "-"}};
     }},
    {"AutoplayOffscreen",
     {"--offscreen", "--scene", "game", "--frames", "600", "--autoplay"},
     [](RunOptions& o) {
       o.offscreen = true;
       o.scene = "game";
       o.frames = 600;
       o.autoplay = true;
     }},
    {"StatsOffscreenAndVerbose",
     {"--offscreen", "--scene", "game", "--frames", "60", "--stats", "--verbose"},
     [](RunOptions& o) {
       o.offscreen = true;
       o.scene = "game";
       o.frames = 60;
       o.stats = true;
       o.verbose = true;
     }},
    {"StatsInTheWindow", {"--stats"}, [](RunOptions& o) { o.stats = true; }},
    {"LevelInAnyMode",
     {"--level", "3", "--autoplay"},
     [](RunOptions& o) {
       o.level = 3;
       o.autoplay = true;
     }},
    // Screenshots alone say how long an offscreen run lasts: up to the last of them.
    {"OffscreenScreenshotsGiveTheFrameCount",
     {"--offscreen", "--scene-file", "x.json", "--screenshot", "9:late.png", "--screenshot", "2:early.png"},
     [](RunOptions& o) {
       o.offscreen = true;
       o.sceneFile = "x.json";
       // Frames count from 0, so reaching frame 9 takes 9 + 1 = 10 frames. The highest frame
       // decides, not the last one given, which is 2 here. With --record as well, the count has to
       // be given, as RecordingNeedsFrames shows.
       o.frames = 10;
       o.screenshots = {{9, "late.png"}, {2, "early.png"}};
     }},
    {"WatchInAnyMode",
     {"--offscreen", "--scene", "game", "--frames", "60", "--watch"},
     [](RunOptions& o) {
       o.offscreen = true;
       o.scene = "game";
       o.frames = 60;
       o.watch = true;
     }},
    // The designers' tools: every word after --check is a file, even one that looks like an option.
    {"CheckTakesEveryFileAfterIt",
     {"--check", "a.json", "b.json", "--odd-name.json"},
     [](RunOptions& o) {
       o.checkFiles = {"a.json", "b.json", "--odd-name.json"};
     }},
    // --play right after --check: and the bot plays each file to its end.
    {"CheckAndPlay",
     {"--check", "--play", "a.json", "--play"},
     [](RunOptions& o) {
       o.checkPlay = true;
       // Only the first --play, directly behind --check, is the switch. The second comes after a
       // file and is therefore a file name itself.
       o.checkFiles = {"a.json", "--play"};
     }},
    {"ListTypes", {"--list-types"}, [](RunOptions& o) { o.listTypes = true; }},
    {"Schema", {"--schema"}, [](RunOptions& o) { o.schema = true; }},
};

// Holds no state; it exists to carry the row to the test and to give the suite its name.
class CommandLineAccepts : public ::testing::TestWithParam<Accepted> {};

// Parses the row's words, builds the expected options from the defaults plus the row's changes,
// and compares the two in full.
TEST_P(CommandLineAccepts, AndSetsExactlyWhatWasGiven) {
  const Accepted& row = GetParam();
  ParsedCommandLine parsed = ParseCommandLine(row.args);
  // Must come before the dereference further down: a refused command line leaves options empty,
  // and the parser's message then explains the failure.
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(parsed.error, "");
  // Starts from the same defaults the parser starts from, so a wrong default would be wrong on
  // both sides and pass. CommandLineDefaults pins those values for that reason.
  RunOptions expected;
  row.expect(expected);
  ExpectSameOptions(*parsed.options, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineAccepts, ::testing::ValuesIn(kAccepted),
                         [](const ::testing::TestParamInfo<Accepted>& param) {
                           return std::string(param.param.name);
                         });

// Spells the values out as literals instead of comparing with a default RunOptions. Changing a
// default therefore fails here and has to be done on purpose.
TEST(CommandLineDefaults, AreTheDocumentedOnes) {
  ParsedCommandLine parsed = ParseCommandLine({"--headless", "--scene", "demo", "--frames", "3"});
  ASSERT_TRUE(parsed.options);
  EXPECT_FLOAT_EQ(parsed.options->dt, 1.0f / 60.0f);
  EXPECT_FALSE(parsed.options->seed.has_value()) << "no --seed means a random seed";
  EXPECT_EQ(parsed.options->screenWidth, 1080);
  EXPECT_EQ(parsed.options->screenHeight, 1920);
  EXPECT_TRUE(parsed.options->dataDir.empty()) << "no --data-dir means the player's data directory";
  EXPECT_EQ(parsed.options->windowWidth, 540) << "a portrait window";
  EXPECT_EQ(parsed.options->windowHeight, 960);
  EXPECT_EQ(parsed.options->recordEvery, 1);
}

// One command line that must not parse, with the part of the message that tells the user why.
struct Refused {
  const char* name;
  Args args;
  // Matched as a substring, so it should be long enough to tell one refusal from another; an empty
  // one would match every message.
  std::string error;  // a fragment of the message
};

void PrintTo(const Refused& row, std::ostream* out) {
  *out << row.name;
}

// A headless run that would be accepted, for rows that add one fault.
Args Headless(Args more) {
  // Complete by itself, so that the words a row adds are the only reason for a refusal.
  Args args = {"--headless", "--scene", "demo", "--frames", "3"};
  // The additions go last, which the rows rely on. A trailing "--dt" has no word after it to take
  // as its value, and a second "--frames -1" must be refused although a valid "--frames 3" came
  // before it.
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Rows that test a missing scene, a missing frame count or another mode write out their words in
// full, since Headless would supply what they leave out or add a conflicting option.
const Refused kRefused[] = {
    {"UnknownOption", Headless({"--fast"}), "unknown option --fast"},
    {"PositionalWord", Headless({"demo"}), "unknown option demo"},
    {"StatsWithoutDrawing", Headless({"--stats"}), "--stats needs real rendering"},
    {"NoSceneAtAll", {"--headless", "--frames", "3"}, "give one of --scene NAME or --scene-file PATH"},
    {"BothScenes", Headless({"--scene-file", "x.json"}), "give one of --scene NAME or --scene-file PATH"},
    {"NoFrames", {"--headless", "--scene", "demo"}, "--headless needs --frames N"},
    {"SceneWithoutName", {"--headless", "--frames", "3", "--scene"}, "--scene needs a scene name"},
    {"SceneFileWithoutPath", {"--headless", "--frames", "3", "--scene-file"}, "--scene-file needs a path"},
    {"FramesMissing",
     {"--headless", "--scene", "demo", "--frames"},
     "--frames needs a frame count of 0 or more"},
    {"FramesNegative", Headless({"--frames", "-1"}), "--frames needs a frame count of 0 or more"},
    {"FramesFraction", Headless({"--frames", "2.5"}), "--frames needs a frame count"},
    {"FramesWord", Headless({"--frames", "ten"}), "--frames needs a frame count"},
    {"FramesTrailingText", Headless({"--frames", "10x"}), "--frames needs a frame count"},
    {"DtMissing", Headless({"--dt"}), "--dt needs seconds per frame"},
    {"DtZero", Headless({"--dt", "0"}), "more than 0 and at most 1"},
    {"DtNegative", Headless({"--dt", "-0.1"}), "more than 0 and at most 1"},
    {"DtAboveOne", Headless({"--dt", "1.5"}), "more than 0 and at most 1"},
    {"DtEmpty", Headless({"--dt", ""}), "more than 0 and at most 1"},
    {"DtNotANumber", Headless({"--dt", "nan"}), "more than 0 and at most 1"},
    {"DtTrailingText", Headless({"--dt", "0.1s"}), "more than 0 and at most 1"},
    {"SeedMissing", Headless({"--seed"}), "--seed needs a whole number"},
    {"SeedFraction", Headless({"--seed", "1.5"}), "--seed needs a whole number"},
    {"InputMissing", Headless({"--input"}), "--input needs an input script"},
    {"DumpMissing", Headless({"--dump"}), "--dump needs FRAME:FILE"},
    {"DumpWithoutColon", Headless({"--dump", "3"}), "--dump needs FRAME:FILE"},
    {"DumpWithoutFile", Headless({"--dump", "3:"}), "--dump needs FRAME:FILE"},
    {"DumpWithoutFrame", Headless({"--dump", ":out.json"}), "--dump needs FRAME:FILE"},
    {"DumpFrameNegative", Headless({"--dump", "-1:out.json"}), "--dump needs FRAME:FILE"},
    {"DumpFrameWord", Headless({"--dump", "last:out.json"}), "--dump needs FRAME:FILE"},
    {"DataDirMissing", Headless({"--data-dir"}), "--data-dir needs a directory"},
    {"LevelMissing", Headless({"--level"}), "--level needs a level number from 0"},
    {"LevelNegative", Headless({"--level", "-1"}), "--level needs a level number from 0"},
    {"LevelWord", Headless({"--level", "last"}), "--level needs a level number from 0"},
    {"ContentMissing", Headless({"--content"}), "--content needs a directory"},
    {"ScreenMissing", Headless({"--screen"}), "--screen needs WIDTHxHEIGHT"},
    {"ScreenWithoutX", Headless({"--screen", "1080"}), "--screen needs WIDTHxHEIGHT"},
    {"ScreenZeroWidth", Headless({"--screen", "0x1920"}), "--screen needs WIDTHxHEIGHT"},
    {"ScreenNegativeHeight", Headless({"--screen", "1080x-5"}), "--screen needs WIDTHxHEIGHT"},
    {"ScreenTooWide", Headless({"--screen", "16385x100"}), "--screen needs WIDTHxHEIGHT"},
    {"ScreenWithUnits", Headless({"--screen", "1080x1920px"}), "--screen needs WIDTHxHEIGHT"},
    {"HeadlessAndOffscreen", Headless({"--offscreen"}), "--headless and --offscreen exclude each other"},
    {"CheckWithoutFiles", {"--check"}, "--check needs one or more scene files"},
    {"CheckAfterOtherOptions", {"--headless", "--check", "a.json"}, "--check takes no other option"},
    {"ListTypesWithMore",
     {"--list-types", "--frames", "3"},
     "--list-types and --schema take no other option"},
    {"TwoTools", {"--schema", "--list-types"}, "exclude each other"},
    {"AutoplayAndScript", Headless({"--autoplay", "--input", "taps.txt"}),
     "--autoplay and --input exclude each other"},
    {"ScreenshotWithoutRendering", Headless({"--screenshot", "1:a.png"}),
     "use --offscreen instead of --headless"},
    {"RecordWithoutRendering", Headless({"--record", "frames"}), "use --offscreen instead of --headless"},
    {"ScreenshotWithoutFile",
     {"--offscreen", "--scene", "demo", "--screenshot", "3:"},
     "--screenshot needs FRAME:FILE.png"},
    {"ScreenshotFrameNegative",
     {"--offscreen", "--scene", "demo", "--screenshot", "-3:a.png"},
     "--screenshot needs FRAME:FILE.png"},
    {"RecordWithoutDirectory",
     {"--offscreen", "--scene", "demo", "--frames", "3", "--record"},
     "--record needs a directory"},
    {"EveryWithoutRecord",
     {"--offscreen", "--scene", "demo", "--frames", "3", "--every", "2"},
     "--every needs --record DIR"},
    {"EveryZero",
     {"--offscreen", "--scene", "demo", "--frames", "3", "--record", "f", "--every", "0"},
     "--every needs a frame count of 1 or more"},
    {"OffscreenWithoutScene",
     {"--offscreen", "--frames", "3"},
     "give one of --scene NAME or --scene-file PATH"},
    {"OffscreenWithoutFrames", {"--offscreen", "--scene", "demo"}, "--offscreen needs --frames N"},
    {"RecordingNeedsFrames",
     {"--offscreen", "--scene", "demo", "--screenshot", "2:a.png", "--record", "f"},
     "--offscreen needs --frames N"},
    {"WindowWithoutSize", {"--window"}, "--window needs WIDTHxHEIGHT"},
    {"WindowSizeWord", {"--window", "big"}, "--window needs WIDTHxHEIGHT"},
    {"PlayWithTwoScenes",
     {"--scene", "demo", "--scene-file", "x.json"},
     "give one of --scene NAME or --scene-file PATH"},
};

class CommandLineRefuses : public ::testing::TestWithParam<Refused> {};

// A refusal has two halves, both checked: no options come back, and the message holds the row's
// fragment.
TEST_P(CommandLineRefuses, WithAMessageThatSaysWhatWasExpected) {
  const Refused& row = GetParam();
  ParsedCommandLine parsed = ParseCommandLine(row.args);
  EXPECT_FALSE(parsed.options.has_value());
  // The whole message is printed on failure, because the search result alone would not show what
  // the parser said.
  EXPECT_NE(parsed.error.find(row.error), std::string::npos) << "error: " << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRefuses, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<Refused>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace app
