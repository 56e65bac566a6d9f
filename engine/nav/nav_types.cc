/*
 * Adds the area and agent components to the global type registry, which the physics types also
 * join.
 */
#include "engine/nav/nav_types.h"

#include "engine/core/type_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"

namespace engine {

void RegisterNavTypes() {
  TypeRegistry& types = TypeRegistry::Global();
  types.AddComponent<NavArea>();
  types.AddComponent<NavAgent>();
}

}  // namespace engine
