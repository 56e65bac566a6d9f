/*
 * Writes the success panel's labels once, at start, from the current level's steps. OnStart finds
 * the level's place in the game's list, which decides between the finale and a praise chosen by
 * Pick, and Say writes the words. Pick reads only its arguments, so the same praises, kinds and
 * index give the same result.
 */
#include "game/ui/success_praise.h"

#include <algorithm>

#include "engine/core/load_check.h"
#include "game/flow/game_manager.h"

namespace game {
namespace {

// The quilt's two kinds of step make the same thing.
ThriftTypes MadeOf(ThriftTypes kind) {
  return kind == ThriftTypes::QuiltingAlign ? ThriftTypes::Quilting : kind;
}

// Both sides go through MadeOf, so a praise naming Quilting also fits a level that has only
// QuiltingAlign.
bool Fits(const Praise& praise, const std::vector<ThriftTypes>& kinds) {
  return std::all_of(praise.made.begin(), praise.made.end(), [&](ThriftTypes wanted) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](ThriftTypes kind) { return MadeOf(kind) == MadeOf(wanted); });
  });
}

}  // namespace

void SuccessPraise::Reflect(engine::Visitor& v) {
  v("title", title);
  v("subtitle", subtitle);
  v("praises", praises);
  v("finale", finale);
  v("nextCaption", nextCaption);
  v("finaleNextCaption", finaleNextCaption);
}

void SuccessPraise::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(title.Get() != nullptr, "title", "the panel's title Label");
  check.Recommend(!praises.empty(), "praises",
                  "at least one praise (without one the panel keeps its own words)");
}

const Praise* SuccessPraise::Pick(const std::vector<Praise>& praises, const std::vector<ThriftTypes>& kinds,
                                  int32_t levelIndex) {
  size_t most = 0;
  bool any = false;
  for (const Praise& praise : praises) {
    if (!Fits(praise, kinds)) continue;
    most = any ? std::max(most, praise.made.size()) : praise.made.size();
    any = true;
  }
  if (!any) return nullptr;
  std::vector<const Praise*> best;
  for (const Praise& praise : praises) {
    if (Fits(praise, kinds) && praise.made.size() == most) best.push_back(&praise);
  }
  // The praise that set `most` passes the second loop too, so `best` is not empty and the modulo
  // is defined. With three tied praises, index 4 gives 4 % 3 = 1, the second in list order.
  const auto turn = static_cast<size_t>(std::max(levelIndex, 0)) % best.size();
  return best[turn];
}

void SuccessPraise::OnStart() {
  const GameManager* game = GameManager::Of(GetWorld());
  const LevelDIYHandler* level = game ? game->CurLevel() : nullptr;
  if (!level) return;
  // The stored index has moved on by now: the level's place is where it stands in the list.
  const auto at =
      std::find_if(game->levels.begin(), game->levels.end(),
                   [&](const engine::Ref<LevelDIYHandler>& entry) { return entry.Get() == level; });
  const auto index = static_cast<int32_t>(at - game->levels.begin());
  // A level not found in the list has an index equal to the list's size, so it never counts as the
  // last. An empty finale title leaves the last level with an ordinary praise.
  if (index + 1 == static_cast<int32_t>(game->levels.size()) && !finale.title.empty()) {
    Say(finale);
    if (nextCaption && !finaleNextCaption.empty()) nextCaption->text = finaleNextCaption;
    return;
  }
  std::vector<ThriftTypes> kinds;
  for (const auto& step : level->dIYDatas) {
    if (step) kinds.push_back(step->thriftTypes);
  }
  // When no praise fits, both labels keep the text they already have.
  if (const Praise* praise = Pick(praises, kinds, index)) Say(*praise);
}

void SuccessPraise::Say(const Praise& praise) {
  if (title) title->text = praise.title;
  if (subtitle) subtitle->text = praise.subtitle;
}

}  // namespace game
