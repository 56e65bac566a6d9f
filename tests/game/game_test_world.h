// What the game's tests and the autoplay bot's share: the game's fixture scenes (tests/fixtures/game/), or
// the game as it ships, loaded into a world as the game scene (build index 0, so a reload of scene 0 loads it
// again), frames at the game's fixed step, and taps on UI nodes through the world's input.
//
// A fixture can be edited before it loads (a level list cut short, a station's speed changed): the edited
// text is written to a scratch file that stands in for the game scene.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/node.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/flow/station.h"
#include "game/register_types.h"
#include "tests/support/expect_near.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/world_lookup.h"

namespace game::testing {

using SceneJson = nlohmann::ordered_json;

inline constexpr float kDt = 1.0f / 60.0f;

using engine::testing::ExpectNear;

inline void RegisterTypes() {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
}

inline std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(SNIP_FIXTURES_DIR) / "game" / name;
}

inline SceneJson ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return SceneJson::parse(text.str());
}

// The first node of that name anywhere in a scene's node tree (templates included), for edits.
inline SceneJson* FindNodeJson(SceneJson& scene, const std::string& name) {
  std::function<SceneJson*(SceneJson&)> search = [&](SceneJson& nodes) -> SceneJson* {
    for (SceneJson& node : nodes) {
      if (node.value("name", std::string()) == name) return &node;
      if (node.contains("children")) {
        if (SceneJson* found = search(node["children"])) return found;
      }
    }
    return nullptr;
  };
  for (const char* list : {"nodes", "templates"}) {
    if (scene.contains(list)) {
      if (SceneJson* found = search(scene[list])) return found;
    }
  }
  return nullptr;
}

// The fields of the first component of `type` on the node named `node`; fails the test when there is none.
inline SceneJson& ComponentFields(SceneJson& scene, const std::string& node, const std::string& type) {
  static SceneJson none;
  SceneJson* found = FindNodeJson(scene, node);
  if (found) {
    for (SceneJson& component : (*found)["components"]) {
      if (component["type"] == type) return component["fields"];
    }
  }
  ADD_FAILURE() << "the fixture has no " << type << " on a node named " << node;
  none = SceneJson::object();
  return none;
}

// The flow fixture (flow_scene.json) holds levels whose steps no station of it plays: its tests stand in for
// the stations and end each step themselves. While one lives, the load check that each step has its
// station's component is off (each station's `component` is cleared), and on again after.
inline constexpr const char* kFlowFixture = "flow_scene.json";
class StationChecksOff {
 public:
  StationChecksOff() : kept_(Stations::All()) {
    for (Station station : kept_) {
      station.component = {};
      Stations::Register(std::move(station));
    }
  }
  ~StationChecksOff() {
    for (const Station& station : kept_) Stations::Register(station);
  }
  StationChecksOff(const StationChecksOff&) = delete;
  StationChecksOff& operator=(const StationChecksOff&) = delete;

 private:
  std::vector<Station> kept_;
};

// The saved values, key by key.
using Saved = std::map<std::string, int, std::less<>>;

// A file of saved values of the test's own, for restarts and for what a kill leaves on disk.
class SavedFile {
 public:
  std::filesystem::path File() const { return dir_.Path() / engine::KeyValueStore::kFileName; }
  // What a game started now would read.
  Saved OnDisk() const { return engine::KeyValueStore(File()).All(); }
  void Write(const std::string& text) const { engine::testing::WriteText(File(), text); }

 private:
  engine::testing::ScratchDir dir_;
};

// A world playing one fixture scene as the game scene, with an in-memory store for the saved values.
// The world of the GameWorld made last and still alive: the world a test's helpers ask for the game's
// services (GameManager::Of(CurrentWorld())) where they are not handed one. Tests make one at a time.
inline engine::World*& CurrentWorldSlot() {
  static engine::World* current = nullptr;
  return current;
}
inline engine::World& CurrentWorld() {
  EXPECT_NE(CurrentWorldSlot(), nullptr) << "no GameWorld is alive: make one first";
  return *CurrentWorldSlot();
}

