// The game scene's SHOP button: the action "Enter" loads the scene named `shopScene` from the scene list.
// A scene list without it logs an error and the game goes on where it was.
//
// The shop is a scene of its own, so going there ends the level in progress. With its `button` set, SHOP is
// offered only where that loses nothing: from the level's start until the player's first action (a press
// anywhere but on SHOP itself and the `notActions`, the mute button say), and again on the success panel,
// where the level is done, paid and stored. In between it is hidden.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace game {

class ShopDoor final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ShopDoor";

  void Reflect(engine::Visitor& v) override;

  std::string shopScene = "shop";
  // The SHOP button (optional): shown only while going to the shop loses nothing.
  engine::Ref<engine::UiRect> button;
  // Buttons whose presses change nothing of the level (the mute button).
  std::vector<engine::Ref<engine::UiRect>> notActions;

  void Enter();
  // Whether the player has acted in this level (SHOP is hidden until the success panel).
  bool Acted() const { return acted; }

 private:
  void OnTick(float dt) override;
  bool Over(const engine::UiRect* rect, glm::vec2 point) const;

  bool acted = false;
};

}  // namespace game
