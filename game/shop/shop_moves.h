// The autoplay bot in the shop, as a person would play it from the screen: it picks the nearest item it can
// afford that is still for sale, puts a thumb on the touch stick and drags towards where the item's coin is
// seen from where the character is seen, easing off as she comes near, and lets go once she stands on the
// coin, until the item is bought; then the next. A coin she walks at for 3 s without coming nearer (something
// in her way) is given up for the next affordable one, until the next purchase gives it another try. Nothing
// affordable she can reach left: it rests, or, on a shop trip, taps BACK to play on.
//
// The trip itself (GoShopping): with shop trips, on the success panel of every third level the bot has seen,
// it taps SHOP where the game scene shows it, instead of the panel's button.
#pragma once

#include <vector>

#include "game/flow/bot_action.h"

namespace game {

// The walk to a coin; on shop trips, BACK once nothing is left to buy.
std::vector<NamedMove> ShopMoves(ShopTrips trips);
AutoplayMove GoShopping();

}  // namespace game
