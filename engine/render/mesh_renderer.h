// Draws a mesh with the renderer's material.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";

  void Reflect(Visitor& v) override {
    v("mesh", mesh);
    ReflectMaterial(v);
  }

  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
