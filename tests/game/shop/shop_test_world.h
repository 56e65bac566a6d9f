// The shop fixture (tests/fixtures/game/shop_scene.json) in a world the tests step by hand: three items A
// (60 coins), B (40) and C (150), 100 coins, a walker the tests put on a spot or away from them all.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "tests/game/game_test_world.h"

namespace game::testing {

// A power of two, so the timers add up exactly: the fixture's purchaseDur (0.5 s) is four steps.
inline constexpr float kStep = 1.0f / 8.0f;

class Shop {
 public:
  // With `prefs`, the shop keeps its saved values there (see GameWorld).
  explicit Shop(const std::function<void(SceneJson&)>& edit = {}, engine::KeyValueStore* prefs = nullptr)
      : world_("shop_scene.json", edit, std::nullopt, prefs) {
    world_.world.Frame(kStep);  // first frame: the spots and the markers
    Away();
  }

  void StandOn(const std::string& item) { Walker().SetPosition(Item(item).WorldCheckPos()); }
  void Away() { Walker().SetPosition({0.0f, 0.0f, 0.0f}); }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world_.world.Frame(kStep);
  }

  engine::Node& Walker() { return world_.Node("Walker"); }
  ShopItemController& Item(const std::string& name) {
    return world_.Get<ShopItemController>("Items/" + name);
  }
  ShopManager& Manager() { return world_.Get<ShopManager>("Shop"); }
  float Fill(const std::string& item) { return Item(item).CoinImg()->fillAmount; }
  std::string CoinText() { return world_.Get<engine::Label>("Canvas/Coins").text; }
  engine::Image& Slot(int i) { return world_.Get<engine::Image>("Canvas/Slot" + std::to_string(i)); }
  engine::Node& Node(const std::string& path) { return world_.Node(path); }

 private:
  GameWorld world_;
};

}  // namespace game::testing
