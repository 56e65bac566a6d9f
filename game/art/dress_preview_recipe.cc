/*
 * Turns a DressSilhouette into one mesh, every part appended through the same MeshBuilder: cloth,
 * hem band, lining, two edges, waist ribbon, then the hanger or the form. Reflect checks the
 * numbers as they are read, and Build relies on them without checking again. The dress's surfaces
 * share one addressing, an angle round the body and a share of the way to the hem, so cloth,
 * lining and edges meet column by column.
 */
#include "game/art/dress_preview_recipe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

void DressPreviewRecipe::Reflect(engine::Visitor& v) {
  v("silhouette", silhouette);
  v("depth", depth);
  v("columns", columns);
  v("rows", rows);
  v("color", color);
  v("trimColor", trimColor);
  v("hangerColor", hangerColor);
  v("mount", mount);
  v("standHeight", standHeight);
  if (v.Reading() && (columns < 8 || columns > 256 || rows < 4 || rows > 256)) {
    v.Fail("columns from 8 to 256 and rows from 4 to 256");
  }
  // RadiusAt divides by waistDrop and by length - waistDrop; Fault refuses the values that would
  // make either zero.
  if (const char* fault = silhouette.Fault(); v.Reading() && fault) v.Fail(fault);
  // Only a form stands on anything, so a hanger ignores standHeight. The negated test also refuses
  // NaN. A length of 0.8 needs more than 0.9.
  if (v.Reading() && mount == DressMount::Form &&
      !(standHeight > kDrop + silhouette.length && standHeight < 10.0f)) {
    v.Fail("a standHeight below the hem (more than " + std::to_string(kDrop + silhouette.length) +
           ") and under 10");
  }
}

void DressPreviewRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const DressSilhouette& s = silhouette;
  // Angle 0 is the front (-z) and a quarter turn is +x; `depth` flattens the circle into an oval.
  auto point = [&](float angle, float down) {
    float r = s.RadiusAt(down);
    return glm::vec3(r * std::sin(angle), -kDrop - down, -r * depth * std::cos(angle));
  };
  // The normal comes from small steps down and around the surface. Past the top or the hem
  // RadiusAt holds its value while y still moves, so the downward step never shrinks to nothing.
  // The sign is settled against the direction away from the axis.
  auto outward = [&](float angle, float down) {
    glm::vec3 p = point(angle, down);
    glm::vec3 along = point(angle, down + 0.002f) - point(angle, down - 0.002f);
    glm::vec3 around = point(angle + 0.002f, down) - point(angle - 0.002f, down);
    glm::vec3 normal = glm::normalize(glm::cross(along, around));
    return glm::dot(normal, glm::vec3(p.x, 0.0f, p.z)) < 0.0f ? -normal : normal;
  };
  // Column 0 and the last column meet at the back, at -pi and pi, and are separate vertices so u
  // can run from 0 to 1. With 40 columns, column 20 is the front.
  auto angleOf = [&](int32_t j) {
    return glm::pi<float>() * (2.0f * static_cast<float>(j) / static_cast<float>(columns) - 1.0f);
  };
  // One surface of the dress from `from` to `to` (shares of the way from the top to the hem, column by
  // column), `inset` inside the cloth and facing `side` (1 out, -1 in).
  auto surface = [&](float from, float to, int32_t surfaceRows, float inset, float side,
                     engine::Color shade) {
    uint32_t first = builder.VertexCount();
    for (int32_t i = 0; i <= surfaceRows; ++i) {
      float share = from + (to - from) * static_cast<float>(i) / static_cast<float>(surfaceRows);
      for (int32_t j = 0; j <= columns; ++j) {
        float angle = angleOf(j);
        // Scaling each column by its own hem depth spreads a slant or scallops over all the rows,
        // and the row at share 1 lies exactly on the hem.
        float down = s.HemDepthAt(std::sin(angle)) * share;
        glm::vec3 normal = outward(angle, down);
        builder.Vertex(point(angle, down) - normal * inset, normal * side,
                       {static_cast<float>(j) / static_cast<float>(columns), 1.0f - share}, shade);
      }
    }
    builder.Grid(first, surfaceRows + 1, columns);
  };
  // A strip round the dress at the share `at`, from the cloth to the lining, facing `facing`.
  auto edge = [&](float at, glm::vec3 facing, engine::Color shade) {
    uint32_t first = builder.VertexCount();
    for (float inset : {0.0f, kLiningInset}) {
      for (int32_t j = 0; j <= columns; ++j) {
        float angle = angleOf(j);
        float down = s.HemDepthAt(std::sin(angle)) * at;
        glm::vec3 normal = outward(angle, down);
        // Leaning the normal outward by 0.3 shades the flat strip as a rolled edge.
        glm::vec3 shown = glm::normalize(facing + normal * 0.3f);
        builder.Vertex(point(angle, down) - normal * inset, shown,
                       {static_cast<float>(j) / static_cast<float>(columns), 1.0f - at}, shade);
      }
    }
    builder.Grid(first, 2, columns);
  };
  // The band's share of the length, at the shortest point of the hem.
  float shortest = s.length;
  for (int32_t j = 0; j <= columns; ++j) shortest = std::min(shortest, s.HemDepthAt(std::sin(angleOf(j))));
  // The band is kHemBand deep at the shortest column and deeper elsewhere. A length of 0.8 with a
  // slant of 0.1 has a shortest column of 0.7, so the band takes 0.035 / 0.7 = 0.05 and starts at
  // share 0.95. The limits keep it under a third of the skirt and the divisor above zero.
  const float band = 1.0f - std::min(0.3f, kHemBand / std::max(shortest, 1e-3f));
  const int32_t bandRows = 2;
  // Cloth and band each lay their own row at the share `band`, so the colour changes sharply there
  // instead of blending across a row.
  surface(0.0f, band, std::max(rows - bandRows, 2), 0.0f, 1.0f, color);
  surface(band, 1.0f, bandRows, 0.0f, 1.0f, trimColor);
  engine::Color lining = engine::Mix(color, engine::Color{0.42f, 0.3f, 0.48f, 1.0f}, 0.3f);
  lining.a = color.a;
  surface(0.0f, 1.0f, rows, kLiningInset, -1.0f, lining);
  edge(1.0f, {0.0f, -1.0f, 0.0f}, trimColor);
  edge(0.0f, {0.0f, 1.0f, 0.0f}, color);

  // A ribbon at the waist.
  std::vector<ProfilePoint> ribbon;
  // Points 0 and 10 coincide, closing the tube. Its centre lies 0.004 outside the waist, so the
  // inner side sinks into the cloth.
  for (int i = 0; i <= 10; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
    ribbon.push_back(
        {-kDrop - s.waistDrop + 0.016f * std::sin(a), s.waistRadius + 0.004f + 0.016f * std::cos(a)});
  }
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, ribbon, columns, depth, trimColor);
  if (mount == DressMount::Form) {
    BuildForm(builder);
  } else {
    BuildHanger(builder);
  }
}

