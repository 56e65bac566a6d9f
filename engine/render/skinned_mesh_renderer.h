// Draws a mesh deformed by its blend shapes. Each blend shape has a weight, 0 (no effect) to 100 (the
// shape's full deltas); the drawn vertices are
//   position = base + Σ weight / 100 × delta position,
//   normal   = normalise(base + Σ weight / 100 × delta normal).
// The blended lists are worked out when asked for and kept until a weight (or the mesh) changes;
// DeformVersion() counts the changes, so a backend uploads the vertices again only then.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "SkinnedMeshRenderer";

  void Reflect(Visitor& v) override;

  std::shared_ptr<Mesh> mesh;

  int BlendShapeCount() const { return mesh ? mesh->BlendShapeCount() : 0; }
  // The index of the mesh's blend shape of that name, or -1.
  int BlendShapeIndex(std::string_view name) const { return mesh ? mesh->BlendShapeIndex(name) : -1; }
  // A weight for a shape the mesh does not have is refused with an error in the log.
  void SetBlendShapeWeight(int index, float weight);
  void SetBlendShapeWeight(std::string_view name, float weight);
  // 0 for a shape never weighted (or one the mesh does not have).
  float GetBlendShapeWeight(int index) const;
  float GetBlendShapeWeight(std::string_view name) const {
    return GetBlendShapeWeight(BlendShapeIndex(name));
  }

  // The mesh's vertices with the blend shapes applied (empty without a mesh).
  const std::vector<glm::vec3>& BlendedPositions() const;
  const std::vector<glm::vec3>& BlendedNormals() const;
  // Grows each time the blended vertices change.
  uint64_t DeformVersion() const;

 private:
  // Works the blended lists out again if a weight or the mesh has changed since.
  void Refresh() const;

  std::vector<float> weights_;  // by blend shape index; shorter than the shape list when the rest are 0
  uint64_t weightsVersion_ = 0;

  struct Blended {
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    uint64_t weightsVersion = 0;
    bool valid = false;
    uint64_t version = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
  };
  mutable Blended blended_;
};

}  // namespace engine
