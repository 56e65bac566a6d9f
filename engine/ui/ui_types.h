// Registers the UI's component types with the type registry, so scene files can name them.
#pragma once

namespace engine {

void RegisterUiTypes();

}  // namespace engine