void DressPreviewRecipe::BuildHanger(MeshBuilder& builder) const {
  // Straps up to the hanger's bar, the bar and the hook.
  const DressSilhouette& s = silhouette;
  const float barY = -0.035f, barHalf = s.topRadius + 0.05f;
  for (float side : {-1.0f, 1.0f}) {
    builder.Capsule({side * s.topRadius * 0.6f, -kDrop + 0.005f, 0.0f},
                    {side * s.topRadius * 0.75f, barY, 0.0f}, 0.007f, 8, color);
    builder.Capsule({side * barHalf, barY - 0.012f, 0.0f}, {0.0f, barY + 0.02f, 0.0f}, 0.008f, 10,
                    hangerColor);
  }
  glm::vec3 last(0.0f, barY + 0.02f, 0.0f);
  // The first capsule is the stem up to the circle's lowest point. Steps of 30 degrees reach the
  // top at i = 6 and stop at 240 degrees, leaving the hook open.
  for (int i = 0; i <= 8; ++i) {
    float a = glm::pi<float>() * static_cast<float>(i) / 6.0f;
    glm::vec3 hook(0.018f * std::sin(a), barY + 0.04f + 0.018f * -std::cos(a) + 0.02f, 0.0f);
    builder.Capsule(last, hook, 0.0045f, 8, hangerColor);
    last = hook;
  }
}

void DressPreviewRecipe::BuildForm(MeshBuilder& builder) const {
  const DressSilhouette& s = silhouette;
  const float top = -kDrop;
  // The form's body inside the bodice, rising from it in rounded shoulders to a short neck and a cap; the
  // dress's straps run up over its shoulders.
  const float r = s.topRadius * 0.97f;
  // The profile starts and ends at radius 0, which closes the body. Its radii stay below the
  // cloth's: halfway to the waist, the default sizes give 0.111 against 0.12.
  std::vector<ProfilePoint> body = {{top - s.waistDrop, 0.0f},
                                    {top - s.waistDrop + 0.001f, s.waistRadius * 0.9f},
                                    {top - s.waistDrop * 0.5f, (s.waistRadius + r) * 0.47f},
                                    {top, r},
                                    {top + 0.025f, r * 0.86f},
                                    {top + 0.036f, r * 0.55f},
                                    {top + 0.04f, 0.03f},
                                    {top + 0.046f, 0.028f},
                                    {top + 0.048f, 0.0f}};
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, body, columns, depth, hangerColor);
  const engine::Color wood = engine::Mix(hangerColor, engine::Color{0.45f, 0.3f, 0.35f, 1.0f}, 0.45f);
  builder.Ellipsoid({0.0f, top + 0.049f, 0.0f}, {0.032f, 0.008f, 0.032f * depth}, 14, wood);
  for (float side : {-1.0f, 1.0f}) {
    // At 0.55 across, the oval's own share is about 0.835, so 0.86 starts the strap just outside
    // the cloth.
    glm::vec3 front(side * s.topRadius * 0.55f, top - 0.004f, -s.topRadius * depth * 0.86f);
    glm::vec3 over(side * r * 0.66f, top + 0.042f, 0.0f);
    builder.Capsule(front, over, 0.008f, 8, color);
    builder.Capsule(over, {front.x, front.y, -front.z}, 0.008f, 8, color);
  }
  // The pole from the waist down to a round foot.
  const float floor = -standHeight;
  // The pole ends 0.03 above the floor, inside the foot's 0.04 height, so no gap shows.
  builder.Capsule({0.0f, top - s.waistDrop, 0.0f}, {0.0f, floor + 0.03f, 0.0f}, 0.011f, 10, wood);
  std::vector<ProfilePoint> foot = {
      {floor, 0.0f},           {floor, 0.1f},        {floor + 0.012f, 0.105f}, {floor + 0.024f, 0.095f},
      {floor + 0.034f, 0.05f}, {floor + 0.04f, 0.0f}};
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, foot, 24, 1.0f, wood);
}

}  // namespace game
