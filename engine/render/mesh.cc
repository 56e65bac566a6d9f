#include "engine/render/mesh.h"

#include <algorithm>
#include <cassert>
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

void BlendShapesField(Visitor& v, std::vector<BlendShape>& shapes, size_t vertexCount) {
  if (!v.BeginField("blendShapes")) return;
  VisitValue(v, shapes);
  if (v.Reading()) {
    for (const BlendShape& shape : shapes) {
      bool valid = shape.deltaPositions.size() == vertexCount &&
                   (shape.deltaNormals.empty() || shape.deltaNormals.size() == vertexCount);
      if (!valid) {
        v.Fail("blend shapes with one delta position per vertex (" + std::to_string(vertexCount) +
               ") and no delta normals or one per vertex; \"" + shape.name + "\" does not");
      }
    }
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
    Build();
    return;
  }
  if (normals.empty() && !indices.empty()) RecalculateNormals();
  MarkChanged();
}

int Mesh::BlendShapeIndex(std::string_view name) const {
  for (size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Mesh::AddBlendShape(std::string name, std::vector<glm::vec3> deltaPositions,
                        std::vector<glm::vec3> deltaNormals) {
  assert(deltaPositions.size() == positions.size() && "a blend shape has one delta position per vertex");
  assert((deltaNormals.empty() || deltaNormals.size() == positions.size()) &&
         "a blend shape has no delta normals or one per vertex");
  blendShapes.push_back({std::move(name), std::move(deltaPositions), std::move(deltaNormals)});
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
  ++version_;
}

void Mesh::Build() {
  if (!recipe) return;
  Clear();
  recipe->Build(*this);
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
