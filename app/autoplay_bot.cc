/*
 * Turns the moves' answers into pointer events, at most one per frame. Each Feed first finishes a
 * tap, then continues or ends a hold, and only with the finger up times a new situation towards a
 * press.
 */
#include "app/autoplay_bot.h"

#include "engine/core/world.h"
#include "game/autoplay/bot_view.h"
#include "game/game_moves.h"

namespace app {

AutoplayBot::AutoplayBot(uint64_t seed, game::ShopTrips trips) : AutoplayBot(game::GameMoves(seed, trips)) {}

AutoplayBot::AutoplayBot(std::vector<NamedMove> moves) : moves_(std::move(moves)) {}

void AutoplayBot::AddMove(std::string name, AutoplayMove move) {
  moves_.push_back({std::move(name), std::move(move)});
}

void AutoplayBot::Feed(engine::World& world, int64_t /*frame*/) {
  engine::Input& input = world.Input();
  if (tapping_) {
    input.QueuePointerUp();
    tapping_ = false;
    return;
  }

  std::optional<BotAction> action;
  const std::string* name = nullptr;
  for (const NamedMove& move : moves_) {
    if ((action = move.move(world))) {
      name = &move.name;
      break;
    }
  }

  if (holding_) {
    // An earlier move taking over, or the same move now wanting a tap, also ends the hold; the new
    // action waits out its own delay.
    if (action && action->kind == BotAction::Kind::Hold && *name == holdingFor_) {
      input.QueuePointerMove(action->at);
      ++framesHeld_;
      return;
    }
    input.QueuePointerUp();
    holding_ = false;
    noticed_.clear();
    return;
  }

  if (!action) {
    noticed_.clear();
    return;
  }
  // Only a change of name restarts the count; a target that moves under the same name keeps it.
  if (*name != noticed_) {
    noticed_ = *name;
    noticedFrames_ = 0.0f;
  }
  // Frames at 60 a second add up exactly in floats; a hair of slack for other frame lengths' sums.
  noticedFrames_ += game::BotView::FramesAt60(world);
  // With reactionFrames 12, the twelfth frame in a row presses at 60 a second, the sixth at 30.
  if (noticedFrames_ < static_cast<float>(action->reactionFrames) - 1e-3f) return;

  noticed_.clear();
  lastMove_ = *name;
  input.QueuePointerDown(action->at);
  if (action->onPress) action->onPress();
  if (action->kind == BotAction::Kind::Tap) {
    tapping_ = true;
    ++taps_;
  } else {
    holding_ = true;
    holdingFor_ = *name;
    ++framesHeld_;
  }
}

}  // namespace app
