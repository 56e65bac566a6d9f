// The engine's own types that scene files may name.
#include "engine/core/curve_asset.h"
#include "engine/core/type_registry.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry& types = TypeRegistry::Global();
  types.AddAsset<CurveAsset>();
}

}  // namespace engine
