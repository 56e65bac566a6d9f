/*
 * Appends solids to a mesh it refers to but does not own. Ellipsoids and capsules are reduced to a
 * profile for Revolve(), which writes rings of vertices and has Grid() join them; RoundedBox()
 * does the same with six flat grids. Triangles pass through Triangle(), which reads positions and
 * normals back from the mesh, so vertices must be added before the faces that use them.
 */
#include "game/art/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace game {
namespace {

glm::vec3 AnyPerpendicular(glm::vec3 axis) {
  // Crossing with a nearly parallel vector gives almost zero, which cannot be normalized, so an
  // axis close to y is crossed with x instead.
  glm::vec3 other = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(other, axis));
}

}  // namespace

MeshBuilder::MeshBuilder(engine::Mesh& mesh) : mesh_(mesh) {}

// The four arrays grow together, so one index serves them all.
uint32_t MeshBuilder::Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, engine::Color color) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(normal);
  mesh_.uvs.push_back(uv);
  mesh_.colors.push_back(color);
  return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  const auto& p = mesh_.positions;
  // Its length is twice the triangle's area, so the limit below drops areas under about 5e-9.
  glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
  // Corners that meet (the tip of a revolved profile) make no triangle.
  if (glm::dot(face, face) < 1e-16f) return;
  glm::vec3 normals = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
  if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Split along the diagonal from a to c. Where two corners meet at a pole, one half is dropped and
// the other still closes the surface.
void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::Grid(uint32_t first, int rows, int columns) {
  // With 4 columns a row holds 5 vertices, so row 1 starts at first + 5.
  auto at = [&](int row, int column) { return first + static_cast<uint32_t>(row * (columns + 1) + column); };
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j < columns; ++j) Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  }
}

void MeshBuilder::Revolve(glm::vec3 base, glm::vec3 axis, glm::vec3 side,
                          const std::vector<ProfilePoint>& profile, int segments, float squash,
                          engine::Color color) {
  // Too short a profile or too few segments adds nothing to the mesh.
  if (profile.size() < 2 || segments < 3) return;
  glm::vec3 third = glm::cross(axis, side);
  uint32_t first = VertexCount();
  const size_t last = profile.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    // The slope at a point is taken between its two neighbours, or from the point itself at either
    // end, which smooths the normals along the profile.
    const ProfilePoint& before = profile[i == 0 ? 0 : i - 1];
    const ProfilePoint& after = profile[i == last ? last : i + 1];
    glm::vec2 tangent(after.along - before.along, after.radius - before.radius);
    float tangentLength = glm::length(tangent);
    if (tangentLength > 0.0f) tangent /= tangentLength;
    // The last column repeats the first one's place with u at 1 instead of 0, so the texture does
    // not run backwards across the seam.
    for (int j = 0; j <= segments; ++j) {
      float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(angle), s = std::sin(angle);
      glm::vec3 radial = side * c + third * (s * squash);
      // Perpendicular to the profile's slope: a straight wall, tangent (1, 0), gives a purely
      // radial normal. Dividing by squash, where the position multiplies, keeps it square to the
      // flattened section, so squash must not be 0. The profile has to advance along the axis; run
      // backwards, its normals and therefore its triangles face inwards.
      glm::vec3 normal = (side * c + third * (s / squash)) * tangent.x - axis * tangent.y;
      float normalLength = glm::length(normal);
      normal = normalLength > 0.0f ? normal / normalLength : axis;
      glm::vec3 position = base + axis * profile[i].along + radial * profile[i].radius;
      Vertex(position, normal,
             {static_cast<float>(j) / static_cast<float>(segments),
              static_cast<float>(i) / static_cast<float>(last)},
             color);
    }
  }
  Grid(first, static_cast<int>(profile.size()), segments);
}

void MeshBuilder::Ellipsoid(glm::vec3 centre, glm::vec3 radii, int segments, engine::Color color) {
  std::vector<ProfilePoint> profile;
  const int steps = std::max(segments / 2, 4);
  for (int i = 0; i <= steps; ++i) {
    float latitude = glm::pi<float>() * (static_cast<float>(i) / static_cast<float>(steps) - 0.5f);
    profile.push_back({radii.y * std::sin(latitude), radii.x * std::cos(latitude)});
  }
  // The ring's radius comes from x and squash stretches it to z, so radii.x must not be 0.
  Revolve(centre, {0, 1, 0}, {1, 0, 0}, profile, segments, radii.z / radii.x, color);
}

