#include "engine/render/mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

// A list that is empty or holds one entry per vertex, refused otherwise.
template <class T>
void VertexListField(Visitor& v, std::string_view name, std::vector<T>& list, size_t vertexCount) {
  if (!v.BeginField(name)) return;
  VisitValue(v, list);
  if (v.Reading() && !list.empty() && list.size() != vertexCount) {
    v.Fail("no entries or one per vertex (" + std::to_string(vertexCount) + ")");
  }
  v.EndField();
}

void IndicesField(Visitor& v, std::vector<uint32_t>& indices, size_t vertexCount) {
  if (!v.BeginField("indices")) return;
  std::vector<int32_t> raw(indices.size());
  std::transform(indices.begin(), indices.end(), raw.begin(),
                 [](uint32_t i) { return static_cast<int32_t>(i); });
  VisitValue(v, raw);
  if (v.Reading()) {
    bool valid = raw.size() % 3 == 0 && std::all_of(raw.begin(), raw.end(), [&](int32_t i) {
                   return i >= 0 && static_cast<size_t>(i) < vertexCount;
                 });
    if (!valid) {
      v.Fail("three vertex indices per triangle, each from 0 to " + std::to_string(vertexCount) + " - 1");
    }
    indices.assign(raw.begin(), raw.end());
  }
  v.EndField();
}

// Exactly +0 in every part. A -0 counts as a delta, so that a file's lists are written back as they were read.
bool IsZero(glm::vec3 d) {
  return d == glm::vec3(0.0f) && !std::signbit(d.x) && !std::signbit(d.y) && !std::signbit(d.z);
}

// A shape from one delta per vertex (deltaNormals empty or as long as deltaPositions), keeping the vertices
// it moves.
BlendShape FromDense(std::string name, const std::vector<glm::vec3>& deltaPositions,
                     const std::vector<glm::vec3>& deltaNormals) {
  BlendShape shape;
  shape.name = std::move(name);
  shape.hasNormals = !deltaNormals.empty();
  for (size_t i = 0; i < deltaPositions.size(); ++i) {
    glm::vec3 normal = shape.hasNormals ? deltaNormals[i] : glm::vec3(0.0f);
    if (IsZero(deltaPositions[i]) && IsZero(normal)) continue;
    shape.Move(static_cast<uint32_t>(i), deltaPositions[i], normal);
  }
  return shape;
}

// A blend shape as files hold it: one delta per vertex.
struct BlendShapeInFile {
  std::string name;
  std::vector<glm::vec3> deltaPositions;  // one per vertex
  std::vector<glm::vec3> deltaNormals;    // one per vertex, or none: the shape leaves the normals alone

  BlendShapeInFile() = default;
  BlendShapeInFile(const BlendShape& shape, size_t vertexCount)
      : name(shape.name), deltaPositions(vertexCount, glm::vec3(0.0f)) {
    if (shape.hasNormals) deltaNormals.assign(vertexCount, glm::vec3(0.0f));
    for (size_t i = 0; i < shape.vertices.size(); ++i) {
      uint32_t vertex = shape.vertices[i];
      if (vertex >= vertexCount) break;
      deltaPositions[vertex] = shape.deltaPositions[i];
      if (shape.hasNormals) deltaNormals[vertex] = shape.deltaNormals[i];
    }
  }

  void Reflect(Visitor& v) {
    v("name", name);
    v("deltaPositions", deltaPositions);
    v("deltaNormals", deltaNormals);
  }
};

// The shapes go through their file form one at a time, so a mesh never holds every shape's full lists at
// once.
void BlendShapesField(Visitor& v, std::vector<BlendShape>& shapes, size_t vertexCount) {
  if (!v.BeginField("blendShapes")) return;
  size_t count = v.BeginList(shapes.size(), false);
  if (v.Reading()) shapes.assign(count, BlendShape{});
  std::optional<std::string> refused;  // the name of the first shape whose lists are the wrong length
  for (size_t i = 0; i < count; ++i) {
    v.BeginElement(i);
    BlendShapeInFile file =
        !v.Reading() && i < shapes.size() ? BlendShapeInFile(shapes[i], vertexCount) : BlendShapeInFile();
    VisitValue(v, file);
    if (v.Reading()) {
      bool valid = file.deltaPositions.size() == vertexCount &&
                   (file.deltaNormals.empty() || file.deltaNormals.size() == vertexCount);
      if (valid) {
        shapes[i] = FromDense(std::move(file.name), file.deltaPositions, file.deltaNormals);
      } else if (!refused) {
        refused = file.name;
      }
    }
    v.EndElement();
  }
  v.EndList();
  if (refused) {
    v.Fail("blend shapes with one delta position per vertex (" + std::to_string(vertexCount) +
           ") and no delta normals or one per vertex; \"" + *refused + "\" does not");
  }
  v.EndField();
}

}  // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

