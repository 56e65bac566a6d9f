// Headless runs of the real program: the state dumps it writes, the input scripts it plays, the
// reproducibility replays depend on, and where it looks for the player's saved values.
//
// The fixture scene (tests/fixtures/cli/spinners.json) is small on purpose: a rotated stand with an arm, two
// pegs that share a name and an inactive subtree; a spool whose DemoSpinner turns at 90 degrees a second and
// counts taps; and a disabled spinner that must stay still. At --dt 0.1 the spool turns 9 degrees per frame.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/cli/cli_fixtures.h"
#include "tests/support/program_run.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr float kTolerance = 1e-4f;

std::string SpinnersRunArgs(const fs::path& dumps) {
  return "--headless --scene-file " + Quote(FixturesDir() / "spinners.json") +
         " --frames 8 --dt 0.1 --seed 7 --input " + Quote(FixturesDir() / "taps.txt") + " --data-dir " +
         Quote(dumps / "data") + " --dump 1:" + Quote(dumps / "frame1.json") +
         " --dump 3:" + Quote(dumps / "frame3.json") + " --dump 7:" + Quote(dumps / "frame7.json");
}

std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

std::vector<std::string> PathsOf(Json dump) {
  std::vector<std::string> paths;
  for (const Json& node : dump["nodes"]) paths.push_back(node.value("path", std::string("(no path)")));
  return paths;
}

// The node at `path`, or null (after a failure) when the dump has none.
Json NodeAt(Json dump, const std::string& path) {
  for (Json& node : dump["nodes"]) {
    if (node["path"] == path) return node;
  }
  ADD_FAILURE() << "the dump has no node at " << path;
  return nullptr;
}

void ExpectVector(const Json& actual, std::vector<float> expected, const std::string& what) {
  ASSERT_TRUE(actual.is_array()) << what;
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].get<float>(), expected[i], kTolerance) << what << "[" << i << "]";
  }
}

// A turn of `degrees` about y as the dump writes rotations: x, y, z, w.
std::vector<float> YawQuaternion(float degrees) {
  float half = degrees * 3.14159265f / 360.0f;
  return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

// One run of the fixture with dumps at frames 1, 3 and 7, shared by the tests that read it.
class SpinnersRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    run_ = new ProgramRun(RunProgram(*scratch_, SpinnersRunArgs(scratch_->Path())));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete scratch_;
  }

  void SetUp() override { ASSERT_EQ(run_->status, 0) << run_->err; }

  static Json Dump(int frame) {
    return ReadDump(scratch_->Path() / ("frame" + std::to_string(frame) + ".json"));
  }

  static ScratchDir* scratch_;
  static ProgramRun* run_;
};

ScratchDir* SpinnersRun::scratch_ = nullptr;
ProgramRun* SpinnersRun::run_ = nullptr;

TEST_F(SpinnersRun, PlaysThroughQuietlyAndWritesEachDumpAsOneJsonDocument) {
  EXPECT_EQ(run_->out, "") << "file dumps and log lines do not belong on standard output";
  EXPECT_EQ(run_->err.find("[warning]"), std::string::npos) << run_->err;
  EXPECT_EQ(run_->err.find("[error]"), std::string::npos) << run_->err;
  for (int frame : {1, 3, 7}) {
    Json dump = Dump(frame);
    ASSERT_TRUE(dump.is_object()) << "frame " << frame << " dump is not a JSON object";
    EXPECT_EQ(KeysOf(dump), (std::vector<std::string>{"frame", "time", "scene", "prefs", "layers", "log",
                                                      "sound", "nodes"}));
    EXPECT_EQ(dump["frame"], frame);
    EXPECT_NEAR(dump["time"].get<double>(), 0.1 * (frame + 1), 1e-5) << "game time after frame " << frame;
    EXPECT_EQ(dump["scene"], "spinners") << "a --scene-file run is named after the file";
    EXPECT_EQ(dump["prefs"], Json::object());
  }
  // No dump is written for frames nobody asked for.
  for (int frame : {0, 2, 4, 5, 6}) {
    EXPECT_FALSE(fs::exists(scratch_->Path() / ("frame" + std::to_string(frame) + ".json")));
  }
}

