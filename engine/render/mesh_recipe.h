// Mesh recipes: how a scene file describes a mesh's geometry without listing its vertices. A Mesh asset holds
// one recipe, tagged in files with its type:
//
//   {"type": "Mesh", "name": "crate", "fields": {"recipe": {"$type": "Box", "size": [1, 2, 1]}}}
//
// The built-in shapes are centred on the origin and follow the engine's winding: a triangle's corners run
// clockwise seen from the side it faces (with the ordinary cross product, (b - a) × (c - a) points out of the
// front).
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/reflect.h"

namespace engine {

class Mesh;

class MeshRecipe : public Record {
 public:
  static constexpr std::string_view kRecordType = "MeshRecipe";
  // Replaces the mesh's geometry (vertices, triangles, blend shapes) with the recipe's.
  virtual void Build(Mesh& mesh) const = 0;
};

// A box of `size`, four vertices per face so each face has its own normal and a full 0..1 texture square.
class BoxRecipe final : public MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Box";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override { v("size", size); }
  void Build(Mesh& mesh) const override;

  glm::vec3 size{1.0f};
};

// A latitude-longitude sphere: `segments` columns around and segments / 2 rings from the bottom pole to the
// top.
class SphereRecipe final : public MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Sphere";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override;
  void Build(Mesh& mesh) const override;

  float radius = 0.5f;
  int32_t segments = 24;
};

// A flat rectangle of `size` in the xy plane, facing -z (towards an unrotated camera in front of it).
class QuadRecipe final : public MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Quad";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override { v("size", size); }
  void Build(Mesh& mesh) const override;

  glm::vec2 size{1.0f};
};

// An upright cylinder along y with closed caps.
class CylinderRecipe final : public MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "Cylinder";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(Visitor& v) override;
  void Build(Mesh& mesh) const override;

  float radius = 0.5f;
  float height = 2.0f;
  int32_t segments = 24;
};

}  // namespace engine
