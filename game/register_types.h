// Registers every game component and record type with the scene loader.
#pragma once

namespace game {

void RegisterGameTypes();

}  // namespace game