void Mesh::Reflect(Visitor& v) {
  v("recipe", recipe);
  // The recipe says it all; the lists it builds are not written out.
  if (!v.Reading() && recipe) return;
  v("positions", positions);
  VertexListField(v, "normals", normals, positions.size());
  VertexListField(v, "uvs", uvs, positions.size());
  VertexListField(v, "colors", colors, positions.size());
  VertexListField(v, "secondaryUvs", secondaryUvs, positions.size());
  IndicesField(v, indices, positions.size());
  BlendShapesField(v, blendShapes, positions.size());
  if (v.Reading() && recipe && !positions.empty()) v.Fail("a recipe or vertex lists, not both");
}

void Mesh::OnLoaded() {
  if (recipe) {
    BuildWhenRead();
    return;
  }
  if (normals.empty() && !indices.empty()) RecalculateNormals();
  MarkChanged();
}

int Mesh::BlendShapeIndex(std::string_view name) const {
  Settle();
  for (size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

glm::vec3 BlendShape::DeltaPositionOf(uint32_t vertex) const {
  auto at = std::lower_bound(vertices.begin(), vertices.end(), vertex);
  if (at == vertices.end() || *at != vertex) return glm::vec3(0.0f);
  return deltaPositions[static_cast<size_t>(at - vertices.begin())];
}

glm::vec3 BlendShape::DeltaNormalOf(uint32_t vertex) const {
  auto at = std::lower_bound(vertices.begin(), vertices.end(), vertex);
  if (!hasNormals || at == vertices.end() || *at != vertex) return glm::vec3(0.0f);
  return deltaNormals[static_cast<size_t>(at - vertices.begin())];
}

void BlendShape::Move(uint32_t vertex, glm::vec3 deltaPosition, glm::vec3 deltaNormal) {
  assert((vertices.empty() || vertices.back() < vertex) &&
         "a blend shape lists its vertices in ascending order");
  vertices.push_back(vertex);
  deltaPositions.push_back(deltaPosition);
  if (hasNormals) deltaNormals.push_back(deltaNormal);
}

int Mesh::AddBlendShape(std::string name, const std::vector<glm::vec3>& deltaPositions,
                        const std::vector<glm::vec3>& deltaNormals) {
  assert(deltaPositions.size() == positions.size() && "a blend shape has one delta position per vertex");
  assert((deltaNormals.empty() || deltaNormals.size() == positions.size()) &&
         "a blend shape has no delta normals or one per vertex");
  return AddBlendShape(FromDense(std::move(name), deltaPositions, deltaNormals));
}

int Mesh::AddBlendShape(BlendShape shape) {
  assert(shape.deltaPositions.size() == shape.vertices.size() &&
         shape.deltaNormals.size() == (shape.hasNormals ? shape.vertices.size() : 0) &&
         "a blend shape has one delta position, and one delta normal or none, per listed vertex");
  assert(std::is_sorted(shape.vertices.begin(), shape.vertices.end()) &&
         (shape.vertices.empty() || shape.vertices.back() < positions.size()) &&
         "a blend shape lists vertices of the mesh in ascending order");
  blendShapes.push_back(std::move(shape));
  ++version_;
  return static_cast<int>(blendShapes.size()) - 1;
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  secondaryUvs.clear();
  indices.clear();
  blendShapes.clear();
  bounds = {};
  buildPending_ = false;
  ++version_;
}

void Mesh::BuildWhenRead() {
  if (!recipe) return;
  Clear();
  buildPending_ = true;
}

void Mesh::Build() {
  if (!recipe) return;
  Clear();
  recipe->Build(*this);
  // A recipe grows the lists a vertex at a time, which leaves each up to half spare (a third of a recipe
  // mesh's lists, over the game's meshes); a built mesh does not grow again, so the spare goes back.
  positions.shrink_to_fit();
  normals.shrink_to_fit();
  uvs.shrink_to_fit();
  colors.shrink_to_fit();
  secondaryUvs.shrink_to_fit();
  indices.shrink_to_fit();
  blendShapes.shrink_to_fit();
  for (BlendShape& shape : blendShapes) {
    shape.vertices.shrink_to_fit();
    shape.deltaPositions.shrink_to_fit();
    shape.deltaNormals.shrink_to_fit();
  }
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sums(positions.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t];
    uint32_t b = indices[t + 1];
    uint32_t c = indices[t + 2];
    // Twice the triangle's area, out of its front.
    glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  normals.resize(positions.size());
  for (size_t i = 0; i < sums.size(); ++i) {
    float length = glm::length(sums[i]);
    normals[i] = length > 0.0f ? sums[i] / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  bounds = {positions.front(), positions.front()};
  for (glm::vec3 p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

}  // namespace engine
