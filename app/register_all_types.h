// Registers every type scene files may name: the engine's, the game's and the demo's.
#pragma once

namespace app {

void RegisterAllTypes();

}  // namespace app
