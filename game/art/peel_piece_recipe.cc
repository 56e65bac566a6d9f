#include "game/art/peel_piece_recipe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

void CountField(engine::Visitor& v, std::string_view name, int32_t& value, int32_t least, int32_t most) {
  if (!v.BeginField(name)) return;
  engine::VisitValue(v, value);
  if (v.Reading() && (value < least || value > most)) {
    v.Fail("from " + std::to_string(least) + " to " + std::to_string(most));
  }
  v.EndField();
}

// The point of a w × h rectangle (about the origin) pulled in onto its rounded outline where it lies beyond a
// corner's circle.
glm::vec2 IntoRoundedRect(glm::vec2 p, glm::vec2 half, float radius) {
  glm::vec2 inner = half - glm::vec2(radius);
  glm::vec2 core = glm::clamp(p, -inner, inner);
  glm::vec2 out = p - core;
  float length = glm::length(out);
  if (length <= radius || length == 0.0f) return p;
  return core + out * (radius / length);
}

// Signed distance from the rounded rectangle's outline: negative inside.
float RoundedRectDistance(glm::vec2 p, glm::vec2 half, float radius) {
  glm::vec2 q = glm::abs(p) - (half - glm::vec2(radius));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

void PeelPieceRecipe::Reflect(engine::Visitor& v) {
  v("size", size);
  v("cornerRadius", cornerRadius);
  CountField(v, "columns", columns, 2, 256);
  CountField(v, "rows", rows, 2, 256);
  CountField(v, "curls", curls, 1, 64);
  v("curlRadius", curlRadius);
  v("border", border);
  v("thickness", thickness);
  v("liftAngle", liftAngle);
  v("nodeRotation", nodeRotation);
  v("color", color);
  v("borderColor", borderColor);
  v("backColor", backColor);
  if (v.Reading() && !(size.x > 0.0f && size.y > 0.0f && curlRadius > 0.0f)) {
    v.Fail("a size and a curl radius above 0");
  }
}

void PeelPieceRecipe::PeeledPose(glm::vec3 flat, float progress, glm::vec3& position,
                                 glm::vec3& normal) const {
  float front = -size.x * 0.5f + size.x * std::clamp(progress, 0.0f, 1.0f);
  float behind = front - flat.x;  // how far this point has come off
  position = flat;
  normal = {0.0f, 0.0f, -1.0f};
  if (behind <= 0.0f) return;
  const float r = curlRadius;
  const float lift = glm::radians(std::clamp(liftAngle, 1.0f, 179.0f));
  // Round the bend: a circle of radius r touching the dress at the peel front, on the viewer's side.
  float angle = std::min(behind / r, lift);
  position = {front - r * std::sin(angle), flat.y, -r * (1.0f - std::cos(angle))};
  normal = {std::sin(angle), 0.0f, -std::cos(angle)};
  float straight = behind - lift * r;
  if (straight > 0.0f) position += glm::vec3(-std::cos(lift), 0.0f, -std::sin(lift)) * straight;
}

void PeelPieceRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  glm::vec2 half = size * 0.5f;
  float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const float skin = thickness * 0.5f;
  // Two layers of the same grid: the coloured front (towards -z) and the paper back.
  std::vector<glm::vec3> flats;
  std::vector<float> sides;  // -1 front, +1 back
  for (float side : {-1.0f, 1.0f}) {
    uint32_t first = builder.VertexCount();
    for (int32_t i = 0; i <= rows; ++i) {
      for (int32_t j = 0; j <= columns; ++j) {
        glm::vec2 uv(static_cast<float>(j) / static_cast<float>(columns),
                     static_cast<float>(i) / static_cast<float>(rows));
        glm::vec2 p = IntoRoundedRect((uv * 2.0f - 1.0f) * half, half, radius);
        engine::Color tint = side > 0.0f                                      ? backColor
                             : RoundedRectDistance(p, half, radius) > -border ? borderColor
                                                                              : color;
        flats.push_back({p, 0.0f});
        sides.push_back(side);
        builder.Vertex({p, side * skin}, {0.0f, 0.0f, side}, uv, tint);
      }
    }
    builder.Grid(first, rows + 1, columns);
  }

  // Each shape carries the sticker from one peel state to the next; a layer keeps its side of the middle.
  auto pose = [&](size_t v, float progress, glm::vec3& position, glm::vec3& normal) {
    glm::vec3 middle, front;
    PeeledPose(flats[v], progress, middle, front);
    float side = sides[v];
    position = middle - front * (side * skin);
    normal = front * -side;
  };
  std::vector<glm::vec3> lastPositions(flats.size()), lastNormals(flats.size());
  for (size_t v = 0; v < flats.size(); ++v) pose(v, 0.0f, lastPositions[v], lastNormals[v]);
  for (int32_t k = 0; k < curls; ++k) {
    float progress = static_cast<float>(k + 1) / static_cast<float>(curls);
    std::vector<glm::vec3> deltaPositions(flats.size()), deltaNormals(flats.size());
    for (size_t v = 0; v < flats.size(); ++v) {
      glm::vec3 position, normal;
      pose(v, progress, position, normal);
      deltaPositions[v] = position - lastPositions[v];
      deltaNormals[v] = normal - lastNormals[v];
      lastPositions[v] = position;
      lastNormals[v] = normal;
    }
    mesh.AddBlendShape("Curl_" + std::to_string(k), deltaPositions, deltaNormals);
  }

  // Built turned back by the node's rotation, so the sticker faces -z in the world.
  glm::mat3 turn = glm::mat3_cast(glm::inverse(engine::Euler(nodeRotation)));
  for (glm::vec3& p : mesh.positions) p = turn * p;
  for (glm::vec3& n : mesh.normals) n = turn * n;
  for (engine::BlendShape& shape : mesh.blendShapes) {
    for (glm::vec3& d : shape.deltaPositions) d = turn * d;
    for (glm::vec3& d : shape.deltaNormals) d = turn * d;
  }
}

}  // namespace game
