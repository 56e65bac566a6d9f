// The autoplay bot: plays the game as a person would, from what the screen shows, through the same pointer a
// finger drives. It is an input source, so headless runs, offscreen runs and the window all play it alike:
//
//   app::AutoplayBot bot;          // the game's moves (autoplay_moves.h)
//   world.SetInputSource(&bot);
//
// Each frame it asks its moves, in order, what a player would do now; the first that has something to do
// decides. A tap presses for one frame and lets go in the next; a hold stays down, following where the move
// points, for as long as the move still wants it, and lets go as soon as it does not. Like a person it reacts
// with a delay: a move's situation must have lasted its `reactionFrames` before the bot acts on it, and after
// letting go it waits as long again before the next press.
//
// Later stations add their moves with AddMove (a drag along a rope, say); the bot's finger rules stay as
// they are.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace app {

// What a move would have the finger do now.
struct BotAction {
  enum class Kind { Tap, Hold };
  Kind kind = Kind::Tap;
  glm::vec2 at{0.0f};  // screen pixels from the lower-left corner
  // How long (frames) the move's situation must have lasted before the bot acts: a person notices, then taps.
  int reactionFrames = 18;
  // Called when the bot presses for this action (a move that remembers what it has done sets it).
  std::function<void()> onPress;
};

// Looks at the world and says what to do, or nothing.
using AutoplayMove = std::function<std::optional<BotAction>(const engine::World&)>;

class AutoplayBot final : public engine::InputSource {
 public:
  // With the game's own moves.
  AutoplayBot();
  // With these moves only (in the order given).
  struct NamedMove {
    std::string name;
    AutoplayMove move;
  };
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
  std::string noticed_;  // the move whose situation is being watched, and for how long
  int noticedFrames_ = 0;
  int taps_ = 0;
  int64_t framesHeld_ = 0;
  std::string lastMove_;
};

}  // namespace app
