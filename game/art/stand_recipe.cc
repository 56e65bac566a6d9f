#include "game/art/stand_recipe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

void StandRecipe::Reflect(engine::Visitor& v) {
  v("radius", radius);
  v("height", height);
  v("bevel", bevel);
  v("segments", segments);
  v("topColor", topColor);
  v("sideColor", sideColor);
  v("bandColor", bandColor);
  if (v.Reading() && !(radius > 0.0f && height > 0.0f && segments >= 3 && segments <= 1024)) {
    v.Fail("a radius and a height above 0 and 3 to 1024 segments");
  }
}

void StandRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  float b = std::clamp(bevel, 0.0f, std::min(radius, height) * 0.5f);
  const glm::vec3 up(0, 1, 0), side(1, 0, 0);
  // Each profile runs with the outside on its right as it climbs: the bottom, the side with its band, then
  // the rounded edge and the top, in to the centre.
  float bandTop = height * 0.55f, bandBottom = height * 0.3f;
  builder.Revolve({0, 0, 0}, up, side, {{0.0f, 0.0f}, {0.0f, radius}, {bandBottom, radius}}, segments, 1.0f,
                  sideColor);
  builder.Revolve({0, 0, 0}, up, side, {{bandBottom, radius + 0.004f}, {bandTop, radius + 0.004f}}, segments,
                  1.0f, bandColor);
  builder.Revolve({0, 0, 0}, up, side, {{bandTop, radius}, {height - b, radius}}, segments, 1.0f, sideColor);
  std::vector<ProfilePoint> top;
  for (int i = 0; i <= 6; ++i) {
    float a = glm::half_pi<float>() * static_cast<float>(i) / 6.0f;
    top.push_back({height - b + b * std::sin(a), radius - b + b * std::cos(a)});
  }
  top.push_back({height, (radius - b) * 0.5f});
  top.push_back({height, 0.0f});
  builder.Revolve({0, 0, 0}, up, side, top, segments, 1.0f, topColor);
}

}  // namespace game
