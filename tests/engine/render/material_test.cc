// Materials and the renderers' own copies of them: a write through one renderer never shows on another that
// shares the material.
#include "engine/render/material.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

// Checks what a material's properties read back as and how a renderer's own material stands apart
// from the shared one. Cloth() supplies the shared material, filled with a shader, a float, a
// colour and a main texture, so that a copy can be compared with its source. The tests put
// renderers in the fixture's world, write through OwnMaterial(), then look at CurrentMaterial()
// and at the shared material to see which side changed. The last test steps a frame to see a
// destroyed renderer leave the world's list.
std::shared_ptr<Material> Cloth() {
  auto cloth = std::make_shared<Material>();
  cloth->SetName("cloth");
  cloth->shader = "Garment";
  cloth->SetFloat("_Flash", 0.0f);
  cloth->SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1.0f));
  cloth->SetMainTexture(std::make_shared<Texture>(2, 2));
  return cloth;
}

// gtest builds a new fixture object for each test, so the world starts afresh and renderers of one
// test never show up in Renderer::All of another.
class MaterialTest : public render_test::RenderStateTest {
 protected:
  World world;
};

TEST_F(MaterialTest, PropertiesReadBackAndMissingOnesHaveNeutralValues) {
  Material material;
  // GetFloat gives 0 both for a missing float and for a stored 0; only HasFloat tells the two
  // apart.
  EXPECT_FALSE(material.HasFloat("_Flash"));
  EXPECT_EQ(material.GetFloat("_Flash"), 0.0f);
  EXPECT_EQ(material.GetColor("_Color"), Color::White());
  EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);

  material.SetFloat("_Flash", 0.5f);
  material.SetFloat("_Flash", 0.75f);
  material.SetColor("_Tint", Color(1, 0, 0, 1));
  auto print = std::make_shared<RenderTarget>(8, 8);
  material.SetTexture("_SecondaryTex", print);
  EXPECT_TRUE(material.HasFloat("_Flash"));
  EXPECT_EQ(material.GetFloat("_Flash"), 0.75f);
  EXPECT_EQ(material.Floats().size(), 1u) << "writing a property again replaces it";
  EXPECT_EQ(material.GetColor("_Tint"), Color(1, 0, 0, 1));
  // Setting "_Tint" does not bring "_Color" into being. The main colour is the property stored
  // under "_Color", as the SetMainColor call below shows.
  EXPECT_FALSE(material.HasColor("_Color"));
  EXPECT_EQ(material.GetTexture("_SecondaryTex"), print) << "a render target is held itself, not a copy";
  material.SetMainColor(Color(0, 1, 0, 1));
  EXPECT_EQ(material.GetColor("_Color"), Color(0, 1, 0, 1));
}

