// Rendering data in scene files: textures, render targets, sprites, materials, meshes (by recipe and by
// lists) and the renderers that use them load, write back the same, show own materials in dumps and refuse
// bad values.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/field_io.h"
#include "engine/core/scene_dump.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

// Loads scene text into a world and checks the render assets and components that come out of it.
// This scene is the common input: its assets refer to each other by name, and its nodes refer to
// the assets. The tests load it through Load(), then inspect the live objects, write the scene out
// and load it into a second world, or dump it after a run-time change. Two further tests bring
// their own text, one for sparse blend shapes and one for assets that must be refused with a path
// and a reason. Checks that index into "assets" rely on the order given here.
const char* const kScene = R"json({
  "assets": [
    {"type": "Texture", "name": "checker", "fields": {"width": 4, "height": 2, "color": [1, 0, 0, 1],
     "filterMode": "point", "wrapMode": "clamp", "mipChain": false}},
    {"type": "RenderTarget", "name": "print", "fields": {"width": 64, "height": 32, "depthBits": 24}},
    {"type": "Sprite", "name": "hookIcon", "fields": {"texture": "checker", "rect": [0, 0, 2, 2]}},
    {"type": "Material", "name": "cloth", "fields": {
      "shader": "Garment",
      "floats": [{"name": "_Flash", "value": 0}, {"name": "_HasSecondary", "value": 0}],
      "colors": [{"name": "_Color", "value": [0.5, 0.5, 1, 1]}],
      "textures": [{"name": "_MainTex", "value": "checker"}, {"name": "_SecondaryTex", "value": "print"}],
      "mainTextureOffset": [0.25, 0], "mainTextureScale": [2, 1]}},
    {"type": "Mesh", "name": "crate", "fields": {"recipe": {"$type": "Box", "size": [1, 2, 1]}}},
    {"type": "Mesh", "name": "ball", "fields": {"recipe": {"$type": "Sphere", "radius": 1, "segments": 6}}},
    {"type": "Mesh", "name": "garment", "fields": {
      "positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
      "uvs": [[0, 0], [1, 0], [0, 1]],
      "indices": [0, 2, 1],
      "blendShapes": [{"name": "Cut", "deltaPositions": [[0, 0, 0], [0, 0, 0], [0, -1, 0]]},
                      {"name": "Peel", "deltaPositions": [[0, 0, 1], [0, 0, 1], [0, 0, 1]],
                       "deltaNormals": [[0, 1, 0], [0, 1, 0], [0, 1, 0]]}]}}
  ],
  "nodes": [
    {"name": "PrintCam", "position": [0, 5, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "fields": {"projection": "orthographic", "orthographicSize": 2,
                                    "backgroundColor": [0, 0, 0, 1], "targetTexture": "print"}}]},
    {"name": "Crate", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "crate", "sharedMaterial": "cloth"}}]},
    {"name": "Girl", "components": [
      {"type": "SkinnedMeshRenderer", "fields": {"mesh": "garment", "sharedMaterial": "cloth",
                                                 "blendShapeWeights": [50, 0]}}]},
    {"name": "Guide", "components": [
      {"type": "PolylineRenderer", "enabled": false, "fields": {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0]],
                                                               "width": 0.05, "color": [1, 1, 0, 1]}}]},
    {"name": "Hook", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "hookIcon", "color": [0, 1, 0, 1]}}]}
  ]
})json";

// The helpers take the world as an argument instead of keeping one in the fixture, because the
// round-trip tests hold two worlds at once.
class RenderSceneTest : public render_test::RenderStateTest {
 protected:
  // Loads `text` into `world`; the load must succeed.
  static void Load(World& world, const std::string& text) {
    SceneLoadResult result = LoadSceneText(text, "render.json");
    // A fatal assertion in a helper leaves only the helper. Callers therefore wrap Load in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with an empty world.
    ASSERT_TRUE(result.ok()) << result.error;
    // The scene is moved out of the result, which must not be used for it afterwards. The check
    // above has to come first, as a failed load has no scene to dereference.
    world.Adopt(std::move(*result.scene), 0, "render");
  }

