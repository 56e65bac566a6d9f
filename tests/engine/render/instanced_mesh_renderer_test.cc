// InstancedMeshRenderer: copies are added in order with their poses and colours, bound by one world box, and
// cleared all at once; a copy of the renderer (a template instantiated) starts with none; dumps show the
// count, not the copies.
#include "engine/render/instanced_mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene_dump.h"
#include "engine/core/world.h"
#include "engine/render/mesh_recipe.h"
#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

std::shared_ptr<Mesh> Cube() {
  auto mesh = std::make_shared<Mesh>();
  auto recipe = std::make_unique<BoxRecipe>();
  recipe->size = glm::vec3(2.0f);
  mesh->recipe = std::move(recipe);
  mesh->Build();
  return mesh;
}

TEST(InstancedMeshRenderer, AddsCopiesInOrderBoundByOneBoxAndClearsThemAllAtOnce) {
  render_test::RegisterTypes();
  World world;
  Node* node = world.CreateNode("Tufts");
  auto* tufts = node->AddComponent<InstancedMeshRenderer>();
  tufts->mesh = Cube();
  tufts->Add(glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 0.0f, 0.0f)), Color(1, 0, 0, 1));
  tufts->Add(glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -2.0f, 1.0f)), glm::vec3(2.0f)),
             Color(0, 1, 0, 1));
  ASSERT_EQ(tufts->Count(), 2u);
  EXPECT_EQ(tufts->Instances()[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(tufts->Instances()[1].pose[3], glm::vec4(0.0f, -2.0f, 1.0f, 1.0f));
  // The cube is 2 across: the first spans x 2..4, the second (doubled) x -2..2, y -4..0, z -1..3.
  EXPECT_EQ(tufts->WorldBounds().min, glm::vec3(-2.0f, -4.0f, -1.0f));
  EXPECT_EQ(tufts->WorldBounds().max, glm::vec3(4.0f, 1.0f, 3.0f));

  Node* copy = world.Instantiate(*node);
  EXPECT_EQ(copy->GetComponent<InstancedMeshRenderer>()->Count(), 0u);
  EXPECT_EQ(copy->GetComponent<InstancedMeshRenderer>()->mesh, tufts->mesh);

  nlohmann::json dump = nlohmann::json::parse(DumpWorld(world));
  bool seen = false;
  for (const auto& dumped : dump["nodes"]) {
    if (dumped["path"] != "Tufts[0]") continue;  // the copy is Tufts[1]
    EXPECT_EQ(dumped["components"][0]["fields"]["instanceCount"], 2);
    seen = true;
  }
  EXPECT_TRUE(seen);

  const uint64_t generation = tufts->Generation();
  tufts->Clear();
  EXPECT_EQ(tufts->Count(), 0u);
  EXPECT_NE(tufts->Generation(), generation);
}

}  // namespace
}  // namespace engine
