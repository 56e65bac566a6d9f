// Live reload (--watch) on the game as it ships, played headless: a scene file changed on disk mid-run is
// reloaded at the end of that frame, on the stored level and with the camera that was showing; a broken edit
// keeps the running scene and reports once; a fixed edit reloads.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "game/art/garment_recipe.h"
#include "game/flow/game_manager.h"
#include "tests/support/log_expect.h"
#include "tests/support/program_run.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
// The colour of the dress on the model, in the "Dress" mesh's Garment recipe.
const std::string kDressColour = "\"$type\": \"Garment\",\n          \"color\": \"#ffc9de\"";
std::string DressColoured(const std::string& value) {
  return "\"$type\": \"Garment\",\n          \"color\": " + value;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The shipped game scene copied into a scratch folder, played with --watch on the stored level 4 (a cut and a peel).
class WatchedGame {
 public:
  WatchedGame() {
    original = ReadText(fs::path(SNIP_CONTENT_DIR) / "scenes" / "game.json");
    file = scratch.Write("game.json", original);
    WriteText(scratch.Path() / "data" / "prefs.json", R"({"LevelNum": 4})");
    RunOptions options;
    options.sceneFile = file.string();
    options.dataDir = (scratch.Path() / "data").string();
    options.seed = 7;
    options.watch = true;
    std::ostringstream err;
    session = GameSession::Open(options, err);
    EXPECT_NE(session, nullptr) << err.str();
  }

  // Saves the scene as an editor would: written whole, then closed.
  void Save(const std::string& text) {
    WriteText(file, text);
    // Without inotify the watch looks at the file a few times a second; give it that long.
    if (!session->Watch()->UsesInotify()) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void Frames(int count) {
    std::ostringstream out, err;
    for (int i = 0; i < count; ++i) ASSERT_TRUE(session->Step(kDt, out, err)) << err.str();
  }
  engine::World& World() { return session->World(); }
  engine::Color DressColour() {
    auto mesh = std::dynamic_pointer_cast<engine::Mesh>(World().FindAsset("Dress"));
    EXPECT_TRUE(mesh);
    auto* recipe = mesh ? dynamic_cast<const game::GarmentRecipe*>(mesh->recipe.get()) : nullptr;
    EXPECT_NE(recipe, nullptr);
    return recipe ? recipe->color : engine::Color{};
  }

  ScratchDir scratch;
  std::string original;
  fs::path file;
  std::unique_ptr<GameSession> session;
};

TEST(SceneWatch, AChangedSceneIsReloadedAtTheEndOfThatFrameOnTheStoredLevel) {
  WatchedGame game;
  ASSERT_TRUE(game.session);
  game.Frames(10);
  ASSERT_EQ(game::GameManager::Of(game.World())->CurLvlInd(), 4);
  const engine::Node* before = game.World().Find("Cameras");
  game.Save(Replaced(game.original, kDressColour, DressColoured(R"("#ff0000")")));
  game.Frames(1);
  EXPECT_EQ(game.session->Watch()->Reloads(), 1);
  EXPECT_NE(game.World().Find("Cameras"), before) << "a new scene replaced the old one";
  EXPECT_EQ(game.DressColour().g, 0.0f);
  EXPECT_EQ(game.session->Watch()->Toast(), "reloaded game.json");
  EXPECT_EQ(game.session->Watch()->Errors(), "");
  EXPECT_NE(engine::testing::LoggedText().find("reloaded game.json"), std::string::npos);
  game.Frames(3);
  EXPECT_EQ(game::GameManager::Of(game.World())->CurLvlInd(), 4) << "the stored level is kept";
  // The toast goes after a couple of seconds.
  game.Frames(static_cast<int>(SceneWatch::kToastSeconds / kDt) + 1);
  EXPECT_EQ(game.session->Watch()->Toast(), "");
}

TEST(SceneWatch, ABrokenEditKeepsTheRunningSceneAndReportsOnceAndAFixedEditReloads) {
  WatchedGame game;
  ASSERT_TRUE(game.session);
  game.Frames(5);
  const engine::Node* running = game.World().Find("Cameras");
  engine::testing::ExpectLog(engine::LogLevel::Error, "game.json:");
  std::string broken = Replaced(game.original, kDressColour, DressColoured(R"("pink")"));
  game.Save(broken);
  game.Frames(3);
  EXPECT_EQ(game.session->Watch()->Reloads(), 0);
  EXPECT_EQ(game.World().Find("Cameras"), running) << "the running scene plays on";
  const std::string& errors = game.session->Watch()->Errors();
  const size_t at = broken.find(R"("pink")");
  const std::string line =
      std::to_string(std::count(broken.begin(), broken.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
  EXPECT_EQ(errors.rfind("game.json:" + line + ": /assets/", 0), 0u) << errors;
  EXPECT_NE(errors.find("/fields/recipe/color: expected a colour"), std::string::npos) << errors;
  // Saved again, still broken: nothing new to say.
  game.Save(broken);
  game.Frames(3);
  std::string logged = engine::testing::LoggedText();
  size_t first = logged.find("not reloaded");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(logged.find("not reloaded", first + 1), std::string::npos) << logged;
  EXPECT_FALSE(game.session->Watch()->Errors().empty());

  game.Save(Replaced(game.original, kDressColour, DressColoured(R"("#00ff00")")));
  game.Frames(1);
  EXPECT_EQ(game.session->Watch()->Reloads(), 1);
  EXPECT_EQ(game.session->Watch()->Errors(), "");
  EXPECT_EQ(game.DressColour().r, 0.0f);
}

TEST(SceneWatch, TheCameraThatWasShowingIsShownAfterTheReload) {
  WatchedGame game;
  ASSERT_TRUE(game.session);
  game.Frames(5);
  game::GameManager::Of(game.World())->ToggleCam(game.World().Find("Cameras/CutCam"));
  game.Frames(1);
  ASSERT_EQ(game.World().PathOf(engine::Camera::Main(game.World())->GetNode()), "Cameras/CutCam");
  game.Save(Replaced(game.original, kDressColour, DressColoured(R"("#ff0000")")));
  game.Frames(2);
  ASSERT_EQ(game.session->Watch()->Reloads(), 1);
  engine::Camera* shown = engine::Camera::Main(game.World());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(game.World().PathOf(shown->GetNode()), "Cameras/CutCam");
  EXPECT_EQ(game::GameManager::Of(game.World())->curCam.Get(), shown->GetNode());
  EXPECT_FALSE(game.World().Find("Cameras/StartCam")->ActiveSelf());
}

// The scene list is watched as well when the game plays from it: an edit that breaks it shows and is said
// once, and mending it clears the errors; the running scene plays on throughout.
TEST(SceneWatch, ABrokenSceneListIsReportedOnceAndClearedWhenMended) {
  ScratchDir scratch;
  const fs::path scenes = scratch.Path() / "content" / "scenes";
  fs::create_directories(scenes);
  for (const char* name : {"game.json", "shop.json", "demo.json", "scenes.json"}) {
    fs::copy_file(fs::path(SNIP_CONTENT_DIR) / "scenes" / name, scenes / name);
  }
  const std::string list = ReadText(scenes / "scenes.json");
  RunOptions options;
  options.contentDir = (scratch.Path() / "content").string();
  options.scene = "game";
  options.dataDir = (scratch.Path() / "data").string();
  options.seed = 7;
  options.watch = true;
  std::ostringstream out, err;
  std::unique_ptr<GameSession> session = GameSession::Open(options, err);
  ASSERT_NE(session, nullptr) << err.str();
  auto save = [&](const std::string& text) {
    WriteText(scenes / "scenes.json", text);
    if (!session->Watch()->UsesInotify()) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(session->Step(kDt, out, err)) << err.str();
  };
  frames(2);
  const engine::Node* running = session->World().Find("Cameras");

  engine::testing::ExpectLog(engine::LogLevel::Error, "scenes.json: /scenes/1: expected a scene name");
  save(R"({"scenes": ["game", 3]})");
  frames(3);
  save(R"({"scenes": ["game", 3]})");
  frames(3);
  EXPECT_NE(session->Watch()->Errors().find("scenes.json: /scenes/1: expected a scene name"),
            std::string::npos)
      << session->Watch()->Errors();
  const std::string logged = engine::testing::LoggedText();
  EXPECT_EQ(logged.find("not reloaded"), logged.rfind("not reloaded")) << "said once: " << logged;
  EXPECT_EQ(session->World().Find("Cameras"), running) << "the running scene plays on";

  save(list);
  frames(1);
  EXPECT_EQ(session->Watch()->Errors(), "");
}

}  // namespace
}  // namespace app::testing