TEST_F(SpinnersRun, NodesComeDepthFirstWithPathsThatTellSharedNamesApart) {
  Json dump = Dump(1);
  EXPECT_EQ(PathsOf(dump), (std::vector<std::string>{"Stand", "Stand/Arm", "Stand/Peg[0]", "Stand/Peg[1]",
                                                     "Stand/Peg[1]/Tip", "Spool", "Idle"}));
  for (Json node : dump["nodes"]) {
    EXPECT_EQ(KeysOf(node),
              (std::vector<std::string>{"path", "name", "active", "activeInHierarchy", "layer", "layerName",
                                        "position", "rotation", "localScale", "components"}))
        << node["path"];
  }
  EXPECT_EQ(NodeAt(dump, "Stand/Peg[1]")["name"], "Peg");

  // The inactive peg is inactive itself; its tip is active but not in the hierarchy.
  EXPECT_EQ(NodeAt(dump, "Stand/Peg[0]")["active"], true);
  EXPECT_EQ(NodeAt(dump, "Stand/Peg[1]")["active"], false);
  EXPECT_EQ(NodeAt(dump, "Stand/Peg[1]")["activeInHierarchy"], false);
  EXPECT_EQ(NodeAt(dump, "Stand/Peg[1]/Tip")["active"], true);
  EXPECT_EQ(NodeAt(dump, "Stand/Peg[1]/Tip")["activeInHierarchy"], false);
}

TEST_F(SpinnersRun, PositionsAndRotationsAreWorldValuesWithRotationsAsXyzw) {
  Json dump = Dump(1);
  // The stand is turned 90 degrees about y, so its arm at local (1, 0, 0) sits at world (0, 0, -1) from it.
  ExpectVector(NodeAt(dump, "Stand")["position"], {0, 0, 5}, "Stand position");
  ExpectVector(NodeAt(dump, "Stand")["rotation"], YawQuaternion(90), "Stand rotation");
  ExpectVector(NodeAt(dump, "Stand/Arm")["position"], {0, 0, 4}, "Arm position");
  ExpectVector(NodeAt(dump, "Stand/Arm")["rotation"], YawQuaternion(90), "Arm rotation (inherited)");
  ExpectVector(NodeAt(dump, "Stand/Peg[1]")["position"], {0, 2, 5}, "inactive Peg position");
}

TEST_F(SpinnersRun, ComponentsShowEveryReflectedFieldIncludingRunTimeState) {
  Json spool = NodeAt(Dump(1), "Spool");
  ASSERT_EQ(spool["components"].size(), 1u);
  Json spinner = spool["components"][0];
  EXPECT_EQ(KeysOf(spinner), (std::vector<std::string>{"type", "enabled", "fields"}));
  EXPECT_EQ(spinner["type"], "DemoSpinner");
  EXPECT_EQ(spinner["enabled"], true);
  EXPECT_EQ(KeysOf(spinner["fields"]),
            (std::vector<std::string>{"degreesPerSecond", "popScale", "popSeconds", "taps"}));
  EXPECT_NEAR(spinner["fields"]["degreesPerSecond"].get<float>(), 90.0f, kTolerance);
  EXPECT_NEAR(spinner["fields"]["popScale"].get<float>(), 1.3f, kTolerance);
  EXPECT_NEAR(spinner["fields"]["popSeconds"].get<float>(), 0.25f, kTolerance)
      << "a field the file left out keeps its default";

  Json idle = NodeAt(Dump(1), "Idle")["components"][0];
  EXPECT_EQ(idle["enabled"], false);
  EXPECT_NEAR(idle["fields"]["degreesPerSecond"].get<float>(), 90.0f, kTolerance);
}

