#include "engine/render/mesh_recipe.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"

namespace engine {
namespace {

constexpr int32_t kMaxSegments = 1024;

void SegmentsField(Visitor& v, int32_t& segments) {
  if (!v.BeginField("segments")) return;
  VisitValue(v, segments);
  if (v.Reading() && (segments < 3 || segments > kMaxSegments)) {
    v.Fail("from 3 to " + std::to_string(kMaxSegments) + " segments");
  }
  v.EndField();
}

uint32_t AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A quad whose corners are given as its front sees them: lower-left, lower-right, upper-right, upper-left.
void AddQuad(Mesh& mesh, uint32_t lowerLeft, uint32_t lowerRight, uint32_t upperRight, uint32_t upperLeft) {
  AddTriangle(mesh, lowerLeft, upperLeft, upperRight);
  AddTriangle(mesh, lowerLeft, upperRight, lowerRight);
}

// One flat face of a box or a quad: its outward normal, its up as a viewer in front of it sees it, half its
// size along each of the three axes.
void AddFace(Mesh& mesh, glm::vec3 normal, glm::vec3 up, glm::vec3 half, float offset) {
  // A viewer in front looks along -normal; in a left-handed frame their right is up × forward = normal × up.
  glm::vec3 right = glm::cross(normal, up);
  glm::vec3 centre = normal * offset;
  auto corner = [&](float x, float y) { return (centre + right * x + up * y) * half; };
  uint32_t lowerLeft = AddVertex(mesh, corner(-1, -1), normal, {0, 0});
  uint32_t lowerRight = AddVertex(mesh, corner(1, -1), normal, {1, 0});
  uint32_t upperRight = AddVertex(mesh, corner(1, 1), normal, {1, 1});
  uint32_t upperLeft = AddVertex(mesh, corner(-1, 1), normal, {0, 1});
  AddQuad(mesh, lowerLeft, lowerRight, upperRight, upperLeft);
}

// Columns that go round an upright axis: column j at angle 2π j / segments, counted so that a growing j runs
// to the right of a viewer outside (from +x towards +z).
glm::vec3 AroundY(float angle) {
  return {std::cos(angle), 0.0f, std::sin(angle)};
}

// A flat disc cap of a cylinder at height y facing `up` (+1 or -1).
void AddCap(Mesh& mesh, float radius, float y, float up, int32_t segments) {
  glm::vec3 normal(0.0f, up, 0.0f);
  uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(mesh.positions.size());
  for (int32_t j = 0; j < segments; ++j) {
    glm::vec3 around = AroundY(glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments));
    AddVertex(mesh, around * radius + glm::vec3(0.0f, y, 0.0f), normal,
              {around.x * 0.5f + 0.5f, around.z * 0.5f + 0.5f});
  }
  for (int32_t j = 0; j < segments; ++j) {
    uint32_t a = first + static_cast<uint32_t>(j);
    uint32_t b = first + static_cast<uint32_t>((j + 1) % segments);
    // Seen from above, the angle grows anticlockwise (x towards z); from below, clockwise.
    if (up > 0.0f) {
      AddTriangle(mesh, centre, b, a);
    } else {
      AddTriangle(mesh, centre, a, b);
    }
  }
}

}  // namespace

void BoxRecipe::Build(Mesh& mesh) const {
  glm::vec3 half = size * 0.5f;
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  AddFace(mesh, x, y, half, 1.0f);
  AddFace(mesh, -x, y, half, 1.0f);
  AddFace(mesh, y, z, half, 1.0f);
  AddFace(mesh, -y, -z, half, 1.0f);
  AddFace(mesh, z, y, half, 1.0f);
  AddFace(mesh, -z, y, half, 1.0f);
}

void QuadRecipe::Build(Mesh& mesh) const {
  AddFace(mesh, {0, 0, -1}, {0, 1, 0}, glm::vec3(size * 0.5f, 1.0f), 0.0f);
}

void SphereRecipe::Reflect(Visitor& v) {
  v("radius", radius);
  SegmentsField(v, segments);
}

void SphereRecipe::Build(Mesh& mesh) const {
  const int32_t columns = std::max(segments, 3);
  const int32_t rings = std::max(columns / 2, 2);
  // A seam column is repeated so the texture wraps once around without a jump.
  for (int32_t i = 0; i <= rings; ++i) {
    float latitude = glm::pi<float>() * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
    for (int32_t j = 0; j <= columns; ++j) {
      float longitude = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(columns);
      glm::vec3 normal = AroundY(longitude) * std::cos(latitude) + glm::vec3(0.0f, std::sin(latitude), 0.0f);
      AddVertex(mesh, normal * radius, normal,
                {static_cast<float>(j) / static_cast<float>(columns),
                 static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  auto at = [&](int32_t i, int32_t j) { return static_cast<uint32_t>(i * (columns + 1) + j); };
  for (int32_t i = 0; i < rings; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      // The quads next to the poles have a corner pair on the pole: one triangle each.
      if (i > 0) AddTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1));
      if (i < rings - 1) AddTriangle(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1));
    }
  }
}

void CylinderRecipe::Reflect(Visitor& v) {
  v("radius", radius);
  v("height", height);
  SegmentsField(v, segments);
}

void CylinderRecipe::Build(Mesh& mesh) const {
  const int32_t columns = std::max(segments, 3);
  const float half = height * 0.5f;
  uint32_t first = static_cast<uint32_t>(mesh.positions.size());
  for (int32_t j = 0; j <= columns; ++j) {
    float u = static_cast<float>(j) / static_cast<float>(columns);
    glm::vec3 normal = AroundY(glm::two_pi<float>() * u);
    AddVertex(mesh, normal * radius + glm::vec3(0.0f, -half, 0.0f), normal, {u, 0.0f});
    AddVertex(mesh, normal * radius + glm::vec3(0.0f, half, 0.0f), normal, {u, 1.0f});
  }
  for (int32_t j = 0; j < columns; ++j) {
    uint32_t bottom = first + static_cast<uint32_t>(j) * 2;
    AddQuad(mesh, bottom, bottom + 2, bottom + 3, bottom + 1);
  }
  AddCap(mesh, radius, half, 1.0f, columns);
  AddCap(mesh, radius, -half, -1.0f, columns);
}

}  // namespace engine
