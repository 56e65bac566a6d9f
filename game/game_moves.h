// Every move the autoplay bot plays the whole game with, in the order it tries them: with shop trips, first
// of all the trip to the shop from the success panel (game/shop/shop_moves.h); then the shared step UI's
// (game/autoplay/autoplay_moves.h); then every registered station's, in the order the stations registered
// (game/flow/station.h), which draw from the run's `seed`; the shop hub's walk comes last. It stands on the
// game's top floor because it gathers the shop's moves with the others.
#pragma once

#include <cstdint>
#include <vector>

#include "game/flow/bot_action.h"

namespace game {

std::vector<NamedMove> GameMoves(uint64_t seed, ShopTrips trips = ShopTrips::Never);

}  // namespace game
