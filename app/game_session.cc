#include "app/game_session.h"

#include <algorithm>
#include <fstream>
#include <ostream>

#include "app/register_all_types.h"
#include "engine/core/random.h"
#include "engine/core/scene_dump.h"
#include "engine/core/scene_loader.h"
#include "engine/render/render_backend.h"
#include "game/audio/sound_cues.h"
#include "game/flow/game_manager.h"

namespace app {
namespace {

bool WriteDump(engine::World& world, const std::string& file, std::ostream& out, std::ostream& err) {
  std::string dump = engine::DumpWorld(world);
  // A run that draws (offscreen) also says what the frame cost the renderer; headless dumps stay as they are.
  if (int drawCalls = engine::RenderBackend::Current().LastFrameDrawCalls();
      drawCalls >= 0 && dump.starts_with("{\n")) {
    dump.insert(2, "  \"drawCalls\": " + std::to_string(drawCalls) + ",\n");
  }
  if (file == "-") {
    out << dump << "\n";
    return true;
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << dump << "\n";
  if (!stream) {
    err << file << ": cannot write the dump\n";
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path ContentDirOf(const RunOptions& options) {
  return std::filesystem::path(options.contentDir.empty() ? SNIP_DEFAULT_CONTENT_DIR : options.contentDir);
}

GameSession::GameSession(const RunOptions& options) : options_(options) {}

std::unique_ptr<GameSession> GameSession::Open(const RunOptions& options, std::ostream& err) {
  RegisterAllTypes();
  // The run's seed: the global generator's, and the autoplay bot's for what its moves draw.
  const uint64_t seed = options.seed ? *options.seed : engine::Random::RandomSeed();
  engine::Random::Global().Seed(seed);

  if (options.frames >= 0) {
    for (const DumpRequest& dump : options.dumps) {
      if (dump.frame >= options.frames) {
        err << "--dump " << dump.frame << ":" << dump.file << ": the run has only " << options.frames
            << " frames (0 to " << options.frames - 1 << ")\n";
        return nullptr;
      }
    }
  }

  std::vector<engine::SceneEntry> scenes;
  int buildIndex = 0;
  if (!options.sceneFile.empty()) {
    // A scene from anywhere plays as build index 0, so reloading scene 0 loads it again.
    std::filesystem::path file(options.sceneFile);
    scenes.push_back({file.stem().string(), file});
  } else {
    engine::SceneListResult list = engine::LoadSceneList(ContentDirOf(options) / "scenes" / "scenes.json");
    if (!list.ok()) {
      err << list.error << "\n";
      return nullptr;
    }
    scenes = std::move(list.scenes);
    if (!options.scene.empty()) {
      auto it =
          std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.name == options.scene; });
      if (it == scenes.end()) {
        err << "--scene " << options.scene << ": no scene of that name in the scene list (";
        for (const auto& scene : scenes) err << (&scene == &scenes.front() ? "" : ", ") << scene.name;
        err << ")\n";
        return nullptr;
      }
      buildIndex = static_cast<int>(it - scenes.begin());
    }
  }

  std::unique_ptr<GameSession> session(new GameSession(options));
  if (!options.inputFile.empty()) {
    std::string error;
    session->script_ = engine::InputScript::Load(options.inputFile, error);
    if (!session->script_) {
      err << error << "\n";
      return nullptr;
    }
  }

  std::filesystem::path dataDir = options.dataDir.empty() ? engine::KeyValueStore::DefaultDirectory()
                                                          : std::filesystem::path(options.dataDir);
  session->prefs_ = std::make_unique<engine::KeyValueStore>(dataDir / engine::KeyValueStore::kFileName);

  session->world_ = std::make_unique<engine::World>();
  engine::World& world = *session->world_;
  world.SetPrefs(session->prefs_.get());
  world.SetScreenSize({options.screenWidth, options.screenHeight});
  world.SetSceneList(std::move(scenes));
  if (session->script_) world.SetInputSource(&*session->script_);
  if (options.autoplay) {
    // The program's bot plays the whole loop: levels, coins, the shop every few levels and back.
    session->bot_ = std::make_unique<AutoplayBot>(seed, game::ShopTrips::EveryFewLevels);
    world.SetInputSource(session->bot_.get());
  }
  // --level: the scene loads as if the saved level were K. A K the scene refuses (or a refused scene) puts
  // the saved value back as it was, so a mistyped option costs the player nothing.
  engine::KeyValueStore& prefs = *session->prefs_;
  const std::string_view levelKey = game::GameManager::kLevelKey;
  const bool hadLevel = prefs.HasKey(levelKey);
  const int savedLevel = prefs.GetInt(levelKey);
  auto restoreLevel = [&] {
    if (!options.level || (hadLevel && savedLevel == *options.level)) return;
    if (hadLevel) {
      prefs.SetIntLater(levelKey, savedLevel);
    } else {
      prefs.DeleteKey(levelKey);
    }
  };
  // Read from the start, written with the level's own save (or at the run's end): a run killed before then
  // leaves the saved level as it was.
  if (options.level) prefs.SetIntLater(levelKey, *options.level);
  // A refused scene has been logged (and so printed) by the world; one message is enough.
  if (!world.LoadSceneNow(buildIndex)) {
    restoreLevel();
    return nullptr;
  }
  if (options.level) {
    const game::GameManager* game = game::GameManager::Of(world);
    int count = game ? static_cast<int>(game->levels.size()) : 0;
    if (*options.level >= count) {
      restoreLevel();
      err << "--level " << *options.level << ": ";
      if (count == 0) {
        err << "the scene has no levels\n";
      } else {
        err << "the scene's levels are 0 to " << count - 1 << "\n";
      }
      return nullptr;
    }
  }
  if (options.watch) {
    // The scene list is watched too when the scenes came from it.
    std::filesystem::path list;
    if (options.sceneFile.empty()) list = ContentDirOf(options) / "scenes" / "scenes.json";
    session->watch_ = std::make_unique<SceneWatch>(world, list);
  }
  // The game's sounds are made now, not at the first tap; the world plays them on the null device until the
  // program gives it a real one.
  game::SoundCues::Prepare(world);
  return session;
}

bool GameSession::Step(float dt, std::ostream& out, std::ostream& err) {
  world_->Frame(dt);
  // A designer editing with --watch keeps playing the scene that runs; the refusal has been logged.
  if (!world_->LoadError().empty() && !watch_) return false;
  if (watch_) watch_->AfterFrame();
  for (const DumpRequest& dump : options_.dumps) {
    if (dump.frame == frame_ && !WriteDump(*world_, dump.file, out, err)) return false;
  }
  ++frame_;
  return true;
}

}  // namespace app
