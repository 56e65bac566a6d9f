/*
 * Dresses a garment by giving it a new mesh, built from an altered copy of its recipe, and a
 * material of its own. Each call starts from the recipe worn at that moment, so cut lines dropped
 * by CutShapes::Leave do not return with a later Keep.
 */
#include "game/art/garment_look.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/art/garment_recipe.h"

namespace game {

bool GarmentLook::ApplyTo(engine::SkinnedMeshRenderer& garment, CutShapes cuts) const {
  const engine::Mesh* worn = garment.mesh.get();
  const auto* recipe = worn ? dynamic_cast<const GarmentRecipe*>(worn->recipe.get()) : nullptr;
  if (!recipe) return false;
  auto dressed = std::make_unique<GarmentRecipe>(*recipe);
  dressed->color = color;
  dressed->trimColor = trimColor;
  dressed->hemScallops = hemScallops;
  dressed->hemScallopDepth = hemScallopDepth;
  dressed->tiers = tiers;
  // Cut lines only add blend shapes, so clearing them leaves the cloth's vertices as they were.
  if (cuts == CutShapes::Leave) dressed->cutLines.clear();
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName(worn->Name() + " (look " + std::to_string(id) + ")");
  mesh->recipe = std::move(dressed);
  mesh->BuildWhenRead();
  garment.mesh = std::move(mesh);

  engine::Material& cloth = garment.OwnMaterial();
  cloth.SetMainTexture(print);
  // Plain cloth goes back to a scale of 1, so an earlier print's tiling does not linger.
  cloth.mainTextureScale = print ? printTiling : glm::vec2(1.0f);
  cloth.mainTextureOffset = glm::vec2(0.0f);
  return true;
}

void GarmentLook::ApplyUnder(engine::Node& root, CutShapes cuts) const {
  // An explicit stack replaces recursion; meshes ApplyTo refuses are passed over.
  std::vector<engine::Node*> nodes{&root};
  while (!nodes.empty()) {
    engine::Node* node = nodes.back();
    nodes.pop_back();
    for (engine::SkinnedMeshRenderer* garment : node->GetComponents<engine::SkinnedMeshRenderer>())
      ApplyTo(*garment, cuts);
    for (engine::Node* child : node->Children()) nodes.push_back(child);
  }
}

}  // namespace game
