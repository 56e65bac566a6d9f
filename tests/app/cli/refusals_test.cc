// What the program refuses: bad options, scene lists, scene files and input scripts all end the run with exit
// status 2 and a message on stderr that names the file, the place and what was expected, before any frame is
// dumped. Each case is one row: the files it needs, its command line and the fragments its message must hold.
//
// In rows, $F stands for the fixtures directory and $T for the case's scratch directory.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/app/cli/cli_fixtures.h"
#include "tests/support/program_run.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

struct Refusal {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path under $T, content
  std::string args;
  std::vector<std::string> messages;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

std::string Expand(std::string text, const fs::path& scratch) {
  for (auto [token, value] : {std::pair{"$F", FixturesDir().string()}, std::pair{"$T", scratch.string()}}) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
      text.replace(at, 2, value);
    }
  }
  return text;
}

// File contents that are not text: a FIFO (whose open would wait for a writer for ever), and a file of
// zeros past the size a scene file or an input script may hold (sparse, so it costs no disk).
const std::string kFifo = "\x01fifo";
const std::string kPastTheSceneLimit = "\x01size 33554433";

void MakeFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  if (content == kFifo) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  } else if (content.starts_with("\x01size ")) {
    WriteText(file, "");
    fs::resize_file(file, std::stoull(content.substr(6)));
  } else {
    WriteText(file, content);
  }
}

// A good scene and script, for rows whose fault lies elsewhere.
const std::string kScene = "--scene-file $F/spinners.json";
const std::string kRun = "--headless " + kScene + " --frames 2";
const std::string kUsage = "usage: snipstitch --headless";

// A run of a scene file written into $T.
Refusal SceneFile(const char* name, std::string json, std::string message) {
  std::string file = std::string(name) + ".json";
  return {name,
          {{file, std::move(json)}},
          "--headless --scene-file $T/" + file + " --frames 2",
          {"$T/" + file + ": " + std::move(message)}};
}

// A run of the good scene under an input script written into $T.
Refusal Script(const char* name, std::string text, std::string message) {
  std::string file = std::string(name) + ".txt";
  return {name,
          {{file, std::move(text)}},
          kRun + " --input $T/" + file,
          {"$T/" + file + ":" + std::move(message)}};
}

