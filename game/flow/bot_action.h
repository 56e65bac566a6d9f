// What the autoplay bot's moves say, and what a move is. A move looks at the world and says what a player
// would do now, or nothing; the bot (app/autoplay_bot.h) is the finger that does it. The flow's floor holds
// it because the station seam (station.h) carries each station's moves; the moves of the shared step UI live
// in game/autoplay/autoplay_moves.h.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class World;
}  // namespace engine

namespace game {

// What a move would have the finger do now.
struct BotAction {
  enum class Kind { Tap, Hold };
  Kind kind = Kind::Tap;
  glm::vec2 at{0.0f};  // screen pixels from the lower-left corner
  // How long (frames at 60 a second) the move's situation must have lasted before the bot acts: a person
  // notices, then taps.
  int reactionFrames = 18;
  // Called when the bot presses for this action (a move that remembers what it has done sets it).
  std::function<void()> onPress;
};

// Looks at the world and says what to do, or nothing.
using AutoplayMove = std::function<std::optional<BotAction>(const engine::World&)>;

// Whether the bot also goes shopping: from the success panel of every few levels to the shop, where it buys
// what its coins cover and comes back (the program's --autoplay); tests that watch the levels alone play
// without.
enum class ShopTrips { Never, EveryFewLevels };

// A move with the name the bot's log and tests know it by ("hold to cut").
struct NamedMove {
  std::string name;
  AutoplayMove move;
};

}  // namespace game
