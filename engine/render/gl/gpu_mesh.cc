/*
 * Puts one mesh on the GPU and points the vertex attributes at it. The constructor records the
 * per-vertex layout once in the vertex array, Upload turns the separate MeshData spans into
 * interleaved Vertex records and fills the buffers, and Bind adds the per-instance half just
 * before a draw. The instance slots get no pointer until Bind runs, so a draw needs Upload first
 * and then Bind. Both Upload and the constructor leave no vertex array bound.
 */
#include "engine/render/gl/gpu_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/gl/gl_uniforms.h"

namespace engine::gl {
namespace {

// The byte layout the attribute pointers below describe. Offsets are 0, 12, 24, 32 and 36 with a
// stride of 48: the four colour bytes fill one 4-byte slot, so no padding appears. The offsets
// come from offsetof, but component counts and types must be kept in step by hand.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
  float secondaryUv[3];
};

// Clamps first, so out-of-range colours saturate instead of wrapping: 0.5 gives 127.5 and rounds
// to 128, 1.2 gives 255.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(std::string_view label) {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  // The array buffer binding is not part of the vertex array; each glVertexAttribPointer call
  // captures the buffer bound at that moment, so this has to come before them.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(attribute::kPosition);
  glVertexAttribPointer(attribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(attribute::kNormal);
  glVertexAttribPointer(attribute::kNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(attribute::kUv);
  glVertexAttribPointer(attribute::kUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(attribute::kColor);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(attribute::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        Offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(attribute::kSecondaryUv);
  glVertexAttribPointer(attribute::kSecondaryUv, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(offsetof(Vertex, secondaryUv)));
  // A mat4 attribute takes four consecutive locations, one vec4 column each. Divisor 1 advances
  // them once per instance instead of once per vertex.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(attribute::kInstanceModel + column);
    glVertexAttribDivisor(attribute::kInstanceModel + column, 1);
  }
  glEnableVertexAttribArray(attribute::kInstanceTint);
  glVertexAttribDivisor(attribute::kInstanceTint, 1);
  glBindVertexArray(0);
  NameObject(kLabelVertexArray, vertexArray_, label);
  NameObject(kLabelBuffer, vertexBuffer_, label);
  NameObject(kLabelBuffer, indexBuffer_, label);
  SNIP_GL_CHECK("making a vertex array");
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vertexArray_);
  GLuint buffers[] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
}

// The number of positions sets the vertex count; each other span is checked per index, so an empty
// or short one falls back to its default for the vertices it lacks.
void GpuMesh::Upload(const MeshData& data) {
  std::vector<Vertex> vertices(data.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    glm::vec3 p = data.positions[i];
    glm::vec3 n = i < data.normals.size() ? data.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec2 uv = i < data.uvs.size() ? data.uvs[i] : glm::vec2(0.0f);
    Color c = i < data.colors.size() ? data.colors[i] : Color::White();
    // The third component is how much of the secondary texture shows, hence 1 with the plain uvs.
    glm::vec3 s = i < data.secondaryUvs.size() ? data.secondaryUvs[i] : glm::vec3(uv, 1.0f);
    v = {{p.x, p.y, p.z},
         {n.x, n.y, n.z},
         {uv.x, uv.y},
         {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
         {s.x, s.y, s.z}};
  }
  // The vertex array holds the index buffer binding; bind it first so the element buffer goes to this mesh.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  size_t vertexBytes = vertices.size() * sizeof(Vertex);
  // The store only grows. After 100 vertices (4800 bytes), an upload of 60 overwrites the first
  // 2880 bytes and keeps the capacity at 4800; the stale tail stays unread as long as the new
  // indices stay below 60.
  if (vertexBytes > vertexCapacity_) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), GL_DYNAMIC_DRAW);
    vertexCapacity_ = vertexBytes;
  } else if (vertexBytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
  }
  size_t indexBytes = data.indices.size() * sizeof(uint32_t);
  if (indexBytes > indexCapacity_) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), data.indices.data(),
                 GL_STATIC_DRAW);
    indexCapacity_ = indexBytes;
  } else if (indexBytes > 0) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), data.indices.data());
  }
  glBindVertexArray(0);
  // Counts indices, not triangles, and is the new count even when the buffer kept a larger store.
  indexCount_ = static_cast<GLsizei>(data.indices.size());
  ++uploads_;
  SNIP_GL_CHECK("uploading a mesh");
}

// The first instance is chosen by moving the attribute offsets, so the pointers are set again on
// each call. With the 80-byte InstanceData and firstInstance 3, base is 240 and model column 2
// starts at 240 + 32 = 272. The vertex array stays bound for the draw that follows.
void GpuMesh::Bind(GLuint instanceBuffer, size_t firstInstance) const {
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  constexpr GLsizei stride = sizeof(InstanceData);
  size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(attribute::kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(attribute::kInstanceTint, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(InstanceData, tint)));
}

}  // namespace engine::gl