// Makes `world` the current one for as long as it lives (and gives the place back to the one before).
class CurrentWorldMark {
 public:
  explicit CurrentWorldMark(engine::World& world) : before_(CurrentWorldSlot()) {
    CurrentWorldSlot() = &world;
  }
  ~CurrentWorldMark() { CurrentWorldSlot() = before_; }
  CurrentWorldMark(const CurrentWorldMark&) = delete;
  CurrentWorldMark& operator=(const CurrentWorldMark&) = delete;

 private:
  engine::World* before_;
};

class GameWorld {
 public:
  // Loads `scene` (after `edit`, when given) as build index 0 and runs its creation hooks; no frame has run
  // yet.
  // With `prefs`, the world keeps its saved values there (a store on a file, for a restart or a broken save)
  // instead of in memory.
  explicit GameWorld(const std::string& fixture, const std::function<void(SceneJson&)>& edit = {},
                     std::optional<int> storedLevel = std::nullopt, engine::KeyValueStore* prefs = nullptr) {
    RegisterTypes();
    if (fixture == kFlowFixture) checksOff_.emplace();
    if (prefs) world.SetPrefs(prefs);
    SceneJson scene = ReadFixture(fixture);
    if (edit) edit(scene);
    static std::atomic<int> counter{0};
    file_ = std::filesystem::temp_directory_path() /
            ("snipstitch_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".json");
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << scene.dump(2);
    if (storedLevel) world.Prefs().SetInt("LevelNum", *storedLevel);
    world.SetSceneList({{"game", file_}});
    loaded = world.LoadSceneNow(0);
    EXPECT_TRUE(loaded) << world.LoadError();
  }
  // The game as the program ships it: the scene list of content/scenes/scenes.json, whose build index 0 is
  // the game scene, loaded; no frame has run yet. The program registers types of its own for the other scenes
  // of the list (`registerMore`).
  struct Shipped {
    void (*registerMore)() = nullptr;
  };
  explicit GameWorld(Shipped shipped) {
    RegisterTypes();
    if (shipped.registerMore) shipped.registerMore();
    engine::SceneListResult list =
        engine::LoadSceneList(std::filesystem::path(SNIP_CONTENT_DIR) / "scenes" / "scenes.json");
    EXPECT_TRUE(list.ok()) << list.error;
    world.SetSceneList(list.scenes);
    loaded = world.LoadSceneNow(0);
    EXPECT_TRUE(loaded) << world.LoadError();
  }
  ~GameWorld() {
    if (file_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  void Frame() { world.Frame(kDt); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kDt);
  }

  engine::Node& Node(const std::string& path) { return engine::testing::NodeAt(world, path); }
  GameManager& Game() {
    GameManager* game = GameManager::Of(world);
    EXPECT_NE(game, nullptr) << "the scene has no GameManager";
    return *game;
  }
  template <class T>
  T& Get(const std::string& path) {
    return engine::testing::ComponentAt<T>(world, path);
  }

  // The screen centre of a UI node.
  glm::vec2 CentreOf(engine::Node& node) {
    auto* rect = node.GetComponent<engine::UiRect>();
    std::optional<glm::vec2> centre = rect ? rect->ScreenCenter() : std::nullopt;
    EXPECT_TRUE(centre.has_value()) << "not on screen: " << world.PathOf(&node);
    return centre.value_or(glm::vec2(-1.0f));
  }
  // A press and a release on the node in one frame: a click, if a button is there, in this frame.
  void Tap(engine::Node& node) {
    glm::vec2 at = CentreOf(node);
    world.Input().QueuePointerDown(at);
    world.Input().QueuePointerUp();
    Frame();
  }
  void Tap(const std::string& path) { Tap(Node(path)); }
  // Holding the pointer down somewhere no button is (the middle of the screen) for `frames` frames.
  void Hold(int frames, glm::vec2 at = glm::vec2(540.0f, 1100.0f)) {
    world.Input().QueuePointerDown(at);
    Frames(frames);
  }
  void Release() { world.Input().QueuePointerUp(); }

 private:
  // Made before the world and gone after it (flow fixture only).
  std::optional<StationChecksOff> checksOff_;

 public:
  engine::World world;
  bool loaded = false;

 private:
  CurrentWorldMark current_{world};

 private:
  std::filesystem::path file_;
};

}  // namespace game::testing
