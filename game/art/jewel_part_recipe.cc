#include "game/art/jewel_part_recipe.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

constexpr int kSegments = 12;

bool KnownKind(const std::string& kind) {
  return kind == "link" || kind == "bead" || kind == "stud" || kind == "heart" || kind == "drop";
}

}  // namespace

void JewelPartRecipe::Reflect(engine::Visitor& v) {
  v("kind", kind);
  v("size", size);
  v("color", color);
  v("metalColor", metalColor);
  if (v.Reading() && !KnownKind(kind))
    v.Fail("a kind of \"link\", \"bead\", \"stud\", \"heart\" or \"drop\"");
  if (v.Reading() && !(size > 0.0f)) v.Fail("a size above 0");
}

void JewelPartRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const glm::vec3 up(0, 1, 0), side(1, 0, 0);
  if (kind == "link") {
    builder.Revolve({0, 0, 0}, up, side, {{0.0f, 0.0f}, {0.0f, size}, {1.0f, size}, {1.0f, 0.0f}}, 8, 1.0f,
                    color);
  } else if (kind == "bead") {
    builder.Ellipsoid({0, 0, 0}, glm::vec3(size), kSegments, color);
  } else if (kind == "stud") {
    builder.Ellipsoid({0, 0, 0}, glm::vec3(size), kSegments, color);
    // The clasp's disc lies across the point's side, so it faces the viewer.
    builder.Ellipsoid({-size * 0.2f, 0, 0}, glm::vec3(size * 0.35f, size * 1.3f, size * 1.3f), kSegments,
                      metalColor);
  } else {
    // A pendant hangs below its point from a bail; the heart is two lobes over a point, the drop a long bead.
    // It is drawn facing +z, then turned to face the point's x axis: a point faces along its chain, so its
    // side is what the viewer sees of a hung jewel.
    uint32_t pendantFirst = builder.VertexCount();
    float bail = size * 0.18f;
    builder.Ellipsoid({0, -bail, 0}, glm::vec3(bail), 8, metalColor);
    float top = -bail * 2.0f;
    if (kind == "heart") {
      float lobe = size * 0.3f;
      builder.Ellipsoid({-lobe * 0.8f, top - lobe, 0}, {lobe, lobe, lobe * 0.6f}, kSegments, color);
      builder.Ellipsoid({lobe * 0.8f, top - lobe, 0}, {lobe, lobe, lobe * 0.6f}, kSegments, color);
      uint32_t first = builder.VertexCount();
      builder.RoundedBox({0, 0, 0}, glm::vec3(lobe * 1.55f, lobe * 1.55f, lobe * 1.1f), lobe * 0.35f, 4,
                         color);
      glm::mat4 turn = glm::translate(glm::mat4(1.0f), {0, top - lobe * 1.75f, 0}) *
                       glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 0, 1});
      builder.Transform(first, turn);
    } else {
      builder.Ellipsoid({0, top - size * 0.5f, 0}, {size * 0.3f, size * 0.5f, size * 0.22f}, kSegments,
                        color);
    }
    builder.Transform(pendantFirst, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}));
  }
}

}  // namespace game
