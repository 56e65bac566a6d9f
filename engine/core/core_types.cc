/*
 * Adds CurveAsset to the global registry, the same call RegisterEngineTypes() makes itself.
 */
#include "engine/core/core_types.h"

#include "engine/core/curve_asset.h"
#include "engine/core/type_registry.h"

namespace engine {

void RegisterCoreTypes() {
  TypeRegistry::Global().AddAsset<CurveAsset>();
}

}  // namespace engine
