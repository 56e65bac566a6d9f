/*
 * Lays out a knife up the y axis in one mesh, coloured by vertex. The blade is written corner by
 * corner, with separate vertices for each face so its edges stay hard; collar, handle and grip
 * rings are capsules.
 */
#include "game/art/knife_recipe.h"

#include <algorithm>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

void KnifeRecipe::Reflect(engine::Visitor& v) {
  v("length", length);
  v("handleRadius", handleRadius);
  v("handleColor", handleColor);
  v("gripColor", gripColor);
  v("bladeColor", bladeColor);
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (v.Reading() && !(length > 0.08f && handleRadius > 0.0f))
    v.Fail("a length above 0.08 and a handle radius above 0");
}

void KnifeRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  // The blade: a slanted wedge from the tip up to the collar, thin across z.
  const float bladeTop = 0.05f, thickness = 0.0025f;
  const glm::vec3 corners[] = {
      {0.0f, 0.0f, 0.0f}, {0.012f, bladeTop, 0.0f}, {-0.01f, bladeTop, 0.0f}, {-0.01f, 0.02f, 0.0f}};
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 normal(0.0f, 0.0f, side);
    uint32_t first = builder.VertexCount();
    for (const glm::vec3& c : corners) builder.Vertex(c + normal * thickness, normal, {c.x, c.y}, bladeColor);
    // Both faces pass their corners in the same order; the builder settles each winding from the
    // normals.
    builder.Quad(first, first + 1, first + 2, first + 3);
  }
  for (int i = 0; i < 4; ++i) {
    glm::vec3 a = corners[i], b = corners[(i + 1) % 4];
    glm::vec3 edge = b - a;
    glm::vec3 normal = glm::normalize(glm::vec3(edge.y, -edge.x, 0.0f));
    // (0, 0.03) lies inside the outline, so a normal pointing back towards it is flipped outwards.
    // Keep that point inside if the corners change.
    if (glm::dot(normal, (a + b) * 0.5f - glm::vec3(0.0f, 0.03f, 0.0f)) < 0.0f) normal = -normal;
    uint32_t first = builder.VertexCount();
    builder.Vertex(a + glm::vec3(0, 0, thickness), normal, {0, 0}, bladeColor);
    builder.Vertex(b + glm::vec3(0, 0, thickness), normal, {1, 0}, bladeColor);
    builder.Vertex(b - glm::vec3(0, 0, thickness), normal, {1, 1}, bladeColor);
    builder.Vertex(a - glm::vec3(0, 0, thickness), normal, {0, 1}, bladeColor);
    builder.Quad(first, first + 1, first + 2, first + 3);
  }
  // A metal collar, then the chunky rounded handle with two soft grip rings.
  builder.Capsule({0.0f, bladeTop - 0.004f, 0.0f}, {0.0f, bladeTop + 0.012f, 0.0f}, handleRadius * 0.9f, 16,
                  bladeColor);
  float handleStart = bladeTop + 0.02f;
  // The rounded end reaches handleRadius further, which puts the knife's top exactly at length:
  // 0.187 + 0.013 = 0.2 by default.
  builder.Capsule({0.0f, handleStart, 0.0f}, {0.0f, length - handleRadius, 0.0f}, handleRadius, 18,
                  handleColor);
  float span = length - handleRadius - handleStart;
  for (float at : {0.25f, 0.45f}) {
    float y = handleStart + span * at;
    builder.Capsule({0.0f, y, 0.0f}, {0.0f, y + 0.008f, 0.0f}, handleRadius * 1.12f, 18, gripColor);
  }
}

}  // namespace game
