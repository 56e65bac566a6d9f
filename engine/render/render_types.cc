/*
 * Adds the rendering types to the global type registry in three groups, components, assets and
 * records, each through its own Add call. The base class Renderer is not in the list, so a further
 * renderer type needs a line of its own here.
 */
#include "engine/render/render_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

void RegisterRenderTypes() {
  TypeRegistry& types = TypeRegistry::Global();
  types.AddComponent<Camera>();
  types.AddComponent<MeshRenderer>();
  types.AddComponent<SkinnedMeshRenderer>();
  types.AddComponent<PolylineRenderer>();
  types.AddComponent<SpriteRenderer>();
  types.AddComponent<InstancedMeshRenderer>();

  types.AddAsset<Texture>();
  types.AddAsset<RenderTarget>();
  types.AddAsset<Sprite>();
  types.AddAsset<Mesh>();
  types.AddAsset<Material>();

  // The recipes are added as records, while Mesh itself is an asset above.
  types.AddRecord<BoxRecipe>();
  types.AddRecord<SphereRecipe>();
  types.AddRecord<QuadRecipe>();
  types.AddRecord<CylinderRecipe>();
}

}  // namespace engine
