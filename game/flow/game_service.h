// The game's managers and stations are services of the world whose scene made them: the world has at most one
// of each, set in its creation hook, and another world has its own.
//
//   class GameManager : public engine::Component, public game::GameService<GameManager> {
//     void OnCreate() override { RegisterService(this); ... }
//   };
//   GameManager* game = GameManager::Of(GetWorld());
//   if (!SNIP_NEEDS(game, "a GameManager in the game scene")) return;
//
// The world keeps a checked handle (engine::World::Service), so after a scene reload tears the old object
// down, Of reads null until the new scene's creation hook registers its own.
//
// Where a service is optional (a scene without hints or without a wardrobe plays on without them), a null
// is an ordinary answer. Where the code cannot go on without it, SNIP_NEEDS says so once per place in the
// log, naming what is missing and where it belongs, instead of returning in silence.
#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

namespace service_detail {

// The world's slot for its one T.
template <class T>
struct Slot final : engine::WorldService {
  engine::Ref<T> held;
};

// Logs, the first time at this place, that `what` is missing and what would mend it; false.
bool Missing(std::string_view what, std::string_view fix, std::string_view file, int line, bool& said);

}  // namespace service_detail

template <class T>
class GameService {
 public:
  // The world's one T; null when its scene has none (yet, or no more).
  static T* Of(const engine::World& world) {
    const auto* slot = world.FindService<service_detail::Slot<T>>();
    return slot ? slot->held.Get() : nullptr;
  }
  // The world's handle to its T: it reads empty once that T is gone and stays equal to the old handle until
  // another T registers (a loop can tell "this level's game manager" from the next one).
  static engine::Ref<T> Handle(const engine::World& world) {
    const auto* slot = world.FindService<service_detail::Slot<T>>();
    return slot ? slot->held : engine::Ref<T>();
  }

 protected:
  // From its creation hook on, `self` is its world's T (a later one, a reloaded scene's, takes its place).
  static void RegisterService(T* self) {
    self->GetWorld().template Service<service_detail::Slot<T>>().held = self;
  }
};

}  // namespace game

// True when `service` (a pointer) is there; otherwise the log says, once for this place, that it is missing
// and what mends it (`fix`, e.g. "a GameManager in the game scene"), and it is false:
//   if (!SNIP_NEEDS(ui, "a UIManager in the game scene")) return;
#define SNIP_NEEDS(service, fix)                                             \
  ((service) != nullptr || [](std::string_view file, int line) {             \
    static bool said = false;                                                \
    return ::game::service_detail::Missing(#service, fix, file, line, said); \
  }(__FILE__, __LINE__))
