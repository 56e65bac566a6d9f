// The game's shared enumerations: the state a station is in, and the kinds of DIY step.
#pragma once

#include "engine/core/reflect.h"

namespace game {

// Held in GameManager.gameState: a station moves its camera and tool in Transition and lets the player act in
// Playing. LevelCompleted is part of the set but never assigned.
enum class GameState { Transition = 0, Playing = 1, LevelCompleted = 2 };

// The kinds of DIY step a level is made of; held in GameManager.curThriftType and in each step's data.
enum class ThriftTypes {
  Cutting = 0,
  Peeling = 1,
  Accessories = 2,
  QuiltingAlign = 3,
  Quilting = 4,
  Tufting = 5
};

}  // namespace game

namespace game {

// Every kind a level may name, in enum order.
inline constexpr ThriftTypes kStepKinds[] = {ThriftTypes::Cutting,     ThriftTypes::Peeling,
                                             ThriftTypes::Accessories, ThriftTypes::QuiltingAlign,
                                             ThriftTypes::Quilting,    ThriftTypes::Tufting};

// False for a value outside the six kinds (a cast from a number no kind has).
constexpr bool IsStepKind(ThriftTypes kind) {
  for (ThriftTypes known : kStepKinds) {
    if (known == kind) return true;
  }
  return false;
}

}  // namespace game

SNIP_ENUM_NAMES(game::GameState, {"Transition", 0}, {"Playing", 1}, {"LevelCompleted", 2});
SNIP_ENUM_NAMES(game::ThriftTypes, {"Cutting", 0}, {"Peeling", 1}, {"Accessories", 2}, {"QuiltingAlign", 3},
                {"Quilting", 4}, {"Tufting", 5});
