/*
 * Registers the engine's types, then the render module's, for the fixture's SetUp in the header.
 */
#include "tests/engine/render/render_test_support.h"

#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/render/render_types.h"

namespace engine::render_test {

void RegisterTypes() {
  RegisterEngineTypes();
  RegisterRenderTypes();
}

}  // namespace engine::render_test
