#include "game/register_types.h"

#include "engine/core/type_registry.h"

namespace game {

void RegisterGameTypes() {
  // The game's components and records join here as their subsystems land.
  [[maybe_unused]] engine::TypeRegistry& types = engine::TypeRegistry::Global();
}

}  // namespace game
