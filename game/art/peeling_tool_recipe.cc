/*
 * Builds the scraper from three solids stacked along +y, a blade, a neck and a handle, placed from
 * one fixed blade height, so a greater `length` stretches the handle alone.
 */
#include "game/art/peeling_tool_recipe.h"

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

void PeelingToolRecipe::Reflect(engine::Visitor& v) {
  v("length", length);
  v("bladeWidth", bladeWidth);
  v("handleRadius", handleRadius);
  v("handleColor", handleColor);
  v("bladeColor", bladeColor);
  if (v.Reading() && !(length > 0.08f && bladeWidth > 0.0f && handleRadius > 0.0f)) {
    v.Fail("a length above 0.08, a blade width and a handle radius above 0");
  }
}

void PeelingToolRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const float bladeHeight = 0.04f;
  builder.RoundedBox({0.0f, bladeHeight * 0.5f, 0.0f}, {bladeWidth, bladeHeight, 0.005f}, 0.0024f, 4,
                     bladeColor);
  builder.Capsule({0.0f, bladeHeight - 0.004f, 0.0f}, {0.0f, bladeHeight + 0.02f, 0.0f}, 0.006f, 12,
                  bladeColor);
  // The axis starts at 0.065 and stops `handleRadius` short of `length`, at 0.166 by default,
  // which leaves room for the rounded end.
  builder.Capsule({0.0f, bladeHeight + 0.025f, 0.0f}, {0.0f, length - handleRadius, 0.0f}, handleRadius, 18,
                  handleColor);
}

}  // namespace game