  template <class T>
  static std::shared_ptr<T> AssetOf(World& world, std::string_view name) {
    // An asset of another type gives null here just as a missing one would, so the check covers
    // both the name and the type.
    auto asset = std::dynamic_pointer_cast<T>(world.FindAsset(name));
    EXPECT_TRUE(asset) << name;
    return asset;
  }
};

TEST_F(RenderSceneTest, ASceneDeclaringRenderDataLoadsIt) {
  World world;
  ASSERT_NO_FATAL_FAILURE(Load(world, kScene));

  auto checker = AssetOf<Texture>(world, "checker");
  EXPECT_EQ(checker->Width(), 4);
  EXPECT_EQ(checker->Height(), 2);
  // (3, 1) is the last pixel of the 4 by 2 texture, so the fill has reached the far corner.
  EXPECT_EQ(checker->GetPixel(3, 1), Color(1, 0, 0, 1)) << "filled with its colour";
  EXPECT_EQ(checker->filterMode, FilterMode::Point);
  EXPECT_EQ(checker->wrapMode, WrapMode::Clamp);
  // With "mipChain" false only the base level exists; a full chain for 4 by 2 would also have 2 by
  // 1 and 1 by 1.
  EXPECT_EQ(checker->MipCount(), 1);
  auto print = AssetOf<RenderTarget>(world, "print");
  EXPECT_EQ(print->Width(), 64);
  EXPECT_EQ(print->DepthBits(), 24);
  EXPECT_EQ(print->GetPixel(0, 0), Color::Clear());

  auto cloth = AssetOf<Material>(world, "cloth");
  EXPECT_EQ(cloth->shader, "Garment");
  EXPECT_TRUE(cloth->HasFloat("_HasSecondary"));
  EXPECT_EQ(cloth->MainColor(), Color(0.5f, 0.5f, 1, 1));
  // Pointers are compared: the name in the file must resolve to the very asset the world holds,
  // not to an equal copy.
  EXPECT_EQ(cloth->MainTexture(), checker);
  EXPECT_EQ(cloth->GetTexture("_SecondaryTex"), print) << "a texture property may name a render target";
  EXPECT_EQ(cloth->mainTextureOffset, glm::vec2(0.25f, 0));
  EXPECT_EQ(cloth->mainTextureScale, glm::vec2(2, 1));

  EXPECT_EQ(AssetOf<Mesh>(world, "crate")->VertexCount(), 24u);
  // The crate is 2 high and centred on the origin, so its top is at y 1.
  EXPECT_NEAR(AssetOf<Mesh>(world, "crate")->bounds.max.y, 1.0f, 1e-6f);
  // 6 segments give 6 columns by 3 rings of quads, 36 triangles; the two pole rings have one
  // triangle per quad instead of two, which takes off 12 and leaves 24.
  EXPECT_EQ(AssetOf<Mesh>(world, "ball")->TriangleCount(), 6u * 3u * 2u - 12u);
  auto garment = AssetOf<Mesh>(world, "garment");
  EXPECT_EQ(garment->BlendShapeIndex("Peel"), 1);
  ASSERT_EQ(garment->normals.size(), 3u) << "normals are worked out when the file gives none";
  // The indices 0, 2, 1 go from the origin to (0, 1, 0) to (1, 0, 0), which is clockwise seen from
  // -z, so the computed normal points to -z.
  EXPECT_NEAR(garment->normals[0].z, -1.0f, 1e-6f);

  auto* camera = world.Find("PrintCam")->GetComponent<Camera>();
  EXPECT_EQ(camera->targetTexture, print);
  auto* crate = world.Find("Crate")->GetComponent<MeshRenderer>();
  EXPECT_EQ(crate->sharedMaterial, cloth);
  auto* girl = world.Find("Girl")->GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(girl->GetBlendShapeWeight("Cut"), 50.0f);
  // Weights are percentages. Vertex 2 starts at y 1 and "Cut" moves it by -1, so at 50 it ends at
  // 1 - 0.5 = 0.5; "Peel" has weight 0 and adds nothing.
  EXPECT_NEAR(girl->BlendedPositions()[2].y, 0.5f, 1e-6f) << "weights from the file take effect";
  auto* guide = world.Find("Guide")->GetComponent<PolylineRenderer>();
  EXPECT_FALSE(guide->Enabled());
  EXPECT_EQ(guide->PositionCount(), 3);
  EXPECT_EQ(guide->GetPosition(2), glm::vec3(1, 1, 0));
  EXPECT_FLOAT_EQ(guide->width, 0.05f);
  auto* hook = world.Find("Hook")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(hook->sprite->texture, checker);
  EXPECT_EQ(hook->color, Color(0, 1, 0, 1));
  // Crate, Girl, Guide and Hook. The disabled Guide counts as well, so code that draws from this
  // list has to check Enabled() itself.
  EXPECT_EQ(Renderer::All(world).size(), 4u);
}