std::vector<ProfilePoint> MeshBuilder::Arc(float from, float to, int steps) {
  std::vector<ProfilePoint> points;
  float centre = (from + to) * 0.5f, radius = (to - from) * 0.5f;
  for (int i = 0; i <= steps; ++i) {
    float angle = glm::pi<float>() * (static_cast<float>(i) / static_cast<float>(steps) - 0.5f);
    // When from is greater than to, the signed radius makes the points run downwards, while the
    // absolute value keeps their distance from the axis positive. Arc(1, 3, 2) gives along 1, 2, 3
    // with radii 0, 1, 0.
    points.push_back({centre + radius * std::sin(angle), std::abs(radius) * std::cos(angle)});
  }
  return points;
}

void MeshBuilder::Capsule(glm::vec3 from, glm::vec3 to, float radius, int segments, engine::Color color) {
  glm::vec3 span = to - from;
  float length = glm::length(span);
  // Without a length there is no direction to divide out, so the capsule becomes a ball.
  if (length <= 0.0f) {
    Ellipsoid(from, glm::vec3(radius), segments, color);
    return;
  }
  glm::vec3 axis = span / length;
  std::vector<ProfilePoint> profile;
  const int capSteps = std::max(segments / 4, 2);
  for (int i = 0; i <= capSteps; ++i) {
    float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(capSteps);
    profile.push_back({-radius * std::cos(angle), radius * std::sin(angle)});
  }
  // The second cap starts at full radius, so the band between the two caps forms the straight
  // wall. The caps add radius at both ends, making the whole length + 2 * radius.
  for (int i = 0; i <= capSteps; ++i) {
    float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(capSteps);
    profile.push_back({length + radius * std::sin(angle), radius * std::cos(angle)});
  }
  Revolve(from, axis, AnyPerpendicular(axis), profile, segments, 1.0f, color);
}

void MeshBuilder::RoundedBox(glm::vec3 centre, glm::vec3 size, float radius, int segments,
                             engine::Color color) {
  glm::vec3 half = size * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  glm::vec3 inner = half - glm::vec3(radius);
  const int steps = std::max(segments, 1);
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 normal = axes[axis] * sign;
      glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      uint32_t first = VertexCount();
      for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
          float a = 2.0f * static_cast<float>(j) / static_cast<float>(steps) - 1.0f;
          float b = 2.0f * static_cast<float>(i) / static_cast<float>(steps) - 1.0f;
          glm::vec3 onBox = (normal + u * a + v * b) * half;
          // The nearest point of the box shrunk by radius; the vertex is then set radius away from
          // it. On a 2-unit cube with radius 0.5, (1, 1, 0) has its core at (0.5, 0.5, 0) and
          // moves in to about (0.85, 0.85, 0).
          glm::vec3 core = glm::clamp(onBox, -inner, inner);
          glm::vec3 out = onBox - core;
          float outLength = glm::length(out);
          // With radius 0 the core is the point itself, leaving no direction, so the face's own
          // normal is used.
          glm::vec3 direction = outLength > 0.0f ? out / outLength : normal;
          Vertex(centre + core + direction * radius, direction,
                 {static_cast<float>(j) / static_cast<float>(steps),
                  static_cast<float>(i) / static_cast<float>(steps)},
                 color);
        }
      }
      Grid(first, steps + 1, steps);
    }
  }
}

void MeshBuilder::Transform(uint32_t first, const glm::mat4& transform) {
  // The inverse transpose keeps normals perpendicular under uneven scaling, and needs a transform
  // that can be inverted. Indices are not rewound, so it must not mirror either.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = first; i < mesh_.positions.size(); ++i) {
    mesh_.positions[i] = glm::vec3(transform * glm::vec4(mesh_.positions[i], 1.0f));
    mesh_.normals[i] = glm::normalize(normalMatrix * mesh_.normals[i]);
  }
}

}  // namespace game
