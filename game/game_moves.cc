#include "game/game_moves.h"

#include <memory>
#include <utility>

#include "engine/core/world.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/game_manager.h"
#include "game/flow/station.h"
#include "game/shop/shop_moves.h"

namespace game {
namespace {

// The strip's picks draw from a generator of their own, seeded this far past the run's seed (as the quilt's
// wrong drops are): seed 1, which the README's pictures and the measurements are made with, picks what they
// show.
constexpr uint64_t kChoiceSeedOffset = 6;

// The tool the playing kind's station says a finger holds on, or null.
const engine::Node* ToolOf(const engine::World& world, ThriftTypes kind) {
  const Station* station = Stations::Find(kind);
  return station && station->heldTool ? station->heldTool(world) : nullptr;
}

}  // namespace

std::vector<NamedMove> GameMoves(uint64_t seed, ShopTrips trips) {
  auto memory = std::make_shared<ChoiceMemory>();
  const bool shopping = trips != ShopTrips::Never;
  std::vector<NamedMove> moves;
  if (shopping) moves.push_back({"go shopping", GoShopping()});
  moves.push_back({"success", TapSuccessButton()});
  moves.push_back({"choice", PickAChoice(memory, seed + kChoiceSeedOffset, shopping)});
  moves.push_back({"next step", TapNextStep(memory)});
  for (const Station& station : Stations::All()) {
    if (!station.autoplayMoves) continue;
    for (NamedMove& move : station.autoplayMoves(seed)) moves.push_back(std::move(move));
  }
  // The shop hub is a scene of its own; its moves find nothing to do elsewhere.
  for (NamedMove& move : ShopMoves(trips)) moves.push_back(std::move(move));
  return moves;
}

std::optional<glm::vec2> HoldPoint(const engine::World& world) {
  const GameManager* manager = GameManager::Of(world);
  if (!manager || manager->gameState != GameState::Playing) return std::nullopt;
  glm::vec2 middle = glm::vec2(world.ScreenSize()) * 0.5f;
  return BotView::HoldPointOn(world, ToolOf(world, manager->curThriftType), middle);
}

}  // namespace game