TEST_F(MaterialTest, WritingThroughOneRendererLeavesAnotherSharingTheMaterialUnchanged) {
  std::shared_ptr<Material> cloth = Cloth();
  auto* first = world.CreateNode("Dress")->AddComponent<MeshRenderer>();
  auto* second = world.CreateNode("Skirt")->AddComponent<MeshRenderer>();
  first->sharedMaterial = cloth;
  second->sharedMaterial = cloth;
  auto print = std::make_shared<RenderTarget>(4, 4);

  // The copy is made from the shared material at this call, so sharedMaterial has to be assigned
  // first.
  Material& own = first->OwnMaterial();
  own.SetFloat("_Flash", 0.8f);
  own.SetColor("_Color", Color(1, 0, 0, 1));
  own.SetTexture("_SecondaryTex", print);
  own.mainTextureOffset = {0.5f, 0.0f};

  EXPECT_EQ(first->CurrentMaterial(), &own);
  EXPECT_EQ(first->CurrentMaterial()->GetFloat("_Flash"), 0.8f);
  // The same texture pointer is expected on both sides: the copy has its own property table but
  // shares the textures it names.
  EXPECT_EQ(first->CurrentMaterial()->MainTexture(), cloth->MainTexture())
      << "the copy starts with every property";
  EXPECT_EQ(first->CurrentMaterial()->shader, "Garment");

  // OwnMaterial() is never called on the second renderer, so it still draws the shared object
  // itself, not an equal copy.
  EXPECT_EQ(second->CurrentMaterial(), cloth.get());
  EXPECT_EQ(cloth->GetFloat("_Flash"), 0.0f);
  EXPECT_EQ(cloth->GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_FALSE(cloth->HasTexture("_SecondaryTex"));
  EXPECT_EQ(cloth->mainTextureOffset, glm::vec2(0.0f));
  EXPECT_EQ(first->sharedMaterial, cloth) << "the renderer still names the shared material";
}

TEST_F(MaterialTest, TheOwnCopyIsMadeOnceAndDroppedWhenTheSharedMaterialIsReplaced) {
  auto* renderer = world.CreateNode("Line")->AddComponent<PolylineRenderer>();
  renderer->sharedMaterial = Cloth();
  EXPECT_FALSE(renderer->HasOwnMaterial());
  Material& own = renderer->OwnMaterial();
  own.SetFloat("_Flash", 1.0f);
  EXPECT_EQ(&renderer->OwnMaterial(), &own) << "later calls return the same copy, with its earlier writes";
  EXPECT_EQ(renderer->OwnMaterial().GetFloat("_Flash"), 1.0f);
  EXPECT_EQ(own.Name(), "cloth (Instance)");

  auto other = std::make_shared<Material>();
  other->SetFloat("_Flash", 0.25f);
  // From here on `own` must not be used: the copy it refers to is dropped along with the old
  // shared material.
  renderer->sharedMaterial = other;
  EXPECT_FALSE(renderer->HasOwnMaterial());
  EXPECT_EQ(renderer->CurrentMaterial(), other.get()) << "a new shared material is drawn as it is";
  EXPECT_EQ(renderer->OwnMaterial().GetFloat("_Flash"), 0.25f) << "and the next copy is made from it";
}

TEST_F(MaterialTest, ARendererWithoutAMaterialGetsAnEmptyOwnOne) {
  auto* sprite = world.CreateNode("Hook")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->CurrentMaterial(), nullptr);
  sprite->OwnMaterial().SetMainColor(Color(0, 1, 0, 1));
  // Fatal on failure, since the next line dereferences the pointer.
  ASSERT_NE(sprite->CurrentMaterial(), nullptr);
  EXPECT_EQ(sprite->CurrentMaterial()->MainColor(), Color(0, 1, 0, 1));
}

TEST_F(MaterialTest, CopiesOfATemplateEachTintTheirOwnMaterial) {
  std::shared_ptr<Material> cloth = Cloth();
  Node* tuft = world.CreateNode("Tuft", &world.TemplateRoot());
  tuft->AddComponent<MeshRenderer>()->sharedMaterial = cloth;
  Node* red = world.Instantiate(*tuft);
  Node* blue = world.Instantiate(*tuft);
  red->GetComponent<MeshRenderer>()->OwnMaterial().SetMainColor(Color(1, 0, 0, 1));
  blue->GetComponent<MeshRenderer>()->OwnMaterial().SetMainColor(Color(0, 0, 1, 1));

  EXPECT_EQ(red->GetComponent<MeshRenderer>()->sharedMaterial, cloth)
      << "the copy shares the template's material";
  EXPECT_EQ(red->GetComponent<MeshRenderer>()->CurrentMaterial()->MainColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(blue->GetComponent<MeshRenderer>()->CurrentMaterial()->MainColor(), Color(0, 0, 1, 1));
  // The writes went through the two copies' renderers, so the template's renderer has no material
  // of its own and later copies would start from the untinted cloth.
  EXPECT_EQ(tuft->GetComponent<MeshRenderer>()->CurrentMaterial(), cloth.get());
  EXPECT_EQ(cloth->MainColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(MaterialTest, EveryCreatedRendererIsListedUntilFreed) {
  Node* node = world.CreateNode("Parts");
  auto* mesh = node->AddComponent<MeshRenderer>();
  auto* line = node->AddComponent<PolylineRenderer>();
  // The list is compared as a vector, so order counts too: renderers come in the order they were
  // added.
  EXPECT_EQ(Renderer::All(world), (std::vector<Renderer*>{mesh, line}));
  world.Destroy(mesh);
  // The list is read only after a frame has run; the test promises nothing about it between
  // Destroy and the end of that frame.
  world.Frame(0.02f);
  EXPECT_EQ(Renderer::All(world), (std::vector<Renderer*>{line}));
}

}  // namespace
}  // namespace engine
