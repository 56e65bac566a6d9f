#include "game/art/jewel_part_recipe.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

constexpr int kSegments = 12;

bool KnownKind(const std::string& kind) {
  return kind == "link" || kind == "bead" || kind == "stud" || kind == "heart" || kind == "drop" ||
         kind == "star" || kind == "flower";
}

// A puffed five-pointed star facing +z about `centre`: its points and dips on the plane z = centre.z, a
// ridge from each up to a crest in the middle of each face, so it catches the light like a cut charm.
void PuffedStar(MeshBuilder& builder, glm::vec3 centre, float outer, float depth, engine::Color color) {
  constexpr int kCorners = 10;
  const float inner = outer * 0.48f;
  auto corner = [&](int k) {
    float angle = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / 5.0f;
    float r = k % 2 == 0 ? outer : inner;
    return centre + glm::vec3(r * std::cos(angle), r * std::sin(angle), 0.0f);
  };
  for (float face : {1.0f, -1.0f}) {
    const glm::vec3 crest = centre + glm::vec3(0.0f, 0.0f, face * depth);
    for (int k = 0; k < kCorners; ++k) {
      glm::vec3 a = corner(k), b = corner((k + 1) % kCorners);
      // Flat facets: each triangle its own corners, with its own normal.
      glm::vec3 normal = glm::normalize(glm::cross(b - a, crest - a));
      if (normal.z * face < 0.0f) normal = -normal;
      builder.Triangle(builder.Vertex(a, normal, {0, 0}, color), builder.Vertex(b, normal, {0, 0}, color),
                       builder.Vertex(crest, normal, {0, 0}, color));
    }
  }
}

}  // namespace

void JewelPartRecipe::Reflect(engine::Visitor& v) {
  v("kind", kind);
  v("size", size);
  v("color", color);
  v("metalColor", metalColor);
  if (v.Reading() && !KnownKind(kind))
    v.Fail("a kind of \"link\", \"bead\", \"stud\", \"heart\", \"drop\", \"star\" or \"flower\"");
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
    // A pendant hangs below its point from a bail; the heart is two lobes over a point, the drop a long bead,
    // the star a puffed star, the flower five petals round a heart of the metal.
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
    } else if (kind == "star") {
      PuffedStar(builder, {0, top - size * 0.5f, 0}, size * 0.52f, size * 0.16f, color);
    } else if (kind == "flower") {
      const glm::vec3 middle(0, top - size * 0.5f, 0);
      for (int k = 0; k < 5; ++k) {
        uint32_t first = builder.VertexCount();
        builder.Ellipsoid({0, size * 0.27f, 0}, {size * 0.17f, size * 0.24f, size * 0.08f}, kSegments, color);
        float angle = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
        builder.Transform(
            first, glm::translate(glm::mat4(1.0f), middle) * glm::rotate(glm::mat4(1.0f), angle, {0, 0, 1}));
      }
      builder.Ellipsoid(middle + glm::vec3(0, 0, size * 0.03f), {size * 0.14f, size * 0.14f, size * 0.1f},
                        kSegments, metalColor);
    } else {
      builder.Ellipsoid({0, top - size * 0.5f, 0}, {size * 0.3f, size * 0.5f, size * 0.22f}, kSegments,
                        color);
    }
    builder.Transform(pendantFirst, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}));
  }
}

}  // namespace game
