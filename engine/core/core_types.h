// Registers the core's own types (the Curve asset) with the type registry, so scene files can name them.
#pragma once

namespace engine {

void RegisterCoreTypes();

}  // namespace engine
