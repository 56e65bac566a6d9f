// Marks the model that poses at the end of a level. The pose itself is the model animator's "PoseIt" trigger,
// fired by the game manager; this component has nothing of its own to do.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game {

class PosingManager final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PosingManager";
};

}  // namespace game
