#include "game/art/dress_preview_recipe.h"

#include <cmath>
#include <string>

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
  if (v.Reading() && (columns < 8 || columns > 256 || rows < 4 || rows > 256)) {
    v.Fail("columns from 8 to 256 and rows from 4 to 256");
  }
  if (const char* fault = silhouette.Fault(); v.Reading() && fault) v.Fail(fault);
}

void DressPreviewRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const DressSilhouette& s = silhouette;
  auto point = [&](float angle, float down) {
    float r = s.RadiusAt(down);
    return glm::vec3(r * std::sin(angle), -kDrop - down, -r * depth * std::cos(angle));
  };
  uint32_t first = builder.VertexCount();
  for (int32_t i = 0; i <= rows; ++i) {
    for (int32_t j = 0; j <= columns; ++j) {
      float angle = glm::pi<float>() * (2.0f * static_cast<float>(j) / static_cast<float>(columns) - 1.0f);
      float hem = s.HemDepthAt(std::sin(angle));
      float down = hem * static_cast<float>(i) / static_cast<float>(rows);
      // The normal from the neighbouring points along the column and around the row.
      glm::vec3 p = point(angle, down);
      glm::vec3 along = point(angle, down + 0.002f) - point(angle, down - 0.002f);
      glm::vec3 around = point(angle + 0.002f, down) - point(angle - 0.002f, down);
      glm::vec3 normal = glm::normalize(glm::cross(along, around));
      if (glm::dot(normal, glm::vec3(p.x, 0.0f, p.z)) < 0.0f) normal = -normal;
      builder.Vertex(p, normal,
                     {static_cast<float>(j) / static_cast<float>(columns),
                      1.0f - static_cast<float>(i) / static_cast<float>(rows)},
                     color);
    }
  }
  builder.Grid(first, rows + 1, columns);

  // A ribbon at the waist, straps up to the hanger's bar, the bar and the hook.
  std::vector<ProfilePoint> ribbon;
  for (int i = 0; i <= 10; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
    ribbon.push_back(
        {-kDrop - s.waistDrop + 0.016f * std::sin(a), s.waistRadius + 0.004f + 0.016f * std::cos(a)});
  }
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, ribbon, columns, depth, trimColor);
  const float barY = -0.035f, barHalf = s.topRadius + 0.05f;
  for (float side : {-1.0f, 1.0f}) {
    builder.Capsule({side * s.topRadius * 0.6f, -kDrop + 0.005f, 0.0f},
                    {side * s.topRadius * 0.75f, barY, 0.0f}, 0.007f, 8, color);
    builder.Capsule({side * barHalf, barY - 0.012f, 0.0f}, {0.0f, barY + 0.02f, 0.0f}, 0.008f, 10,
                    hangerColor);
  }
  glm::vec3 last(0.0f, barY + 0.02f, 0.0f);
  for (int i = 0; i <= 8; ++i) {
    float a = glm::pi<float>() * static_cast<float>(i) / 6.0f;
    glm::vec3 hook(0.018f * std::sin(a), barY + 0.04f + 0.018f * -std::cos(a) + 0.02f, 0.0f);
    builder.Capsule(last, hook, 0.0045f, 8, hangerColor);
    last = hook;
  }
}

}  // namespace game
