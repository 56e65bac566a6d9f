// The autoplay bot: plays the game as a person would, from what the screen shows, through the same pointer a
// finger drives. It is an input source, so headless runs, offscreen runs and the window all play it alike:
//
//   app::AutoplayBot bot;          // the game's moves (game/game_moves.h)
//   world.SetInputSource(&bot);
//
// Each frame it asks its moves, in order, what a player would do now; the first that has something to do
// decides. A tap presses for one frame and lets go in the next; a hold stays down, following where the move
// points, for as long as the move still wants it, and lets go as soon as it does not. Like a person it reacts
// with a delay: a move's situation must have lasted its `reactionFrames` (at 60 a second: the same time at
// any frame rate) before the bot acts on it, and after letting go it waits as long again before the next press.
//
// The moves themselves are the game's (game/autoplay/): the shared step UI's, then every station's, as the
// station registry lists them. A test may add one with AddMove; the bot's finger rules stay as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/input_source.h"
#include "game/flow/bot_action.h"

namespace app {

using game::AutoplayMove;
using game::BotAction;

class AutoplayBot final : public engine::InputSource {
 public:
  // The seed of a bot made without one: the one the README's pictures, the golden images and the measurements
  // are made with (--seed 1), so a bot in a test plays as those runs do.
  static constexpr uint64_t kDefaultSeed = 1;
  // With the game's own moves, which draw from `seed`: the run's, as --seed gives it (GameSession), so the
  // same seed plays the same game and another seed a different one.
  explicit AutoplayBot(uint64_t seed = kDefaultSeed, game::ShopTrips trips = game::ShopTrips::Never);
  using NamedMove = game::NamedMove;
  // With these moves only (in the order given).
  explicit AutoplayBot(std::vector<NamedMove> moves);

  // A move for a later station; tried after the ones before it.
  void AddMove(std::string name, AutoplayMove move);

  void Feed(engine::World& world, int64_t frame) override;

  // What it has done so far, for tests and the log.
  int TapCount() const { return taps_; }
  int64_t FramesHeld() const { return framesHeld_; }
  bool Holding() const { return holding_; }
  // The name of the move the bot last pressed for ("" before the first).
  const std::string& LastMove() const { return lastMove_; }

 private:
  std::vector<NamedMove> moves_;
  bool tapping_ = false;
  bool holding_ = false;
  std::string holdingFor_;
  std::string noticed_;         // the move whose situation is being watched, and for how long
  float noticedFrames_ = 0.0f;  // in frames at 60 a second, whatever the frame rate
  int taps_ = 0;
  int64_t framesHeld_ = 0;
  std::string lastMove_;
};

}  // namespace app
