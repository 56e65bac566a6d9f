#include "game/art/garment_print.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/art/garment_recipe.h"

namespace game {
namespace {

// How far up from the cut hem towards the waist the print's centre goes at least: a little over half way, as
// a tufted design sits a little below the print's middle.
constexpr float kCentreShare = 0.6f;
// The largest the print's square is against the room between the cut hem and the waist: a design across six
// tenths of the print then lies on the cloth between them with a margin.
constexpr float kSizeShare = 1.35f;
// Across the front's middle (sine of the angle round the dress), where a print lies.
constexpr float kFrontMiddle = 0.5f;
// A move smaller than this is none.
constexpr float kLeastMove = 1e-3f;

// The highest the hem comes across the front's middle as the garment is cut now: the lowest point of each of
// the skirt's columns there, the highest of those.
float FrontHemOf(const engine::SkinnedMeshRenderer& garment, const GarmentRecipe& recipe) {
  const std::vector<glm::vec3>& cloth = garment.BlendedPositions();
  const std::vector<GarmentRecipe::Facing> facings = recipe.ColumnFacings();
  const size_t columns = facings.size();
  const size_t skirt = std::min(cloth.size(), recipe.SkirtVertexCount());
  std::vector<float> lowest(columns, recipe.top);
  for (size_t v = 0; v < skirt; ++v) lowest[v % columns] = std::min(lowest[v % columns], cloth[v].y);
  float hem = recipe.hem;
  for (size_t j = 0; j < columns; ++j) {
    if (facings[j].cos > 0.0f && std::abs(facings[j].sin) <= kFrontMiddle) hem = std::max(hem, lowest[j]);
  }
  return hem;
}

}  // namespace

bool FitPrintToCut(engine::SkinnedMeshRenderer& garment) {
  engine::Mesh* worn = garment.mesh.get();
  auto* recipe = worn ? dynamic_cast<GarmentRecipe*>(worn->recipe.get()) : nullptr;
  if (!recipe) return false;
  const float hem = FrontHemOf(garment, *recipe);
  const float lowest = hem + kCentreShare * (recipe->waist - hem);
  const float largest = kSizeShare * (recipe->waist - hem);
  if (lowest < recipe->printCentre + kLeastMove) return false;
  const float size = std::min(recipe->printSize, largest);
  const std::string name = worn->Name() + " (print raised)";
  if (garment.mesh.use_count() == 1) {
    // A mesh this garment alone wears (a chosen look's) has its print laid again where it stands: a second
    // dress's worth of vertices and blend shapes would be made only to differ in where the print lies.
    worn->Settle();
    recipe->printCentre = lowest;
    recipe->printSize = size;
    recipe->LayPrint(*worn);
    worn->SetName(name);
    worn->MarkChanged();
    return true;
  }
  auto raised = std::make_unique<GarmentRecipe>(*recipe);
  raised->printCentre = lowest;
  raised->printSize = size;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName(name);
  mesh->recipe = std::move(raised);
  mesh->BuildWhenRead();
  garment.mesh = std::move(mesh);
  return true;
}

}  // namespace game
