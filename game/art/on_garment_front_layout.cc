/*
 * Finds the garment's front surface at a given point, steps off it towards -z, and moves the node
 * there through world space.
 */
#include "game/art/on_garment_front_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_io.h"
#include "game/art/garment_frame.h"

namespace game {

void OnGarmentFrontLayout::Reflect(engine::Visitor& v) {
  v("garment", garment);
  v("wearer", wearer);
  v("point", point);
  v("standOff", standOff);
}

float OnGarmentFrontLayout::FrontDepthAt(const GarmentRecipe& recipe, glm::vec2 point) {
  float radius = recipe.RadiusAt(point.y);
  // Past the garment's width the ratio is clamped, since asin gives NaN beyond 1: x 0.3 at radius
  // 0.2 counts as 1, the very side.
  float angle = std::asin(std::clamp(point.x / radius, -1.0f, 1.0f));
  return recipe.SurfacePoint(angle, point.y).z;
}

void OnGarmentFrontLayout::Lay(engine::Node& node) const {
  GarmentFrame frame = GarmentFrame::Of(garment, wearer);
  glm::vec3 at = frame.ToWorld({point.x, point.y, FrontDepthAt(*frame.recipe, point) - standOff});
  engine::Node* parent = node.Parent();
  node.SetLocalPosition(parent ? LocalPointUnder(*parent, at) : at);
}

}  // namespace game