TEST_F(RenderSceneTest, WrittenSceneLoadsBackToTheSameScene) {
  World world;
  ASSERT_NO_FATAL_FAILURE(Load(world, kScene));
  std::string written = WriteSceneFile(world);
  // Parsed before comparing, so that the checks depend on values and not on spacing or line
  // breaks.
  Json writtenJson = Json::parse(written);
  // A mesh with a recipe is written as its recipe; one without, as its lists.
  const Json& crateFields = writtenJson["assets"][4]["fields"];
  // Assets are written in the order they were declared, which puts the crate at index 4. Its
  // single field shows that the built vertex lists are left out; the loader refuses a mesh that
  // has both a recipe and lists.
  EXPECT_EQ(crateFields.size(), 1u) << crateFields.dump();
  EXPECT_EQ(crateFields["recipe"]["$type"], "Box");
  EXPECT_EQ(writtenJson["assets"][6]["fields"]["blendShapes"][1]["name"], "Peel");

  World again;
  ASSERT_NO_FATAL_FAILURE(Load(again, written));
  // The second writing is compared with the first, not with kScene: what must hold is that loading
  // and writing again changes nothing.
  EXPECT_EQ(Json::parse(WriteSceneFile(again)), writtenJson);
  auto garment = AssetOf<Mesh>(again, "garment");
  EXPECT_EQ(garment->positions, AssetOf<Mesh>(world, "garment")->positions);
  // The order of the indices matters as well as their set, since it decides which way the triangle
  // faces.
  EXPECT_EQ(garment->indices, (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_EQ(again.Find("Girl")->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 50.0f);
}

TEST_F(RenderSceneTest, BlendShapesWithZeroDeltasAreWrittenBackAsTheyWereRead) {
  // Zeros around the moved vertices, a shape that turns no normal yet lists them, one that moves nothing, and
  // a -0 (which is kept as written).
  const char* const blendShapes = R"json([
      {"name": "Cut", "deltaPositions": [[0, 0, 0], [0, -0.5, 0], [0, 0, 0], [0, 0, 0]], "deltaNormals": []},
      {"name": "Fold", "deltaPositions": [[0, 0, 0], [0, 0, 0], [0.25, 0, 0], [0, 0, 0]],
       "deltaNormals": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]},
      {"name": "Still", "deltaPositions": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]], "deltaNormals": []},
      {"name": "Signed", "deltaPositions": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [-0.0, 0, 0]],
       "deltaNormals": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0.5]]}])json";
  World world;
  // The shapes are spliced into the scene as text, so the same string can serve below as the
  // expected output.
  ASSERT_NO_FATAL_FAILURE(Load(world, std::string(R"({"assets": [{"type": "Mesh", "name": "m", "fields": {
      "positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]], "indices": [0, 2, 1, 1, 2, 3],
      "blendShapes": )") + blendShapes + "}}]}"));
  auto mesh = AssetOf<Mesh>(world, "m");
  // Fatal, because the lines below index all four shapes.
  ASSERT_EQ(mesh->BlendShapeCount(), 4);
  // In memory a shape keeps only the vertices it changes, here vertex 1 alone. The zeros around it
  // must be put back on writing, to give one delta per vertex again.
  EXPECT_EQ(mesh->blendShapes[0].vertices, (std::vector<uint32_t>{1}));
  EXPECT_EQ(mesh->blendShapes[1].vertices, (std::vector<uint32_t>{2}));
  // No normal turns in "Fold", so the sparse data alone could not tell its four zero normals from
  // an empty list. This flag keeps the difference for writing.
  EXPECT_TRUE(mesh->blendShapes[1].hasNormals);
  EXPECT_TRUE(mesh->blendShapes[2].vertices.empty());
  // Vertex 3 is kept for its normal delta of 0.5 and its -0.0, although its position does not
  // move.
  EXPECT_EQ(mesh->blendShapes[3].vertices, (std::vector<uint32_t>{3}));

  Json written = Json::parse(WriteSceneFile(world))["assets"][0]["fields"]["blendShapes"];
  EXPECT_EQ(written, Json::parse(blendShapes));
  // -0.0 and 0.0 compare equal, so the comparison above would pass even if the sign were lost;
  // signbit sees it. The next line makes sure that a plain zero beside it has not gained a sign.
  EXPECT_TRUE(std::signbit(written[3]["deltaPositions"][3][0].get<double>()));
  EXPECT_FALSE(std::signbit(written[3]["deltaPositions"][2][0].get<double>()));
}

