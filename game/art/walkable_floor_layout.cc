/*
 * Turns the top face of a floor's box mesh into one walkable polygon on a node. Lay takes the
 * insets off in the box's own space, then carries the four corners through the floor node into the
 * space of the node being laid out.
 */
#include "game/art/walkable_floor_layout.h"

#include <vector>

#include "engine/core/field_io.h"
#include "engine/nav/nav_area.h"
#include "engine/render/mesh_recipe.h"
#include "game/art/garment_frame.h"

namespace game {

void FloorInset::Reflect(engine::Visitor& v) {
  v("left", left);
  v("right", right);
  v("front", front);
  v("back", back);
}

void WalkableFloorLayout::Reflect(engine::Visitor& v) {
  v("mesh", mesh);
  v("floor", floor);
  v("inset", inset);
}

void WalkableFloorLayout::Lay(engine::Node& node) const {
  // Null for a missing mesh or one built by another recipe; both are refused, as the size comes
  // from the Box.
  const auto* box = mesh ? dynamic_cast<const engine::BoxRecipe*>(mesh->recipe.get()) : nullptr;
  if (!box) throw engine::FieldError("/mesh", "a Mesh asset made by the Box recipe");
  if (!floor) throw engine::FieldError("/floor", "the node that draws the floor");
  glm::vec3 half = box->size * 0.5f;
  float left = -half.x + inset.left;
  float right = half.x - inset.right;
  float front = -half.z + inset.front;
  float back = half.z - inset.back;
  // Edges that meet are refused too: a box 4 wide with insets of 2 and 2 gives left = right = 0.
  if (left >= right || front >= back)
    throw engine::FieldError("/inset", "insets that leave some of the floor");
  engine::NavPolygon polygon;
  for (glm::vec3 corner : {glm::vec3(left, half.y, front), glm::vec3(right, half.y, front),
                           glm::vec3(right, half.y, back), glm::vec3(left, half.y, back)}) {
    polygon.points.push_back(LocalPointUnder(node, floor->TransformPoint(corner)));
  }
  node.AddComponent<engine::NavArea>()->SetPolygons({polygon});
}

}  // namespace game
