// Every move the autoplay bot plays the whole game with, in the order it tries them: with shop trips, first
// of all the trip to the shop from the success panel (game/shop/shop_moves.h); then the shared step UI's
// (game/autoplay/autoplay_moves.h); then every registered station's, in the order the stations registered
// (game/flow/station.h), which draw from the run's `seed`; the shop hub's walk comes last. It stands on the
// game's top floor because it gathers the shop's moves with the others. The program reaches the bot's view of
// the stations through here (HoldPoint), never by naming a station.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/flow/bot_action.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

std::vector<NamedMove> GameMoves(uint64_t seed, ShopTrips trips = ShopTrips::Never);

// Where a finger holds to play the step now being played: on the step's tool as the main camera shows it (the
// knife while cutting or peeling), or else the middle of the screen, off any button; nullopt while no step
// is being played, or when both would press a button. The browser page reports it to its test.
std::optional<glm::vec2> HoldPoint(const engine::World& world);

}  // namespace game
