/*
 * Must run before scenes are loaded or the types are listed, as both depend on these
 * registrations.
 */
#include "app/register_all_types.h"

#include "app/demo_spinner.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "game/register_types.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::TypeRegistry::Global().AddComponent<DemoSpinner>();
}

}  // namespace app
