// The shared step UI's moves the autoplay bot plays the game with, each a look at the screen that says what a player would do:
//
//   success     the success panel has faded in: tap its button (the next level);
//   choice      the choice strip offers buttons and none has been picked yet: tap one that is not the
//               highlighted one, as a player trying another dress would;
//   next step   the next-step button is there and the pick has been applied (its button has turned yellow,
//               and the bot has watched long enough for the dress selector to turn): tap it;
//   (shopping)  with shop trips, on the success panel of every third level: tap SHOP (shop_moves.h);
//   hold        the game state is Playing in a cutting or peeling step: hold the finger on the station's tool
//               (or the middle of the screen) until it is not.
//
// The station moves are the stations' own (the jewellery station's "hang jewel" drags each jewel's free end to
// the current hook, jewellery_station.h): each station registers its moves with it (game/flow/station.h), and
// GameMoves (game/game_moves.h) puts them after the shared ones, in the order the stations registered.
// HoldWhilePlaying serves any station whose rule is "hold to play". The shop hub's walk comes last
// (game/shop/shop_moves.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "game/flow/bot_action.h"
#include "game/flow/game_types.h"

namespace game {

// What the choice and next-step moves share: the button the bot picked in the strip now shown.
struct ChoiceMemory {
  engine::Ref<engine::Node> picked;
};

AutoplayMove TapSuccessButton();
// With `preferOwned`, a dress the player owns (its button carries the wardrobe's owned mark) goes first, as a
// player who has just bought it would.
AutoplayMove PickAChoice(const std::shared_ptr<ChoiceMemory>& memory, uint64_t seed,
                         bool preferOwned = false);
AutoplayMove TapNextStep(const std::shared_ptr<ChoiceMemory>& memory);
// Holds while the game state is Playing and the step kind is `kind`, the finger on `tool()` when the screen
// shows it.
AutoplayMove HoldWhilePlaying(ThriftTypes kind,
                              std::function<const engine::Node*(const engine::World&)> tool);

}  // namespace game
