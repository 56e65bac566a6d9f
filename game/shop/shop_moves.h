// The autoplay bot in the shop, as a person would play it from the screen: it picks the nearest item it can
// afford that is still for sale, puts a thumb on the touch stick and drags towards where the item's coin is
// seen from where the character is seen, easing off as she comes near, and lets go once she stands on the
// coin, until the item is bought; then the next. Nothing affordable left: it rests.
#pragma once

#include <vector>

#include "game/autoplay/bot_action.h"

namespace game {

std::vector<NamedMove> ShopMoves();

}  // namespace game
