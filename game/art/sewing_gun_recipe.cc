/*
 * Builds one of three meshes, chosen by `part`, from primitives placed in multiples of `length`,
 * so parts given the same length fit together round a shared origin.
 */
#include "game/art/sewing_gun_recipe.h"

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

void SewingGunRecipe::Reflect(engine::Visitor& v) {
  v("part", part);
  v("length", length);
  v("bodyColor", bodyColor);
  v("gripColor", gripColor);
  v("metalColor", metalColor);
  v("threadColor", threadColor);
  if (v.Reading() && !(length > 0.0f)) v.Fail("a length above 0");
}

void SewingGunRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const float l = length;
  switch (part) {
    case SewingGunPart::Body:
      // The foot at the nose, round the needle; the body rides above and behind it.
      builder.RoundedBox({0.0f, 0.012f * l / 0.22f, 0.0f}, {0.07f * l, 0.024f * l / 0.22f, 0.16f * l}, 0.004f,
                         4, metalColor);
      // Spans z from -0.775 to 0.175 of the length and y from 0.14 to 0.4, so most of the body
      // trails behind the needle and clears the foot, whose top is at about 0.11.
      builder.RoundedBox({0.0f, 0.27f * l, -0.3f * l}, {0.3f * l, 0.26f * l, 0.95f * l}, 0.08f * l, 6,
                         bodyColor);
      // Bridges that gap: from 0.05 to 0.25 in y it overlaps both foot and body.
      builder.RoundedBox({0.0f, 0.15f * l, 0.05f * l}, {0.16f * l, 0.2f * l, 0.16f * l}, 0.04f * l, 4,
                         bodyColor);
      // Starts at the height of the body's top and leans back as it rises.
      builder.Capsule({0.0f, 0.4f * l, -0.62f * l}, {0.0f, 0.78f * l, -0.74f * l}, 0.075f * l, 12, gripColor);
      builder.Ellipsoid({0.0f, 0.42f * l, -0.02f * l}, {0.06f * l, 0.03f * l, 0.06f * l}, 10, gripColor);
      break;
    case SewingGunPart::Needle:
      builder.Capsule({0.0f, 0.0f, 0.0f}, {0.0f, 0.2f * l, 0.0f}, 0.008f * l, 8, metalColor);
      break;
    case SewingGunPart::Stitch:
      builder.Capsule({-0.08f * l, 0.0f, 0.0f}, {0.08f * l, 0.0f, 0.0f}, 0.016f * l, 8, threadColor);
      break;
  }
}

}  // namespace game
