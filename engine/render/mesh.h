// Meshes: triangle geometry with optional blend shapes, shared by mesh renderers and skinned mesh renderers.
//
// A mesh comes from a recipe (a box, a sphere...: see mesh_recipe.h), from vertex lists written in the scene
// file, or from code that fills the lists and calls MarkChanged(). Triangles are three indices each into the
// vertex lists, wound clockwise seen from their front. Blend shapes move the vertices (and turn the normals)
// by per-vertex deltas, scaled by a weight a skinned mesh renderer holds; a shape's full effect is at weight
// 100. A shape keeps deltas only for the vertices it moves (a cut moves a few percent of a dress), while
// files list one delta per vertex.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/render/gpu_resource_id.h"
#include "engine/render/mesh_recipe.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(glm::vec3 p) const {
    return glm::all(glm::greaterThanEqual(p, min) && glm::lessThanEqual(p, max));
  }
};

// The vertices a shape moves, in ascending order, each with its delta; every other vertex stays put.
struct BlendShape {
  std::string name;
  std::vector<uint32_t> vertices;
  std::vector<glm::vec3> deltaPositions;  // one per listed vertex
  std::vector<glm::vec3> deltaNormals;    // one per listed vertex when hasNormals, else none
  // False: the shape leaves the normals alone. True even when every delta normal is zero, so that a file's
  // list of zeros is written back and the blended normals are renormalised as for any turning shape.
  bool hasNormals = false;

  // The deltas of one vertex of the mesh (zero for a vertex the shape does not list).
  glm::vec3 DeltaPositionOf(uint32_t vertex) const;
  glm::vec3 DeltaNormalOf(uint32_t vertex) const;
  // Lists `vertex` with its deltas (deltaNormal only counts when hasNormals); vertices go in ascending order.
  void Move(uint32_t vertex, glm::vec3 deltaPosition, glm::vec3 deltaNormal = glm::vec3(0.0f));
};

class Mesh final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "Mesh";

  Mesh();
  ~Mesh() override;

  std::string_view AssetType() const override { return kAssetType; }
  // Files give a recipe, or the vertex lists themselves; a mesh with a recipe writes only the recipe.
  void Reflect(Visitor& v) override;
  // Completes the written lists (normals when none were given, bounds); a recipe mesh is built when its lists
  // are first asked for (Settle), so a run that never draws it (every mesh of a headless run) never builds it.
  void OnLoaded() override;
  // Loaded meshes are never changed in place (a new look is a new mesh), so loads of a scene share them.
  bool SharedAcrossLoads() const override { return true; }

  std::unique_ptr<MeshRecipe> recipe;

  // Every vertex has a position; the other lists are either empty or one per vertex.
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<Color> colors;
  // Where the garment shader lays "_SecondaryTex" (x, y: outside the unit square nothing is laid) and how much
  // of it shows there (z, 0 to 1), so a recipe can place a print apart from the main texture's tiling and keep
  // it off the trim; empty: the uvs, in full.
  std::vector<glm::vec3> secondaryUvs;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<BlendShape> blendShapes;
  Bounds bounds;  // of the positions, without blend shapes

  // A loaded recipe mesh waits to be built until its lists are asked for: this builds it now if it waits. The
  // lists above read empty until then, so whatever reads them of a loaded mesh settles it first, as the
  // renderers, the backends and the queries below do. Building it bumps the version.
  void Settle() const {
    if (buildPending_) const_cast<Mesh*>(this)->Build();
  }
  // True while a loaded recipe mesh waits to be built.
  bool BuildPending() const { return buildPending_; }

  size_t VertexCount() const {
    Settle();
    return positions.size();
  }
  size_t TriangleCount() const {
    Settle();
    return indices.size() / 3;
  }
  int BlendShapeCount() const {
    Settle();
    return static_cast<int>(blendShapes.size());
  }
  // The index of the blend shape of that name, or -1.
  int BlendShapeIndex(std::string_view name) const;
  // Adds a blend shape given one delta per vertex (deltaNormals may be empty), keeping only the vertices
  // whose deltas are not zero; returns its index.
  int AddBlendShape(std::string name, const std::vector<glm::vec3>& deltaPositions,
                    const std::vector<glm::vec3>& deltaNormals = {});
  // Adds a blend shape that already lists the vertices it moves; returns its index.
  int AddBlendShape(BlendShape shape);

  // Empties every list and bumps the version (a mesh waiting to be built then waits no more).
  void Clear();
  // Notes that the geometry is to be built from the recipe when the lists are first asked for (Settle); the
  // lists are empty until then. A mesh without a recipe keeps its lists.
  void BuildWhenRead();
  // Rebuilds the geometry from the recipe now; a mesh without one keeps its lists.
  void Build();
  // Smooth normals: each vertex's is the normalised sum of its triangles' face normals (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  // After changing the lists by hand: recomputes the bounds and bumps the version, so backends upload again.
  void MarkChanged();
  uint64_t Version() const {
    Settle();
    return version_;
  }
  // What a GPU backend keys its buffers by (see gpu_resource_id.h).
  uint64_t GpuId() const { return gpuId_.Value(); }

 private:
  uint64_t version_ = 0;
  bool buildPending_ = false;
  GpuResourceId gpuId_;
};

}  // namespace engine
