// Registers every engine module's types with the type registry: the one place that knows all the modules.
// Programs and tests that load scenes call it once (again is harmless), before the game's registration.
#pragma once

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
