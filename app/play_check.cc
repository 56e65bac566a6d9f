/*
 * Finds out by playing whether scene files can be finished. Files first pass the static check;
 * then each one is loaded once to see whether it holds levels, a shop or neither, and the autoplay
 * bot plays what was found at a fixed time step. Each level and the shop gets a world of its own,
 * so no run depends on what an earlier one left in its world. The helpers report through strings,
 * where empty means success. The engine log is shared by the runs: its echo is off while they
 * play, and its newest error is added to a failure's text.
 */
#include "app/play_check.h"

#include <ostream>
#include <sstream>

#include "app/autoplay_bot.h"
#include "app/register_all_types.h"
#include "app/scene_check.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "game/flow/game_manager.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"

namespace app {
namespace {

// As a float this is a hair over 1/60, so the casts to whole frames below round down to 10799 for
// 180 s and 7199 for 120 s.
constexpr float kDt = 1.0f / 60.0f;

// The last error the run logged, or "" (what a stuck station said of itself).
std::string LastError() {
  const std::vector<engine::LogLine>& lines = engine::Log::Lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->level == engine::LogLevel::Error) return it->text;
  }
  return "";
}

// A world with `file` as its only scene, build index 0, saved values in memory.
bool Load(engine::World& world, const std::string& file, int level, std::string& problem) {
  // Stored before the load, so the scene finds it when it comes up. A negative level leaves the
  // key unset, as the shop's run does.
  if (level >= 0) world.Prefs().SetInt(game::GameManager::kLevelKey, level);
  world.SetSceneList({{"game", file}});
  if (world.LoadSceneNow(0)) return true;
  problem = world.LoadError();
  return false;
}

// Plays level `level` to its end; "" when it ended, else what did not finish.
std::string PlayLevel(const std::string& file, int level) {
  engine::World world;
  std::string problem;
  if (!Load(world, file, level, problem)) return problem;
  AutoplayBot bot;
  world.SetInputSource(&bot);
  // The handle turns empty when this manager is destroyed, which happens when the next scene
  // replaces it. That is the loop's sign that the level is over.
  const engine::Ref<game::GameManager> manager = game::GameManager::Handle(world);
  const int frames = static_cast<int>(kLevelSeconds / kDt);
  for (int frame = 0; frame < frames && manager; ++frame) world.Frame(kDt);
  if (!manager && world.LoadError().empty()) return "";
  // A failed load is reported whether or not the manager is still there. Past this line the
  // manager must exist, so it can be dereferenced below.
  if (!world.LoadError().empty()) return "level " + std::to_string(level) + ": " + world.LoadError();
  const game::GameManager& game = *manager;
  std::ostringstream what;
  what << "level " << level << ", step " << game.CurDIYInd();
  // The step index equals the number of steps once all are done: in a level of 4 steps, index 4 is
  // the completion and has no kind to name.
  if (game.CurLevel() && game.CurDIYInd() < static_cast<int32_t>(game.CurLevel()->dIYDatas.size())) {
    what << " (" << engine::EnumName(game.curThriftType) << ")";
  } else {
    what << " (the completion)";
  }
  what << ": did not finish in " << kLevelSeconds << " s of play; the game waits in "
       << engine::EnumName(game.gameState) << ", the bot's last move was \"" << bot.LastMove() << "\"";
  if (std::string error = LastError(); !error.empty()) what << "; the last error: " << error;
  return what.str();
}

// The bot in the shop until nothing it can afford is left; "" when it got there.
std::string PlayShop(const std::string& file) {
  engine::World world;
  std::string problem;
  if (!Load(world, file, -1, problem)) return problem;
  AutoplayBot bot;
  world.SetInputSource(&bot);
  auto done = [&world] {
    const game::ShopManager* shop = game::ShopManager::Of(world);
    if (!shop) return false;
    for (const auto& item : shop->Items()) {
      // Only an unbought item within reach keeps the bot going: with 100 coins left, one at 100
      // does and one at 120 does not. A missing shop is never done, so it runs into the time
      // limit.
      if (item && !item->Purchased() && item->tokenVal <= shop->totalTokens) return false;
    }
    return true;
  };
  const int frames = static_cast<int>(kShopSeconds / kDt);
  // An empty item list counts as done, so one frame is played before the question is first asked.
  world.Frame(kDt);
  for (int frame = 0; frame < frames && !done(); ++frame) world.Frame(kDt);
  if (done()) return "";
  std::ostringstream what;
  what << "the shop: the bot did not buy all it can afford in " << kShopSeconds
       << " s of play; its last move was \"" << bot.LastMove() << "\"";
  if (const game::ShopManager* shop = game::ShopManager::Of(world)) {
    what << ", with " << shop->totalTokens << " coins and " << shop->PurchasedItems().size() << " of "
         << shop->Items().size() << " items bought; not reached:";
    for (const auto& item : shop->Items()) {
      // The same test as in done(), so the list names exactly the items that kept the run from
      // ending.
      if (item && !item->Purchased() && item->tokenVal <= shop->totalTokens)
        what << " \"" << world.PathOf(item->GetNode()) << "\" (" << item->tokenVal << " coins)";
    }
  }
  if (std::string error = LastError(); !error.empty()) what << "; the last error: " << error;
  return what.str();
}

// What the file holds to play: the number of levels of its game manager, or -1 for a shop, or 0.
int LevelsOf(const std::string& file, bool& shop) {
  engine::SceneLoadResult result = engine::LoadSceneFile(file);
  shop = false;
  // A file that does not load as a scene, such as the scene list, has nothing to play. A shop is
  // told through the flag alone, so the returned count is never negative.
  if (!result.ok()) return 0;
  engine::World world;
  world.Adopt(std::move(*result.scene), 0, "probe");
  shop = game::ShopManager::Of(world) != nullptr;
  return game::GameManager::Of(world) ? static_cast<int>(game::GameManager::Of(world)->levels.size()) : 0;
}

}  // namespace

int PlayCheckSceneFiles(const std::vector<std::string>& files, std::ostream& out) {
  int status = CheckSceneFiles(files, out);
  // One file with a problem ends the whole run here, before any file is played.
  if (status != 0) return status;
  RegisterAllTypes();
  // This has to follow CheckSceneFiles, which switches the echo back on after each scene it lays
  // out.
  engine::Log::SetEcho(false);  // what the game says as it plays is not the checker's to print
  for (const std::string& file : files) {
    bool shop = false;
    const int levels = LevelsOf(file, shop);
    std::vector<std::string> problems;
    // Stops at the first level that fails, so a file reports one level at most; its shop, if it
    // has one, is still played.
    for (int level = 0; level < levels && problems.empty(); ++level) {
      if (std::string problem = PlayLevel(file, level); !problem.empty()) problems.push_back(problem);
    }
    if (shop) {
      if (std::string problem = PlayShop(file); !problem.empty()) problems.push_back(problem);
    }
    for (const std::string& problem : problems) out << file << ": " << problem << "\n";
    if (!problems.empty()) status = 2;
    // A file with neither levels nor a shop prints nothing here, as it was only checked.
    if (problems.empty() && (levels > 0 || shop)) {
      out << file << ": " << (shop ? std::string("the shop") : std::to_string(levels) + " levels")
          << " played to the end\n";
    }
  }
  engine::Log::SetEcho(true);
  return status;
}

}  // namespace app
