// What a layout on the dress needs to know of it: the garment recipe a Mesh asset was made from, and where
// the node that wears it stands, so points worked out on the recipe's surface land on the dress as drawn.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "game/art/garment_recipe.h"

namespace game {

struct GarmentFrame {
  const GarmentRecipe* recipe = nullptr;
  glm::mat4 toWorld{1.0f};

  // From a layout's `garment` and `wearer` fields; a mesh not made by the Garment recipe, or no wearer, is a
  // FieldError naming the field.
  static GarmentFrame Of(const std::shared_ptr<engine::Mesh>& garment,
                         const engine::Ref<engine::Node>& wearer);

  glm::vec3 ToWorld(glm::vec3 garmentPoint) const {
    return glm::vec3(toWorld * glm::vec4(garmentPoint, 1.0f));
  }
  // The line of that name of the recipe; a FieldError at "/line" when it has none.
  const GarmentCutLine& Line(const std::string& name) const;
};

// `world` as a position and as a vector under `node`.
glm::vec3 LocalPointUnder(const engine::Node& node, glm::vec3 world);
glm::vec3 LocalVectorUnder(const engine::Node& node, glm::vec3 world);

}  // namespace game