TEST_F(RenderSceneTest, DumpsShowARenderersOwnMaterialOnlyWhenItHasOne) {
  World world;
  ASSERT_NO_FATAL_FAILURE(Load(world, kScene));
  // This write gives the girl's renderer its own copy of "cloth"; the crate's renderer shares
  // "cloth" and is left alone for comparison.
  world.Find("Girl")->GetComponent<SkinnedMeshRenderer>()->OwnMaterial().SetFloat("_HasSecondary", 1.0f);

  Json dump = Json::parse(DumpWorld(world));
  // Finds a node by path and returns the fields of its first component. An unknown path is
  // recorded as a failure and gives an empty object, so the caller carries on without a bad
  // lookup.
  auto fieldsOf = [&](const std::string& path) -> Json {
    for (const Json& node : dump["nodes"]) {
      if (node["path"] == path) return node["components"][0]["fields"];
    }
    ADD_FAILURE() << "no node " << path << " in the dump";
    return Json::object();
  };
  Json girl = fieldsOf("Girl");
  EXPECT_EQ(girl["sharedMaterial"], "cloth");
  // Checked before the lookups below, since operator[] on a non-const JSON object would quietly
  // add the missing key as null.
  ASSERT_TRUE(girl.contains("material")) << girl.dump();
  // "_HasSecondary" is second in the file and stays at index 1: writing a property again changes
  // its value in place.
  EXPECT_EQ(girl["material"]["floats"][1], (Json{{"name", "_HasSecondary"}, {"value", 1.0}}));
  // Textures in the copy are shown by the name of their asset, as in a scene file.
  EXPECT_EQ(girl["material"]["textures"][1]["value"], "print");
  EXPECT_FALSE(fieldsOf("Crate").contains("material")) << "the other renderer of the material has no copy";

  // A scene file holds what designers write: the copy is run-time state and stays out of it.
  std::string written = WriteSceneFile(world);
  // The own copy's name ends in this suffix, so its absence shows that the copy was not written
  // under its name.
  EXPECT_EQ(written.find("(Instance)"), std::string::npos);
  World again;
  ASSERT_NO_FATAL_FAILURE(Load(again, written));
  // The reloaded girl is back on the shared material, without the float set at run time.
  EXPECT_FALSE(again.Find("Girl")->GetComponent<SkinnedMeshRenderer>()->HasOwnMaterial());
}

