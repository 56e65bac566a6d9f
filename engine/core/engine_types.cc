// The engine's own types that scene files may name.
#include "engine/anim/anim_types.h"
#include "engine/core/curve_asset.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry& types = TypeRegistry::Global();
  types.AddAsset<CurveAsset>();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
}

}  // namespace engine
