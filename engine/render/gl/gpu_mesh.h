// Vertex and index buffers on the GPU, in one vertex array object: interleaved position, normal, uv and
// colour per vertex, and the per-instance slots (model matrix, tint) that every mesh draw reads from the
// frame's instance buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/gl/gl_api.h"

namespace engine::gl {

// What each drawn copy of a mesh gets: where it stands and a colour it is multiplied by.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 tint{1.0f};
};

struct MeshData {
  std::span<const glm::vec3> positions;
  std::span<const glm::vec3> normals;       // empty or one per vertex
  std::span<const glm::vec2> uvs;           // empty or one per vertex
  std::span<const Color> colors;            // empty or one per vertex
  std::span<const glm::vec3> secondaryUvs;  // empty or one per vertex
  std::span<const uint32_t> indices;
};

class GpuMesh {
 public:
  explicit GpuMesh(std::string_view label);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the vertices and triangles. Missing normals read as (0, 1, 0), uvs as 0, colours as white,
  // secondary uvs as the uvs, shown in full.
  void Upload(const MeshData& data);
  GLsizei IndexCount() const { return indexCount_; }
  uint64_t Uploads() const { return uploads_; }

  // Binds the vertex array and points its instance slots at `instanceBuffer` from `firstInstance` on.
  void Bind(GLuint instanceBuffer, size_t firstInstance) const;

 private:
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLsizei indexCount_ = 0;
  size_t vertexCapacity_ = 0;
  size_t indexCapacity_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace engine::gl