TEST_F(RenderSceneTest, BadRenderDataIsRefusedWithWhereAndWhat) {
  // `asset` is the JSON of one faulty asset, `where` the path the error must name, and `what` a
  // piece of the reason it must give.
  struct Case {
    const char* asset;
    const char* where;
    const char* what;
  };
  // The numbers in the messages come from the data: three positions allow indices 0 to 2, so 3 is
  // refused as beyond "3 - 1", and two positions call for two normals. Some pieces, such as "a
  // size from 1 to", stop before the upper limit and leave it unchecked.
  const Case cases[] = {
      {R"({"type": "Texture", "name": "t", "fields": {"width": 0, "height": 4}})", "/assets/0/fields/width",
       "a size from 1 to"},
      {R"({"type": "Texture", "name": "t", "fields": {"width": 4, "height": 4, "wrapMode": "mirror"}})",
       "/assets/0/fields/wrapMode", "one of \"repeat\", \"clamp\""},
      {R"({"type": "RenderTarget", "name": "t", "fields": {"width": 4, "height": 4, "depthBits": 20}})",
       "/assets/0/fields/depthBits", "0, 16, 24 or 32"},
      {R"({"type": "Material", "name": "m", "fields": {"floats": [{"name": "_Flash", "value": 1},
                                                                  {"name": "_Flash", "value": 2}]}})",
       "/assets/0/fields/floats", "\"_Flash\" is given twice"},
      {R"({"type": "Material", "name": "m", "fields": {"textures": [{"name": "_MainTex", "value": "nothing"}]}})",
       "/assets/0/fields/textures/0/value", "Texture asset"},
      {R"({"type": "Mesh", "name": "m", "fields": {"recipe": {"$type": "Teapot"}}})",
       "/assets/0/fields/recipe/$type", "a known record type"},
      {R"({"type": "Mesh", "name": "m", "fields": {"recipe": {"$type": "Sphere", "segments": 2}}})",
       "/assets/0/fields/recipe/segments", "from 3 to"},
      {R"({"type": "Mesh", "name": "m", "fields": {"recipe": {"$type": "Quad", "radius": 2}}})",
       "/assets/0/fields/recipe/radius", "not a known field"},
      {R"({"type": "Mesh", "name": "m", "fields": {"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
                                                  "indices": [0, 1, 3]}})",
       "/assets/0/fields/indices", "each from 0 to 3 - 1"},
      {R"({"type": "Mesh", "name": "m", "fields": {"positions": [[0, 0, 0]], "indices": [0, 0]}})",
       "/assets/0/fields/indices", "three vertex indices per triangle"},
      {R"({"type": "Mesh", "name": "m", "fields": {"positions": [[0, 0, 0], [1, 0, 0]], "normals": [[0, 0, 1]]}})",
       "/assets/0/fields/normals", "one per vertex (2)"},
      {R"({"type": "Mesh", "name": "m", "fields": {"positions": [[0, 0, 0], [1, 0, 0]], "secondaryUvs": [[0, 0, 1]]}})",
       "/assets/0/fields/secondaryUvs", "one per vertex (2)"},
      {R"({"type": "Mesh", "name": "m", "fields": {"positions": [[0, 0, 0]],
           "blendShapes": [{"name": "Cut", "deltaPositions": []}]}})",
       "/assets/0/fields/blendShapes", "\"Cut\" does not"},
      {R"({"type": "Mesh", "name": "m", "fields": {"recipe": {"$type": "Box"}, "positions": [[0, 0, 0]]}})",
       "/assets/0/fields", "a recipe or vertex lists, not both"},
  };
  for (const Case& c : cases) {
    // Each asset stands alone in its scene, which is why every expected path begins with
    // /assets/0.
    SceneLoadResult result = LoadSceneText(std::string(R"({"assets": [)") + c.asset + "]}", "bad.json");
    ASSERT_FALSE(result.ok()) << c.asset;
    // The ": " after the path makes the match exact at its end: an error at
    // /assets/0/fields/recipe would not pass for the last case, which expects /assets/0/fields.
    EXPECT_NE(result.error.find(std::string("bad.json: ") + c.where + ": "), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find(c.what), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace engine
