/*
 * Checks a layout's garment and wearer, pairs the recipe with the wearer's transform, and converts
 * world results back into a node's local space.
 */
#include "game/art/garment_frame.h"

#include <string>

#include "engine/core/field_io.h"

namespace game {

GarmentFrame GarmentFrame::Of(const std::shared_ptr<engine::Mesh>& garment,
                              const engine::Ref<engine::Node>& wearer) {
  const auto* recipe = garment ? dynamic_cast<const GarmentRecipe*>(garment->recipe.get()) : nullptr;
  if (!recipe) throw engine::FieldError("/garment", "a Mesh asset made by the Garment recipe");
  if (!wearer) throw engine::FieldError("/wearer", "the node that wears the garment");
  // The recipe is a borrowed pointer into the mesh and the matrix a snapshot, so use the frame
  // while the mesh lives and the wearer stands still.
  return {recipe, wearer->LocalToWorld()};
}

const GarmentCutLine& GarmentFrame::Line(const std::string& name) const {
  for (const GarmentCutLine& line : recipe->cutLines) {
    if (line.name == name) return line;
  }
  throw engine::FieldError("/line", "the name of one of the garment's cut lines, found \"" + name + "\"");
}

glm::vec3 LocalPointUnder(const engine::Node& node, glm::vec3 world) {
  return node.InverseTransformPoint(world);
}

glm::vec3 LocalVectorUnder(const engine::Node& node, glm::vec3 world) {
  // The w of 0 leaves out translation, as a handle's offset needs.
  return glm::vec3(node.WorldToLocal() * glm::vec4(world, 0.0f));
}

}  // namespace game
