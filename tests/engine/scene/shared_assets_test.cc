// Loads of one scene file share the assets that never change once loaded (recipe meshes and textures), so a
// reload does not build them again, and share nothing else: every reload is a fresh scene, even when it is
// built from the document kept from the file's last load.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/engine_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::scene_test {
namespace {

std::string Scene(const std::string& boxSize) {
  return R"({"assets": [
    {"type": "Mesh", "name": "Block", "fields": {"recipe": {"$type": "Box", "size": )" +
         boxSize + R"(}}},
    {"type": "Material", "name": "Paint", "fields": {"shader": "Standard"}}
  ], "nodes": [{"name": "Thing"}]})";
}

struct Loaded {
  std::shared_ptr<Asset> mesh, material;
  Node* node = nullptr;
  std::unique_ptr<World> world = std::make_unique<World>();
};

Loaded Load(const std::string& text, const std::string& label) {
  SceneLoadResult result = LoadSceneText(text, label);
  EXPECT_TRUE(result.ok()) << result.error;
  Loaded loaded;
  if (!result.ok()) return loaded;
  loaded.world->Adopt(std::move(*result.scene), 0, label);
  loaded.mesh = loaded.world->FindAsset("Block");
  loaded.material = loaded.world->FindAsset("Paint");
  loaded.node = loaded.world->Find("Thing");
  return loaded;
}

class SharedAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    ForgetSharedAssets();
  }
  void TearDown() override { ForgetSharedAssets(); }
};

TEST_F(SharedAssets, AReloadSharesTheRecipeMeshAndMakesEverythingElseAfresh) {
  Loaded first = Load(Scene("[1, 2, 3]"), "block.json");
  ASSERT_TRUE(first.mesh && first.material);
  // The material of the first load is changed at run time: the reload must not see it.
  auto& paint = static_cast<Material&>(*first.material);
  paint.mainTextureScale = glm::vec2(9.0f);

  Loaded again = Load(Scene("[1, 2, 3]"), "block.json");
  EXPECT_EQ(again.mesh, first.mesh) << "the same recipe, the same mesh";
  EXPECT_NE(again.material, first.material);
  EXPECT_EQ(static_cast<Material&>(*again.material).mainTextureScale, glm::vec2(1.0f));
  EXPECT_NE(again.node, first.node);
  EXPECT_EQ(static_cast<Mesh&>(*again.mesh).VertexCount(), static_cast<Mesh&>(*first.mesh).VertexCount());

  // Another recipe, or the same entry in another file, is built anew.
  Loaded changed = Load(Scene("[2, 2, 2]"), "block.json");
  EXPECT_NE(changed.mesh, first.mesh);
  Loaded elsewhere = Load(Scene("[2, 2, 2]"), "other.json");
  EXPECT_NE(elsewhere.mesh, changed.mesh);

  // A file keeps what its last good load used: the first recipe's mesh is gone from its set, the second's
  // survives a refused load.
  EXPECT_FALSE(LoadSceneText(Scene("[2, 2, \"x\"]"), "block.json").ok());
  EXPECT_FALSE(LoadSceneText(Scene("[2, 2, 2]").substr(1), "block.json").ok()) << "not JSON at all";
  EXPECT_EQ(Load(Scene("[2, 2, 2]"), "block.json").mesh, changed.mesh);
  EXPECT_NE(Load(Scene("[1, 2, 3]"), "block.json").mesh, first.mesh);
}

}  // namespace
}  // namespace engine::scene_test
