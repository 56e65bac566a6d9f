/*
 * Stores blend shape weights and deforms the mesh on the CPU when the result is asked for. Setters
 * and scene reading only change weights_ and raise weightsVersion_; the three const getters call
 * Refresh, which compares that counter and the mesh's identity and version with the cached ones
 * and rebuilds on a difference.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/node.h"
#include "engine/log/log.h"

namespace engine {

void SkinnedMeshRenderer::Reflect(Visitor& v) {
  v("mesh", mesh);
  ReflectMaterial(v);
  v("blendShapeWeights", weights_);
  // Reading fills weights_ without going through SetBlendShapeWeight, so the cached vertices must
  // be made out of date here.
  if (v.Reading()) ++weightsVersion_;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) {
    Log::Error("SkinnedMeshRenderer on \"" + (GetNode() ? GetNode()->Name() : std::string()) +
               "\": no blend shape " + std::to_string(index) + " (the mesh \"" + (mesh ? mesh->Name() : "") +
               "\" has " + std::to_string(BlendShapeCount()) + ")");
    return;
  }
  size_t at = static_cast<size_t>(index);
  if (at >= weights_.size()) {
    // A missing entry already reads as 0, so storing one would only grow the list and force a
    // rebuild.
    if (weight == 0.0f) return;
    // With an empty list, setting index 3 makes four entries, the first three 0.
    weights_.resize(at + 1, 0.0f);
  }
  if (weights_[at] == weight) return;
  weights_[at] = weight;
  ++weightsVersion_;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
  int index = BlendShapeIndex(name);
  if (index < 0) {
    Log::Error("SkinnedMeshRenderer on \"" + (GetNode() ? GetNode()->Name() : std::string()) +
               "\": no blend shape named \"" + std::string(name) + "\" in the mesh \"" +
               (mesh ? mesh->Name() : "") + "\"");
    return;
  }
  SetBlendShapeWeight(index, weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  // This also catches the -1 that a lookup by an unknown name passes in.
  if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<size_t>(index)];
}

const std::vector<glm::vec3>& SkinnedMeshRenderer::BlendedPositions() const {
  Refresh();
  return blended_.positions;
}

const std::vector<glm::vec3>& SkinnedMeshRenderer::BlendedNormals() const {
  Refresh();
  return blended_.normals;
}

uint64_t SkinnedMeshRenderer::DeformVersion() const {
  Refresh();
  return blended_.version;
}

void SkinnedMeshRenderer::Refresh() const {
  const Mesh* current = mesh.get();
  uint64_t meshVersion = current ? current->Version() : 0;
  // Without the valid flag, a new renderer with no mesh would match the zeroed cache and never
  // count its first build.
  if (blended_.valid && blended_.mesh == current && blended_.meshVersion == meshVersion &&
      blended_.weightsVersion == weightsVersion_) {
    return;
  }
  blended_.valid = true;
  blended_.mesh = current;
  blended_.meshVersion = meshVersion;
  blended_.weightsVersion = weightsVersion_;
  ++blended_.version;
  if (!current) {
    blended_.positions.clear();
    blended_.normals.clear();
    return;
  }
  // Each rebuild starts from the base mesh, so deltas from an earlier build do not pile up.
  blended_.positions = current->positions;
  blended_.normals = current->normals;
  bool normalsMoved = false;
  // Weights outlive a change of mesh, so the list may be longer than the new mesh's shapes; the
  // surplus is kept but not applied.
  size_t shapes = std::min(weights_.size(), current->blendShapes.size());
  for (size_t s = 0; s < shapes; ++s) {
    // A weight of 50 gives 0.5, so a delta of 2 moves the vertex by 1.
    float amount = weights_[s] / 100.0f;
    if (amount == 0.0f) continue;
    const BlendShape& shape = current->blendShapes[s];
    // Vertices a shape does not list have zero deltas, which would add nothing.
    for (size_t i = 0; i < shape.vertices.size(); ++i) {
      uint32_t vertex = shape.vertices[i];
      if (vertex < blended_.positions.size()) blended_.positions[vertex] += shape.deltaPositions[i] * amount;
    }
    if (!shape.hasNormals) continue;
    normalsMoved = true;
    for (size_t i = 0; i < shape.vertices.size(); ++i) {
      uint32_t vertex = shape.vertices[i];
      if (vertex < blended_.normals.size()) blended_.normals[vertex] += shape.deltaNormals[i] * amount;
    }
  }
  // Untouched normals stay exactly as the mesh has them, with no normalising.
  if (!normalsMoved) return;
  for (size_t i = 0; i < blended_.normals.size(); ++i) {
    float length = glm::length(blended_.normals[i]);
    // Deltas that cancel a normal out leave the base one.
    blended_.normals[i] = length > 1e-6f ? blended_.normals[i] / length : current->normals[i];
  }
}

}  // namespace engine
