/*
 * Keeps a growing list of mesh copies and widens one world box as each is added, so neither needs
 * a pass over the earlier copies.
 */
#include "engine/render/instanced_mesh_renderer.h"

#include <algorithm>
#include <cstdint>

namespace engine {

void InstancedMeshRenderer::Reflect(Visitor& v) {
  v("mesh", mesh);
  ReflectMaterial(v);
  if (v.Dumping()) {
    int32_t instanceCount = static_cast<int32_t>(std::min<size_t>(instances_.size(), INT32_MAX));
    v("instanceCount", instanceCount);
  }
}

void InstancedMeshRenderer::Add(const glm::mat4& pose, Color color) {
  instances_.push_back({pose, color});
  if (!mesh) return;
  // The mesh's box, placed by the pose: its eight corners bound the copy.
  mesh->Settle();
  // Read only after Settle, since a mesh waiting for its recipe to be built has its bounds reset.
  const Bounds& local = mesh->bounds;
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                (corner & 4) ? local.max.z : local.min.z);
    glm::vec3 world = glm::vec3(pose * glm::vec4(p, 1.0f));
    if (instances_.size() == 1 && corner == 0) {
      worldBounds_ = {world, world};
    } else {
      worldBounds_.min = glm::min(worldBounds_.min, world);
      worldBounds_.max = glm::max(worldBounds_.max, world);
    }
  }
}

void InstancedMeshRenderer::Clear() {
  instances_.clear();
  worldBounds_ = {};
  // The count alone could not reveal a clear followed by as many new copies.
  ++generation_;
}

}  // namespace engine
