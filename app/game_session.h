// One run of the game, whatever shows it: the types registered, the random generator seeded, the scene list
// and the scene loaded into a world, the input script and the saved values attached. Headless runs, offscreen
// runs and the window all play through a session; they differ only in who calls Step and what they draw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/scene_watch.h"
#include "engine/core/world.h"
#include "engine/playback/input_script.h"
#include "engine/storage/key_value_store.h"

namespace app {

// The content directory the options name, or the one the program was built with.
std::filesystem::path ContentDirOf(const RunOptions& options);

class GameSession {
 public:
  // The session with its scene loaded (without --scene or --scene-file: build index 0 of the scene list);
  // nullptr when the options' scene, scene list, input script or dump
  // frames were refused (the reason is written to `err`, or logged by the world for a scene file).
  static std::unique_ptr<GameSession> Open(const RunOptions& options, std::ostream& err);

  engine::World& World() { return *world_; }
  // The saved values the world reads and writes.
  engine::KeyValueStore& Prefs() { return *prefs_; }
  // Frames played so far.
  int64_t Frame() const { return frame_; }
  // With --watch: the live reload of the scene files (null otherwise).
  SceneWatch* Watch() { return watch_.get(); }

  // Plays one frame (with --watch, then reloads a scene file that changed) and writes the dumps asked for at
  // it; false when the run must stop with status 2 (a refused scene load, except with --watch, where the
  // scene plays on; a dump that cannot be written).
  bool Step(float dt, std::ostream& out, std::ostream& err);

 private:
  explicit GameSession(const RunOptions& options);

  RunOptions options_;
  std::unique_ptr<engine::KeyValueStore> prefs_;
  std::optional<engine::InputScript> script_;
  std::unique_ptr<AutoplayBot> bot_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<SceneWatch> watch_;
  int64_t frame_ = 0;
};

}  // namespace app
