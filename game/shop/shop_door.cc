/*
 * Finds the shop's scene by name and loads it by index, and decides each tick whether the button
 * shows. `acted` is a latch: once a press sets it, this code shows the button only while the
 * success panel is active.
 */
#include "game/shop/shop_door.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/panel_group.h"
#include "game/ui/ui_manager.h"

namespace game {

void ShopDoor::Reflect(engine::Visitor& v) {
  v("shopScene", shopScene);
  v("button", button);
  v("notActions", notActions);
  if (v.Dumping()) v("acted", acted);
}

void ShopDoor::Enter() {
  engine::World& world = GetWorld();
  const auto& scenes = world.SceneList();
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].name == shopScene) {
      world.LoadScene(static_cast<int>(i));
      return;
    }
  }
  engine::Log::Error("ShopDoor: the scene list has no scene named \"" + shopScene + "\"");
}

bool ShopDoor::Over(const engine::UiRect* rect, glm::vec2 point) const {
  // A hidden button catches no press, so a press where it would be counts as an action.
  return rect && rect->GetNode()->ActiveInHierarchy() && rect->ContainsScreenPoint(point);
}

void ShopDoor::OnTick(float /*dt*/) {
  if (!button) return;
  const engine::Pointer& pointer = GetWorld().Input().Pointer();
  if (!acted && pointer.Pressed()) {
    const glm::vec2 at = pointer.Position();
    bool action = !Over(button.Get(), at);
    // An empty reference is over nothing, so it excuses no press.
    for (const engine::Ref<engine::UiRect>& free : notActions) action = action && !Over(free.Get(), at);
    acted = action;
  }
  // The success panel: the level is done and stored, and the next load plays the next one.
  const UIManager* ui = UIManager::Of(GetWorld());
  // Without a UI manager or success group this stays false.
  const bool done = ui && ui->successGroup && ui->successGroup->GetNode()->ActiveInHierarchy();
  button->GetNode()->SetActive(!acted || done);
}

}  // namespace game
