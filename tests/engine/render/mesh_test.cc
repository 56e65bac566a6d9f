// Meshes from the built-in recipes: sizes, counts, and triangles that face the way their normals point.
#include "engine/render/mesh.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

// Builds meshes from recipes and from hand-written lists and checks their geometry. Cases() pairs
// each recipe with the counts, bounds and outward direction expected of it, and one test runs the
// same checks over the whole table. Facing is judged by the cross product of two triangle edges,
// first against the outward direction and then against the stored normals, so winding and normals
// must agree. The remaining tests cover rebuilding a mesh and filling one by hand, where normals
// and bounds are brought up to date by separate calls.
struct RecipeCase {
  std::string name;
  std::function<std::unique_ptr<MeshRecipe>()> make;
  size_t vertices;
  size_t triangles;
  Bounds bounds;
  // The outward direction at a point of the surface, to check that each triangle faces out.
  std::function<glm::vec3(glm::vec3)> outward;
};

std::vector<RecipeCase> Cases() {
  auto box = [] {
    auto recipe = std::make_unique<BoxRecipe>();
    // Three different sizes, so that swapped axes would show in the bounds: half of 1, 2 and 3
    // gives 0.5, 1 and 1.5.
    recipe->size = {1, 2, 3};
    return recipe;
  };
  auto sphere = [] {
    auto recipe = std::make_unique<SphereRecipe>();
    recipe->radius = 2.0f;
    recipe->segments = 8;
    return recipe;
  };
  auto quad = [] {
    auto recipe = std::make_unique<QuadRecipe>();
    recipe->size = {4, 2};
    return recipe;
  };
  auto cylinder = [] {
    auto recipe = std::make_unique<CylinderRecipe>();
    recipe->radius = 0.5f;
    recipe->height = 3.0f;
    recipe->segments = 8;
    return recipe;
  };
  // Works for closed convex shapes around the origin, where the vector to a surface point always
  // leans outwards. The quad lies in a plane through the origin, where the dot product would be 0,
  // so it names -z instead.
  auto fromCentre = [](glm::vec3 p) { return p; };
  // The box has 4 vertices for each of its 6 faces, 24 in all, since corners are not shared
  // between faces; 2 triangles a face make 12.
  return {
      {"box", box, 24, 12, {{-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}}, fromCentre},
      // 8 columns (+1 seam) by 4 rings (+1); the quads at the poles give one triangle each.
      {"sphere", sphere, 45, 8 * 4 * 2 - 16, {{-2, -2, -2}, {2, 2, 2}}, fromCentre},
      {"quad", quad, 4, 2, {{-2, -1, 0}, {2, 1, 0}}, [](glm::vec3) { return glm::vec3(0, 0, -1); }},
      // Side: 9 columns of 2; caps: centre + 8 each.
      {"cylinder", cylinder, 18 + 18, 16 + 16, {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}, fromCentre},
  };
}

TEST(MeshRecipeTest, BuildsTheShapeAtItsSizeWithTrianglesFacingOut) {
  for (const RecipeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    mesh.recipe = c.make();
    uint64_t version = mesh.Version();
    // OnLoaded alone has to build the recipe's geometry; Build is not called here.
    mesh.OnLoaded();
    EXPECT_GT(mesh.Version(), version);
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    // Fatal, because the loops below look up normals by vertex index.
    ASSERT_EQ(mesh.normals.size(), mesh.VertexCount());
    ASSERT_EQ(mesh.uvs.size(), mesh.VertexCount());
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.bounds.min[axis], c.bounds.min[axis], 1e-5f) << "axis " << axis;
      EXPECT_NEAR(mesh.bounds.max[axis], c.bounds.max[axis], 1e-5f) << "axis " << axis;
    }
    for (glm::vec3 normal : mesh.normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
    for (glm::vec2 uv : mesh.uvs) {
      EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << ", " << uv.y;
    }
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
      glm::vec3 a = mesh.positions[mesh.indices[t * 3]];
      glm::vec3 b = mesh.positions[mesh.indices[t * 3 + 1]];
      glm::vec3 c3 = mesh.positions[mesh.indices[t * 3 + 2]];
      // This order of edges gives the front side for clockwise winding. Its length is twice the
      // triangle's area, so a value near 0 means a collapsed triangle, such as a second one at a
      // sphere's pole.
      glm::vec3 front = glm::cross(b - a, c3 - a);
      ASSERT_GT(glm::length(front), 1e-6f) << "triangle " << t << " has no area";
      glm::vec3 centre = (a + b + c3) / 3.0f;
      EXPECT_GT(glm::dot(front, c.outward(centre)), 0.0f) << "triangle " << t << " faces in";
      glm::vec3 normals = mesh.normals[mesh.indices[t * 3]] + mesh.normals[mesh.indices[t * 3 + 1]] +
                          mesh.normals[mesh.indices[t * 3 + 2]];
      EXPECT_GT(glm::dot(front, normals), 0.0f) << "triangle " << t << " faces away from its normals";
    }
  }
}