TEST_F(SpinnersRun, ScriptedTapsReachTheSceneInTheirFrames) {
  // Frame 2 presses and frame 3 releases; frame 6 presses and releases at once, which is still a tap.
  struct Expected {
    int frame;
    int taps;
    std::vector<std::string> log;
  };
  const std::vector<Expected> expected = {
      {1, 0, {}},
      {3, 1, {"demo: tap 1 at (100, 200)"}},
      {7, 2, {"demo: tap 1 at (100, 200)", "demo: tap 2 at (540, 960)"}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE("frame " + std::to_string(e.frame));
    Json dump = Dump(e.frame);
    EXPECT_EQ(NodeAt(dump, "Spool")["components"][0]["fields"]["taps"], e.taps);
    EXPECT_EQ(dump["log"], Json(e.log)) << "info lines go into the log without a prefix";
    // The disabled spinner neither counts taps nor turns.
    EXPECT_EQ(NodeAt(dump, "Idle")["components"][0]["fields"]["taps"], 0);
    ExpectVector(NodeAt(dump, "Idle")["rotation"], YawQuaternion(30), "Idle rotation");
  }
  EXPECT_NE(run_->err.find("[info] demo: tap 2 at (540, 960)"), std::string::npos)
      << "the log is echoed on stderr";
}

TEST_F(SpinnersRun, TheSpoolTurnsEveryFrameAndPopsAfterEachTap) {
  // Ticks run from frame 0, so after frame f the spool has turned f + 1 times.
  ExpectVector(NodeAt(Dump(1), "Spool")["rotation"], YawQuaternion(18), "Spool after frame 1");
  ExpectVector(NodeAt(Dump(3), "Spool")["rotation"], YawQuaternion(36), "Spool after frame 3");
  ExpectVector(NodeAt(Dump(7), "Spool")["rotation"], YawQuaternion(72), "Spool after frame 7");
  // The pop (a frame task) starts at the tap's tick; a frame of 0.1 s is played as three steps of 1/30 s,
  // so by the end of the next frame its last scale is the one of 5/30 s (2/3 of its 0.25 s) in:
  // 1 + (1.3 - 1) * 4 * (2/3) * (1/3).
  ExpectVector(NodeAt(Dump(1), "Spool")["localScale"], {1, 1, 1}, "Spool before any tap");
  ExpectVector(NodeAt(Dump(3), "Spool")["localScale"], {1.26667f, 1.26667f, 1.26667f},
               "Spool one frame after tap 1");
  ExpectVector(NodeAt(Dump(7), "Spool")["localScale"], {1.26667f, 1.26667f, 1.26667f},
               "Spool one frame after tap 2");
}

TEST_F(SpinnersRun, TheSameSeedScriptAndStepReplayByteForByte) {
  ScratchDir again;
  ProgramRun replay = RunProgram(again, SpinnersRunArgs(again.Path()));
  ASSERT_EQ(replay.status, 0) << replay.err;
  for (const char* name : {"frame1.json", "frame3.json", "frame7.json"}) {
    std::string first = ReadText(scratch_->Path() / name);
    ASSERT_FALSE(first.empty()) << name;
    EXPECT_EQ(ReadText(again.Path() / name), first) << name;
  }
}

TEST(HeadlessRun, DumpsToStandardOutputComeOnePerRequestInFrameOrder) {
  ScratchDir scratch;
  ProgramRun run =
      RunProgram(scratch, "--headless --scene-file " + Quote(FixturesDir() / "spinners.json") +
                              " --frames 4 --dt 0.1 --seed 1 --input " + Quote(FixturesDir() / "taps.txt") +
                              " --dump 3:- --dump 0:- --data-dir " + Quote(scratch.Path() / "data"));
  ASSERT_EQ(run.status, 0) << run.err;
  // Standard output holds the dumps and nothing else: the tap's log line went to stderr.
  std::istringstream out(run.out);
  Json first;
  Json second;
  ASSERT_NO_THROW(out >> first >> second) << run.out;
  EXPECT_EQ(first["frame"], 0);
  EXPECT_EQ(second["frame"], 3);
  EXPECT_EQ(second["log"], Json({"demo: tap 1 at (100, 200)"}));
  out >> std::ws;
  EXPECT_TRUE(out.eof()) << "more than the two dumps on standard output";
}

TEST(HeadlessRun, SceneNamesComeFromTheSceneListOfTheContentDirectory) {
  ScratchDir scratch;
  // The fixture list is {first, second}: asking for the second must load second.json, not scene 0.
  ProgramRun listed = RunProgram(scratch, "--headless --content " + Quote(FixturesDir() / "content") +
                                              " --scene second --frames 1 --dump 0:- --data-dir " +
                                              Quote(scratch.Path() / "data"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  Json dump = Json::parse(listed.out);
  EXPECT_EQ(dump["scene"], "second");
  EXPECT_EQ(PathsOf(dump), (std::vector<std::string>{"Second", "Second/Leaf"}));

  // Without --content the game's own content is used.
  ProgramRun demo = RunProgram(
      scratch, "--headless --scene demo --frames 1 --dump 0:- --data-dir " + Quote(scratch.Path() / "data"));
  ASSERT_EQ(demo.status, 0) << demo.err;
  Json demoDump = Json::parse(demo.out);
  EXPECT_EQ(demoDump["scene"], "demo");
  EXPECT_EQ(NodeAt(demoDump, "Stand/Spool")["components"][0]["type"], "DemoSpinner");
}

// --level K starts the game at level K as if the saved level were K: the bot plays the first jewellery level to
// its success panel and the saved level moves on to the next; a level the game does not have is refused and
// leaves the saved level as it was.
TEST(HeadlessRun, LevelStartsTheGameAtThatLevelAndARefusedOneKeepsTheSavedLevel) {
  ScratchDir scratch;
  fs::path data = scratch.Path() / "data";
  ProgramRun played = RunProgram(scratch,
                                 "--headless --scene game --level 1 --autoplay --frames 2100 --seed 1 "
                                 "--dump 0:- --data-dir " +
                                     Quote(data));
  ASSERT_EQ(played.status, 0) << played.err;
  Json first = Json::parse(played.out);
  EXPECT_EQ(NodeAt(first, "Game")["components"][0]["fields"]["curLvlInd"], 1);
  EXPECT_NE(ReadText(data / "prefs.json").find("\"LevelNum\": 2"), std::string::npos)
      << ReadText(data / "prefs.json");

  ProgramRun refused =
      RunProgram(scratch, "--headless --scene game --level 40 --frames 2 --data-dir " + Quote(data));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--level 40: the scene's levels are 0 to 12"), std::string::npos) << refused.err;
  EXPECT_NE(ReadText(data / "prefs.json").find("\"LevelNum\": 2"), std::string::npos)
      << ReadText(data / "prefs.json");
}

// Without --frames the bot plays one whole level: to the frame its success panel asks for the next one, whose
// number the saved values then hold. A dump asked for past the level's end is refused after the run, with
// the frames it had; a scene without the game's levels is refused at once.
TEST(HeadlessRun, TheBotWithoutAFrameCountPlaysOneWholeLevel) {
  ScratchDir scratch;
  fs::path data = scratch.Path() / "data";
  ProgramRun played = RunProgram(
      scratch, "--headless --scene game --level 1 --autoplay --seed 1 --dump 0:- --data-dir " + Quote(data));
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(NodeAt(Json::parse(played.out), "Game")["components"][0]["fields"]["curLvlInd"], 1);
  EXPECT_NE(ReadText(data / "prefs.json").find("\"LevelNum\": 2"), std::string::npos)
      << ReadText(data / "prefs.json");

  ProgramRun past = RunProgram(scratch,
                               "--headless --scene game --level 1 --autoplay --seed 1 --dump 5000:- "
                               "--data-dir " +
                                   Quote(data));
  EXPECT_EQ(past.status, 2);
  const size_t at = past.err.find("--dump 5000:-: the level ended after ");
  ASSERT_NE(at, std::string::npos) << past.err;
  const int frames = std::stoi(past.err.substr(at + 37));
  EXPECT_GT(frames, 1500) << past.err;  // the first jewellery level takes about 1940 frames
  EXPECT_LT(frames, 2500) << past.err;

  ProgramRun demo = RunProgram(scratch, "--headless --scene demo --autoplay --data-dir " + Quote(data));
  EXPECT_EQ(demo.status, 2);
  EXPECT_NE(demo.err.find("this scene has no game manager: give --frames N"), std::string::npos) << demo.err;
}

// The bot's wrong quilt drops follow --seed: on the six-patch level, seed 3 drops every patch home at once and
// seed 1 drops five of them on another's place first, so by frame 300 seed 1 has placed fewer.
TEST(HeadlessRun, TheBotsWrongQuiltDropsFollowTheSeed) {
  ScratchDir scratch;
  auto placedAt300 = [&](int seed) {
    const std::string seedText = std::to_string(seed);
    ProgramRun run =
        RunProgram(scratch, "--headless --scene game --level 6 --autoplay --frames 301 --seed " + seedText +
                                " --dump 300:- --data-dir " + Quote(scratch.Path() / ("data" + seedText)));
    EXPECT_EQ(run.status, 0) << run.err;
    const Json dump = Json::parse(run.out, nullptr, false);
    if (!dump.is_object() || !dump.contains("nodes")) {
      ADD_FAILURE() << "seed " << seed << ": no dump in\n" << run.out;
      return -1;
    }
    int placed = 0;
    for (const Json& node : dump["nodes"]) {
      if (!node["path"].get<std::string>().starts_with("Quilt6/Patches/")) continue;
      for (const Json& component : node["components"]) {
        if (component["type"] == "QuiltPiece" && component["fields"]["connected"] == true) ++placed;
      }
    }
    return placed;
  };
  const int firstTry = placedAt300(3);
  EXPECT_EQ(firstTry, 4);
  EXPECT_LT(placedAt300(1), firstTry);
}

TEST(HeadlessRun, HelpAndTheWindowlessDefaultPlayAndSaySo) {
  ScratchDir scratch;
  ProgramRun help = RunProgram(scratch, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: snipstitch --headless", 0), 0u) << help.out;

  // No display, as on a build machine: play shows the autoplay bot instead (and never opens a window here).
  ProgramRun play = RunProgram(scratch,
                               "--scene-file " + Quote(FixturesDir() / "spinners.json") +
                                   " --frames 2 --data-dir " + Quote(scratch.Path() / "data"),
                               "DISPLAY= WAYLAND_DISPLAY=");
  EXPECT_EQ(play.status, 0) << play.err;
  EXPECT_NE(play.out.find("no display"), std::string::npos) << play.out;
  EXPECT_NE(play.out.find("played 2 frames"), std::string::npos) << play.out;
}

// --- saved values ----------------------------------------------------------------------------------------

// Three stores a run could read: the --data-dir one, the XDG one and the one under HOME, each with its own
// value.
class SavedValuesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(DataDir() / "prefs.json", "{\"LevelNum\": 3}\n");
    WriteText(scratch_.XdgDataHome() / "snipstitch" / "prefs.json", "{\"LevelNum\": 7}\n");
    WriteText(scratch_.Home() / ".local" / "share" / "snipstitch" / "prefs.json", "{\"LevelNum\": 9}\n");
  }

  fs::path DataDir() const { return scratch_.Path() / "data"; }

  Json PrefsSeenBy(const std::string& extraArgs, const std::string& environment = "") {
    ProgramRun run = RunProgram(scratch_,
                                "--headless --scene-file " + Quote(FixturesDir() / "spinners.json") +
                                    " --frames 1 --dump 0:- " + extraArgs,
                                environment);
    EXPECT_EQ(run.status, 0) << run.err;
    Json dump = Json::parse(run.out, nullptr, false);
    return dump.is_object() ? dump["prefs"] : Json();
  }

  ScratchDir scratch_;
};

TEST_F(SavedValuesRun, DataDirIsTheOnlyStoreTheRunReads) {
  EXPECT_EQ(PrefsSeenBy("--data-dir " + Quote(DataDir())), Json({{"LevelNum", 3}}));
}

TEST_F(SavedValuesRun, WithoutDataDirTheXdgDirectoryComesFirstThenHome) {
  EXPECT_EQ(PrefsSeenBy(""), Json({{"LevelNum", 7}}));
  EXPECT_EQ(PrefsSeenBy("", "XDG_DATA_HOME="), Json({{"LevelNum", 9}})) << "an empty XDG_DATA_HOME";
  EXPECT_EQ(PrefsSeenBy("", "XDG_DATA_HOME=relative/dir"), Json({{"LevelNum", 9}}))
      << "a relative XDG_DATA_HOME";
}

TEST_F(SavedValuesRun, ARunThatSavesNothingLeavesEveryStoreAsItWas) {
  fs::path fresh = scratch_.Path() / "fresh";
  EXPECT_EQ(PrefsSeenBy("--data-dir " + Quote(fresh)), Json::object());
  EXPECT_FALSE(fs::exists(fresh)) << "reading must not create the data directory";
  PrefsSeenBy("--data-dir " + Quote(DataDir()));
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(ReadText(DataDir() / "prefs.json"), "{\"LevelNum\": 3}\n");
  EXPECT_EQ(ReadText(scratch_.XdgDataHome() / "snipstitch" / "prefs.json"), "{\"LevelNum\": 7}\n");
}

TEST_F(SavedValuesRun, AnUnreadableStoreIsReportedInTheDumpAndLeftInPlace) {
  WriteText(DataDir() / "prefs.json", "LevelNum = 3\n");
  ProgramRun run = RunProgram(scratch_, "--headless --scene-file " + Quote(FixturesDir() / "spinners.json") +
                                            " --frames 1 --dump 0:- --data-dir " + Quote(DataDir()));
  ASSERT_EQ(run.status, 0) << "a broken store does not stop the run: " << run.err;
  Json dump = Json::parse(run.out);
  EXPECT_EQ(dump["prefs"], Json::object());
  ASSERT_EQ(dump["log"].size(), 1u) << dump["log"];
  std::string line = dump["log"][0].get<std::string>();
  EXPECT_EQ(line.rfind("warning: saved values: ", 0), 0u)
      << "warnings carry their prefix in the dump: " << line;
  EXPECT_NE(line.find((DataDir() / "prefs.json").string()), std::string::npos) << line;
  EXPECT_NE(run.err.find("[warning] saved values:"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(DataDir() / "prefs.json"), "LevelNum = 3\n");
}

// Saved values the game cannot use once aborted it at every start (a number past a double, nesting past the
// stack) or were let through; each must be reported once and kept aside, and the game must play on.
TEST_F(SavedValuesRun, AStoreTheGameCannotUseIsKeptAsideAndTheGameStartsAndSaves) {
  const std::string cases[] = {
      "{\"LevelNum\": 1e400}",
      "{\"LevelNum\": 2.5}",
      "{\"LevelNum\": \"2\"}",
      "{\"LevelNum\": 4294967296}",
      "{\"LevelNum\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
  };
  int index = 0;
  for (const std::string& broken : cases) {
    SCOPED_TRACE(broken.substr(0, 40));
    const fs::path dir = DataDir() / std::to_string(index++);
    WriteText(dir / "prefs.json", broken);
    // The autoplay bot finishes the first level (or more), so the game saves the next one.
    ProgramRun run =
        RunProgram(scratch_, "--headless --scene game --frames 2700 --autoplay --data-dir " + Quote(dir));
    ASSERT_EQ(run.status, 0) << run.err;
    size_t warnings = 0;
    for (size_t at = run.err.find("[warning] saved values:"); at != std::string::npos;
         at = run.err.find("[warning] saved values:", at + 1)) {
      ++warnings;
    }
    EXPECT_EQ(warnings, 1u) << run.err;
    EXPECT_EQ(ReadText(dir / "prefs.json.broken"), broken);
    // One level or more finished, each saving the next.
    const Json saved = Json::parse(ReadText(dir / "prefs.json"))["LevelNum"];
    ASSERT_TRUE(saved.is_number_integer()) << saved.dump();
    EXPECT_GE(saved.get<int>(), 1);
  }
}

}  // namespace
}  // namespace app::testing
