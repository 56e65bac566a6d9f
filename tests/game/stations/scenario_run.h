// What the fixture scenarios share. In this process: a fixture input script fed to a GameWorld frame by
// frame. Through the real program: a fixture scene played by an input script in headless mode, with its state
// dumped at chosen frames, and the look-ups into those dumps.
//
//   GameWorld game("jewellery_scene.json");
//   std::unique_ptr<engine::InputScript> script = FeedFixtureScript(game, "jewellery_scenario.txt");
//   ASSERT_TRUE(script);
//   game.Frames(460);
//
//   ScratchDir scratch;
//   HeadlessScenario run = RunHeadlessScenario(scratch, "jewellery_scene.json", "jewellery_scenario.txt",
//                                              460, {419, 459});
//   ASSERT_TRUE(run.ok);
//   EXPECT_EQ(FieldsOf(run.dumps.at(419), "Game", "GameManager")["curLvlInd"], 1);
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/playback/input_script.h"
#include "tests/game/game_test_world.h"
#include "tests/support/program_run.h"

namespace game::testing {

using DumpJson = nlohmann::ordered_json;

// Loads the fixture input `script` and makes it `game`'s input source, so that the frames the test runs next
// play it; null (and a failure naming the script's fault) when it does not load. The world reads the script
// through a pointer: keep what this returns for as long as the frames run.
inline std::unique_ptr<engine::InputScript> FeedFixtureScript(GameWorld& game, const std::string& script) {
  std::string error;
  std::optional<engine::InputScript> loaded = engine::InputScript::Load(FixturePath(script).string(), error);
  if (!loaded) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  auto fed = std::make_unique<engine::InputScript>(std::move(*loaded));
  game.world.SetInputSource(fed.get());
  return fed;
}

struct HeadlessScenario {
  // False when the program failed, warned or wrote a dump that does not parse (the test has failed already).
  bool ok = false;
  app::testing::ProgramRun run;
  // The run's saved values live here.
  std::filesystem::path dataDir;
  // The state dumps by frame.
  std::map<int, DumpJson> dumps;
};

// Runs `snipstitch --headless` on the fixture `scene` with the fixture input `script` for `frames` frames
// (seed 3), with saved values of its own under `scratch`, dumping the state at each of `dumpFrames`. The log
// must hold no warning and no error.
inline HeadlessScenario RunHeadlessScenario(const app::testing::ScratchDir& scratch, const std::string& scene,
                                            const std::string& script, int frames,
                                            std::initializer_list<int> dumpFrames) {
  using app::testing::Quote;
  HeadlessScenario result;
  result.dataDir = scratch.Path() / "data";
  std::string args = "--headless --scene-file " + Quote(FixturePath(scene)) + " --frames " +
                     std::to_string(frames) + " --seed 3 --input " + Quote(FixturePath(script)) +
                     " --data-dir " + Quote(result.dataDir);
  for (int frame : dumpFrames) {
    args += " --dump " + std::to_string(frame) + ":" +
            Quote(scratch.Path() / ("frame" + std::to_string(frame) + ".json"));
  }
  result.run = app::testing::RunProgram(scratch, args);
  const std::string& log = result.run.err;
  if (result.run.status != 0 || log.find("warning") != std::string::npos ||
      log.find("error") != std::string::npos) {
    ADD_FAILURE() << "the program exited with " << result.run.status << ":\n" << log;
    return result;
  }
  for (int frame : dumpFrames) {
    DumpJson dump = app::testing::ReadDump(scratch.Path() / ("frame" + std::to_string(frame) + ".json"));
    if (dump.is_discarded()) {
      ADD_FAILURE() << "the dump of frame " << frame << " does not parse";
      return result;
    }
    result.dumps[frame] = std::move(dump);
  }
  result.ok = true;
  return result;
}

// The dumped node at `path`; an empty value (and a failure) when the dump has none.
inline const DumpJson& NodeAt(const DumpJson& dump, const std::string& path) {
  static const DumpJson none;
  for (const DumpJson& node : dump["nodes"]) {
    if (node["path"] == path) return node;
  }
  ADD_FAILURE() << "the dump has no node at " << path;
  return none;
}

// The fields of the `type` component on the dumped node at `path`; an empty object (and a failure) when
// there is none.
inline const DumpJson& FieldsOf(const DumpJson& dump, const std::string& path, const std::string& type) {
  static const DumpJson none = DumpJson::object();
  for (const DumpJson& component : NodeAt(dump, path)["components"]) {
    if (component["type"] == type) return component["fields"];
  }
  ADD_FAILURE() << "no " << type << " at " << path;
  return none;
}

}  // namespace game::testing