TEST(MeshRecipeTest, RebuildingReplacesTheGeometry) {
  Mesh mesh;
  mesh.recipe = std::make_unique<BoxRecipe>();
  mesh.Build();
  // The box leaves 24 vertices and 36 indices behind; 4 and 6 afterwards show that the quad was
  // not appended to them.
  mesh.recipe = std::make_unique<QuadRecipe>();
  mesh.Build();
  EXPECT_EQ(mesh.VertexCount(), 4u);
  EXPECT_EQ(mesh.indices.size(), 6u);
}

// A loaded recipe mesh is built when something first asks for its lists, and then holds what a build gives.
TEST(MeshRecipeTest, ALoadedRecipeMeshIsBuiltWhenItsListsAreFirstAskedFor) {
  Mesh built;
  built.recipe = std::make_unique<SphereRecipe>();
  built.Build();
  const struct {
    const char* what;
    std::function<void(const Mesh&)> ask;
  } askers[] = {
      {"Settle", [](const Mesh& m) { m.Settle(); }},
      {"VertexCount", [](const Mesh& m) { m.VertexCount(); }},
      {"TriangleCount", [](const Mesh& m) { m.TriangleCount(); }},
      {"Version", [](const Mesh& m) { m.Version(); }},
      {"BlendShapeCount", [](const Mesh& m) { m.BlendShapeCount(); }},
      {"BlendShapeIndex", [](const Mesh& m) { m.BlendShapeIndex("any"); }},
  };
  for (const auto& asker : askers) {
    SCOPED_TRACE(asker.what);
    Mesh mesh;
    mesh.recipe = std::make_unique<SphereRecipe>();
    mesh.OnLoaded();
    EXPECT_TRUE(mesh.BuildPending());
    EXPECT_TRUE(mesh.positions.empty()) << "nothing built yet";
    asker.ask(mesh);
    EXPECT_FALSE(mesh.BuildPending());
    EXPECT_EQ(mesh.positions, built.positions);
    EXPECT_EQ(mesh.normals, built.normals);
    EXPECT_EQ(mesh.uvs, built.uvs);
    EXPECT_EQ(mesh.indices, built.indices);
    EXPECT_EQ(mesh.bounds.min, built.bounds.min);
    EXPECT_EQ(mesh.bounds.max, built.bounds.max);
  }

  // A mesh given a new recipe to build when read reports a new version, so a backend uploads it again.
  Mesh waiting;
  waiting.recipe = std::make_unique<BoxRecipe>();
  waiting.Build();
  const uint64_t drawn = waiting.Version();
  waiting.recipe = std::make_unique<QuadRecipe>();
  waiting.BuildWhenRead();
  EXPECT_GT(waiting.Version(), drawn);
  EXPECT_EQ(waiting.VertexCount(), 4u);
  // A clear drops the waiting build; a mesh without a recipe keeps the lists it was given.
  waiting.BuildWhenRead();
  waiting.Clear();
  EXPECT_FALSE(waiting.BuildPending());
  EXPECT_EQ(waiting.VertexCount(), 0u);
  Mesh written;
  written.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  written.BuildWhenRead();
  EXPECT_FALSE(written.BuildPending());
  EXPECT_EQ(written.VertexCount(), 3u);
}

TEST(MeshTest, CodeFilledMeshesGetNormalsFromTheirWindingAndBoundsOnChange) {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 2}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  // Vertex 1 belongs to the first triangle only, so its normal is exactly that triangle's. Vertex
  // 0 is shared by both triangles, so its combined normal must be brought back to length 1.
  mesh.RecalculateNormals();
  // The first triangle's front is -z (clockwise seen from -z).
  EXPECT_NEAR(mesh.normals[1].z, -1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(mesh.normals[0]), 1.0f, 1e-6f);
  uint64_t version = mesh.Version();
  // Bounds are read only after this call. The last vertex, (1, 0, 2), sets the z maximum of 2,
  // which puts the centre at z 1.
  mesh.MarkChanged();
  EXPECT_GT(mesh.Version(), version);
  EXPECT_EQ(mesh.bounds.min, glm::vec3(0, 0, 0));
  EXPECT_EQ(mesh.bounds.max, glm::vec3(1, 1, 2));
  EXPECT_EQ(mesh.bounds.Center(), glm::vec3(0.5f, 0.5f, 1.0f));
}

}  // namespace
}  // namespace engine