const Refusal kRefusals[] = {
    // --- the command line: main names the fault and shows the usage ---
    {"UnknownOption", {}, kRun + " --colour red", {"snipstitch: unknown option --colour", kUsage}},
    {"NoScene", {}, "--headless --frames 2", {"give one of --scene NAME or --scene-file PATH", kUsage}},
    {"TwoScenes", {}, kRun + " --scene demo", {"give one of --scene NAME or --scene-file PATH", kUsage}},
    {"NoFrameCount", {}, "--headless " + kScene, {"--headless needs --frames N", kUsage}},
    {"FrameCountNotANumber",
     {},
     "--headless " + kScene + " --frames many",
     {"--frames needs a frame count", kUsage}},
    {"StepTooLong",
     {},
     kRun + " --dt 2",
     {"--dt needs seconds per frame, more than 0 and at most 1", kUsage}},
    {"DumpWithoutFile", {}, kRun + " --dump 1", {"--dump needs FRAME:FILE", kUsage}},
    {"ScreenWithoutHeight", {}, kRun + " --screen 1080", {"--screen needs WIDTHxHEIGHT", kUsage}},
    {"ScreenPastTheLimit",
     {},
     kRun + " --screen 100000x100000",
     {"--screen needs WIDTHxHEIGHT in pixels, each from 1 to 16384", kUsage}},
    // An empty path would mean the player's own saved values, which the option is there to keep away from.
    {"DataDirEmpty",
     {},
     kRun + " --data-dir ''",
     {"--data-dir needs a directory (not an empty path)", kUsage}},

    // --- options that parse but cannot be carried out ---
    {"DumpAfterTheLastFrame",
     {},
     kRun + " --dump 2:$T/late.json",
     {"--dump 2:$T/late.json: the run has only 2 frames (0 to 1)"}},
    {"DumpIntoMissingDirectory",
     {},
     kRun + " --dump 0:$T/no/such/dir/dump.json",
     {"$T/no/such/dir/dump.json: cannot write the dump"}},
    {"UnknownSceneName",
     {},
     "--headless --content $F/content --scene third --frames 2",
     {"--scene third: no scene of that name in the scene list (first, second)"}},
    {"UnknownSceneInGameContent",
     {},
     "--headless --scene nosuch --frames 2",
     {"--scene nosuch: no scene of that name in the scene list (game, demo, shop)"}},
    {"ContentWithoutSceneList",
     {},
     "--headless --content $T --scene first --frames 2",
     {"$T/scenes/scenes.json: expected a readable scene list (cannot open it)"}},
    {"SceneListEntryNotAName",
     {{"c/scenes/scenes.json", R"({"scenes": ["first", 3]})"}},
     "--headless --content $T/c --scene first --frames 2",
     {"$T/c/scenes/scenes.json: /scenes/1: expected a scene name"}},
    {"SceneListNamesAMissingFile",
     {{"c/scenes/scenes.json", R"({"scenes": ["ghost"]})"}},
     "--headless --content $T/c --scene ghost --frames 2",
     {"$T/c/scenes/ghost.json: expected a readable scene file (cannot open it)"}},
    {"MissingSceneFile",
     {},
     "--headless --scene-file $T/nowhere.json --frames 2",
     {"$T/nowhere.json: expected a readable scene file (cannot open it)"}},
    // --- files that are not text, or too much of it: refused before a byte is read, never waited on ---
    {"SceneFileIsAFifo",
     {{"pipe.json", kFifo}},
     "--headless --scene-file $T/pipe.json --frames 2",
     {"$T/pipe.json: expected a readable scene file (it is not a regular file but a FIFO)"}},
    {"SceneFileIsDevZero",
     {},
     "--headless --scene-file /dev/zero --frames 2",
     {"/dev/zero: expected a readable scene file (it is not a regular file but a character device)"}},
    {"SceneFileIsADirectory",
     {{"dir.json/x", "{}"}},
     "--headless --scene-file $T/dir.json --frames 2",
     {"$T/dir.json: expected a readable scene file (it is not a regular file but a directory)"}},
    {"SceneFilePastItsLimit",
     {{"huge.json", kPastTheSceneLimit}},
     "--headless --scene-file $T/huge.json --frames 2",
     {"$T/huge.json: expected a readable scene file (it is larger than the 32 MB a scene file may hold, "
      "found 33554433 bytes)"}},
    {"SceneListIsAFifo",
     {{"c/scenes/scenes.json", kFifo}},
     "--headless --content $T/c --scene first --frames 2",
     {"$T/c/scenes/scenes.json: expected a readable scene list (it is not a regular file but a FIFO)"}},
    {"InputScriptIsAFifo",
     {{"pipe.txt", kFifo}},
     kRun + " --input $T/pipe.txt",
     {"$T/pipe.txt: expected a readable input script (it is not a regular file but a FIFO)"}},
    {"InputScriptIsDevZero",
     {},
     kRun + " --input /dev/zero",
     {"/dev/zero: expected a readable input script (it is not a regular file but a character device)"}},
    {"LevelBeyondTheGameScenesLevels",
     {},
     "--headless --scene game --frames 2 --level 40",
     {"--level 40: the scene's levels are 0 to 12"}},
    {"LevelInASceneWithoutLevels", {}, kRun + " --level 0", {"--level 0: the scene has no levels"}},
    {"MissingInputScript",
     {},
     kRun + " --input $T/nowhere.txt",
     {"$T/nowhere.txt: expected a readable input script (cannot open it)"}},

    // --- scene files: refused whole, with the JSON path of the fault ---
    SceneFile("NotJson", "{\"nodes\": [\n  {\"name\": \"A\",\n", "line 3, column 1: expected valid JSON"),
    SceneFile("NotAnObject", "[]", "/: expected a scene object"),
    SceneFile("UnknownSceneKey", R"({"node": []})", "/node: not a scene key"),
    SceneFile("NodeWithoutName", R"({"nodes": [{"position": [0, 0, 0]}]})",
              "/nodes/0/name: expected the node's name"),
    SceneFile("UnknownNodeKey", R"({"nodes": [{"name": "A", "colour": 1}]})",
              "/nodes/0/colour: not a known key here"),
    SceneFile(
        "LayerOutOfRange", R"({"nodes": [{"name": "A", "layer": 40}]})",
        "/nodes/0/layer: expected a layer named in the scene's \"layers\" table (\"Default\") or a layer "
        "number from 0 to 31, found 40"),
    SceneFile(
        "ColliderSizeNegative",
        R"({"nodes": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, -1, 1]}}]}]})",
        "/nodes/0/components/0/fields/size: expected a size [x, y, z] of finite lengths, none negative"),
    SceneFile("WalkablePolygonOfTwoPoints",
              R"({"nodes": [{"name": "F", "components": [{"type": "NavArea",)"
              R"( "fields": {"polygons": [{"points": [[0, 0, 0], [1, 0, 0]]}]}}]}]})",
              "/nodes/0/components/0/fields/polygons/0/points: expected at least three points"),
    SceneFile("RotationOfTwo", R"({"nodes": [{"name": "A", "rotation": [0, 1]}]})",
              "/nodes/0/rotation: expected a rotation"),
    // Euler angles given one number too many, read as a quaternion of length 90.
    SceneFile("RotationOfFourNotAUnitQuaternion", R"({"nodes": [{"name": "A", "rotation": [0, 90, 0, 0]}]})",
              "/nodes/0/rotation: expected a unit quaternion [x, y, z, w] (of length 1, found length 90) or "
              "Euler degrees [x, y, z]"),
    SceneFile("UnknownComponent", R"({"nodes": [{"name": "A", "components": [{"type": "Spinner"}]}]})",
              "/nodes/0/components/0/type: expected a known component type, found \"Spinner\""),
    SceneFile(
        "UnknownField",
        R"({"nodes": [{"name": "A", "components": [{"type": "DemoSpinner", "fields": {"speed": 5}}]}]})",
        "/nodes/0/components/0/fields/speed: not a known field"),
    SceneFile("FieldOfTheWrongKind",
              R"({"nodes": [{"name": "A", "components": [)"
              R"({"type": "DemoSpinner", "fields": {"degreesPerSecond": "fast"}}]}]})",
              "/nodes/0/components/0/fields/degreesPerSecond: expected a number, found \"fast\""),
    SceneFile("FaultDeepInTheTree",
              R"({"nodes": [{"name": "A", "children": [{"name": "B"},
                  {"name": "C", "components": [{"type": "DemoSpinner", "fields": {"popScale": [1]}}]}]}]})",
              "/nodes/0/children/1/components/0/fields/popScale: expected a number, found [1]"),

    // --- input scripts: the line number and the form that was expected ---
    Script("UnknownCommand", "# a comment line counts\nat 3 swipe 10 10\n",
           "2: expected one of the commands down, move, up, axis, tap, found \"at 3 swipe 10 10\""),
    Script("NegativeFrame", "at -1 up\n",
           "1: expected \"at FRAME COMMAND ...\" with FRAME a frame number from 0"),
    Script("NoAtWord", "at 1 up\nwhen 2 up\n", "2: expected \"at FRAME COMMAND ...\""),
    Script("DownWithoutY", "at 1 down 5\n", "1: expected \"at F down X Y\" with X and Y in pixels"),
    Script("AxisValueNotANumber", "at 1 axis Horizontal lots\n", "1: expected \"at F axis NAME VALUE\""),
    Script("UpWithExtraWords", "at 1 down 1 1\nat 2 up now\n",
           "2: expected \"at F up\", found \"at 2 up now\""),
};

class ProgramRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ProgramRefuses, WithStatusTwoAndAMessageNamingTheFault) {
  const Refusal& refusal = GetParam();
  ScratchDir scratch;
  for (const auto& [file, content] : refusal.files) MakeFile(scratch.Path() / file, content);
  // A dump of frame 0 is asked for too: a refused run must not get as far as writing it.
  fs::path dump = scratch.Path() / "refused.json";
  std::string args = Expand(refusal.args, scratch.Path()) + " --dump 0:" + Quote(dump) + " --data-dir " +
                     Quote(scratch.Path() / "data");
  ProgramRun run = RunProgram(scratch, args);

  EXPECT_EQ(run.status, 2) << args << "\n" << run.err;
  for (const std::string& message : refusal.messages) {
    std::string expected = Expand(message, scratch.Path());
    EXPECT_NE(run.err.find(expected), std::string::npos) << "expected on stderr: " << expected << "\nfound:\n"
                                                         << run.err;
  }
  EXPECT_EQ(run.out, "") << "refusals go to stderr only";
  EXPECT_FALSE(fs::exists(dump)) << "the refused run still wrote a dump";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramRefuses, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace app::testing
