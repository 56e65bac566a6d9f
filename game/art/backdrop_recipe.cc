/*
 * Lists the sweep's cross-section as points from the floor's front edge to the top of the wall,
 * then stretches each point into a row of vertices across the width. Colour follows the distance
 * run along that section, so floor, curve and wall blend without a seam. Build checks nothing
 * itself and relies on the ranges Reflect enforces when it reads the fields.
 */
#include "game/art/backdrop_recipe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

void BackdropRecipe::Reflect(engine::Visitor& v) {
  v("width", width);
  v("height", height);
  v("front", front);
  v("back", back);
  v("bend", bend);
  v("glowHeight", glowHeight);
  v("glowRadius", glowRadius);
  v("columns", columns);
  v("floorColor", floorColor);
  v("wallColor", wallColor);
  v("glowColor", glowColor);
  // With the defaults the curve starts at z = 2 - 1.2 = 0.8, behind the front at -4, so floor,
  // curve and wall all have some length.
  if (v.Reading() && !(width > 0.0f && bend > 0.0f && height > bend && back - bend > front && columns >= 1 &&
                       columns <= 256)) {
    v.Fail(
        "a width above 0, a bend above 0 that fits under the height and behind the front, 1 to 256 columns");
  }
}

void BackdropRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  // The sweep's cross-section in (z, y) with its normals: floor, the quarter circle, wall.
  struct Step {
    glm::vec2 at;
    glm::vec2 normal;
  };
  std::vector<Step> steps;
  const float floorEnd = back - bend;
  for (int i = 0; i <= 8; ++i)
    steps.push_back({{front + (floorEnd - front) * static_cast<float>(i) / 8.0f, 0.0f}, {0, 1}});
  // Starts at 1 because the floor's last point is already the curve's first; step 12 reaches
  // (back, bend), where the wall takes over.
  for (int i = 1; i <= 12; ++i) {
    float a = glm::half_pi<float>() * static_cast<float>(i) / 12.0f;
    steps.push_back(
        {{floorEnd + bend * std::sin(a), bend * (1.0f - std::cos(a))}, {-std::sin(a), std::cos(a)}});
  }
  for (int i = 1; i <= 8; ++i)
    steps.push_back({{back, bend + (height - bend) * static_cast<float>(i) / 8.0f}, {-1, 0}});

  float total = 0.0f;
  std::vector<float> run(steps.size(), 0.0f);
  // Leaves the whole section's length in `total`, while run[0] stays 0.
  for (size_t i = 1; i < steps.size(); ++i) run[i] = total += glm::length(steps[i].at - steps[i - 1].at);
  for (size_t i = 0; i < steps.size(); ++i) {
    for (int32_t j = 0; j <= columns; ++j) {
      float x = width * (static_cast<float>(j) / static_cast<float>(columns) - 0.5f);
      glm::vec3 position(x, steps[i].at.y, steps[i].at.x);
      engine::Color base = engine::Mix(floorColor, wallColor, std::clamp(run[i] / total, 0.0f, 1.0f));
      // Depth plays no part, so the floor is tinted too: by default at x = 0, 1 - 1.2 / 1.6 gives
      // 0.25 before smoothing.
      glm::vec2 fromGlow(x, position.y - glowHeight);
      float glow = std::clamp(1.0f - glm::length(fromGlow) / glowRadius, 0.0f, 1.0f);
      builder.Vertex(position, {0.0f, steps[i].normal.y, steps[i].normal.x},
                     {static_cast<float>(j) / static_cast<float>(columns), run[i] / total},
                     engine::Mix(base, glowColor, glow * glow * (3.0f - 2.0f * glow)));
    }
  }
  // Takes rows of vertices but cells across: 29 rows, and 24 columns by default between 25
  // vertices.
  builder.Grid(0, static_cast<int>(steps.size()), columns);
}

}  // namespace game
