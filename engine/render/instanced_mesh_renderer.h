// Draws many copies of one mesh with one material, each with its own pose and colour: the copies are not nodes
// but entries in the renderer's own list, so making one costs the same however many there are, and the GPU
// backend draws them all with one instanced draw call, uploading only the copies added since the last frame.
//
//   auto* tufts = container->AddComponent<engine::InstancedMeshRenderer>();
//   tufts->mesh = loop; tufts->sharedMaterial = wool;
//   tufts->Add(engine::TransformMatrix(position, rotation, glm::vec3(1.0f)), colour);   // amortised O(1)
//
// A copy stands where its matrix puts it in the world, whatever the renderer's node does later; the node's
// layer, active flag and the enabled flag decide, for all copies at once, whether and for which cameras they
// draw. A copy's colour multiplies the material's and the mesh's vertex colours. Copies are only ever added
// (or all cleared): the backends rely on it to upload the new ones alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class InstancedMeshRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "InstancedMeshRenderer";

  struct Instance {
    glm::mat4 pose{1.0f};  // local to world
    Color color = Color::White();
  };

  // The copies are run-time state: dumps show how many there are, not each one.
  void Reflect(Visitor& v) override;

  std::shared_ptr<Mesh> mesh;

  // Adds one copy; the copies made before are not touched.
  void Add(const glm::mat4& pose, Color color);
  // Removes every copy.
  void Clear();

  size_t Count() const { return instances_.size(); }
  std::span<const Instance> Instances() const { return instances_; }
  // The world box round every copy's mesh bounds (empty before the first copy or without a mesh).
  const Bounds& WorldBounds() const { return worldBounds_; }
  // Moves on with every Clear, so a backend knows that what it uploaded is stale.
  uint64_t Generation() const { return generation_; }

 private:
  std::vector<Instance> instances_;
  Bounds worldBounds_;
  uint64_t generation_ = 0;
};

}  // namespace engine
