#include "engine/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/core/core_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes() {
  RegisterCoreTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
}

}  // namespace engine
