/*
 * Searches the world's scene list by exact name and loads the first match by its index, so a
 * duplicate name later on is ignored.
 */
#include "game/shop/shop_door.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace game {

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

}  // namespace game
