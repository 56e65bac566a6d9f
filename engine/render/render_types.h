// The rendering module's types that scene files may name: cameras, renderers, textures, render targets,
// sprites, meshes and their recipes, materials.
#pragma once

namespace engine {

// Registers them with the global type registry (called from RegisterEngineTypes; safe to call again).
void RegisterRenderTypes();

}  // namespace engine
