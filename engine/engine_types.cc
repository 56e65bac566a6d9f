/*
 * Runs the module registrations in sequence, core first, with no guard of its own, so repeat calls
 * rely on each module tolerating them.
 */
#include "engine/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/core/core_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes() {
  RegisterCoreTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterPhysicsTypes();
  RegisterNavTypes();
}

}  // namespace engine
