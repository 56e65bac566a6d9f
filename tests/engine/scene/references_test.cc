// References by path: nodes by names from the scene root ("Rack/Hook[1]/Jewel"), templates with a leading
// '@', components by path and type ("Peers:ZooPeer[2]", or the path alone for the first of the field's type).
// Files, dumps and World::Find all rest on these, so every path the engine writes must lead back to the same
// object.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/scene_dump.h"
#include "engine/core/scene_references.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/zoo_types.h"

namespace engine::scene_test {
namespace {

constexpr ReferenceKind kPeerKind{ZooPeer::kTypeName, &reflect_detail::Accepts<ZooPeer>};
constexpr ReferenceKind kAnyKind{Component::kTypeName, &reflect_detail::Accepts<Component>};

class SceneReferences : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterZooTypes();
    ASSERT_TRUE(LoadScenes(world_, {FixturePath("scene_references.json")})) << world_.LoadError();
  }

  PathReferences Codec() {
    return PathReferences(world_.SceneRoot(), world_.TemplateRoot(), world_.Assets());
  }

  // The node reached by child indices from the scene's (or the templates') root.
  Node* At(bool inTemplates, std::initializer_list<size_t> indices) {
    Node* node = inTemplates ? &world_.TemplateRoot() : &world_.SceneRoot();
    for (size_t index : indices) node = node->Child(index);
    return node;
  }

  void ForEachNode(const std::function<void(Node&)>& visit) {
    std::function<void(Node&)> walk = [&](Node& node) {
      visit(node);
      for (Node* child : node.Children()) walk(*child);
    };
    for (Node* root : {&world_.SceneRoot(), &world_.TemplateRoot()}) {
      for (Node* top : root->Children()) walk(*top);
    }
  }

  World world_;
};

TEST_F(SceneReferences, NodePathsLeadToTheNodeTheyName) {
  struct Case {
    const char* path;
    bool inTemplates;
    std::initializer_list<size_t> indices;
  };
  const Case cases[] = {
      {"Rack", false, {0}},
      {"Rack/Hook", false, {0, 0}},  // a shared name alone is the first of them
      {"Rack/Hook[0]", false, {0, 0}},
      {"Rack/Hook[1]/Jewel", false, {0, 1, 0}},
      {"Rack/Hook[2]", false, {0, 2}},
      {"Rack/Shelf", false, {0, 3}},
      {"Bow", false, {2}},  // a scene node that shares a template's name
      {"@Bow", true, {0}},
      {"@Bow/Loop", true, {0, 0}},
      {"@Bow/Loop[1]", true, {0, 1}},
      {"Spare/Pin", false, {4, 0}},  // inactive nodes are found all the same
      {"Slot[1]", false, {3}},       // a name that itself ends in "[k]"
  };
  PathReferences codec = Codec();
  for (const Case& c : cases) {
    Node* expected = At(c.inTemplates, c.indices);
    std::string unused;
    EXPECT_EQ(codec.ReadNode(Json(c.path), unused), expected) << c.path;
    EXPECT_EQ(world_.Find(c.path), expected) << c.path;
  }
}

TEST_F(SceneReferences, NodePathsThatLeadNowhereAreRefusedWithWhatWasExpected) {
  PathReferences codec = Codec();
  for (const char* path :
       {"Rack/Hook[3]", "Rack/Hook[1]/Jewel/Gem", "@Rack", "Bow/Loop", "Hook", "rack", "@"}) {
    std::string expected;
    EXPECT_EQ(codec.ReadNode(Json(path), expected), nullptr) << path;
    EXPECT_EQ(expected, "the path of a node in this scene") << path;
  }
  std::string expected;
  EXPECT_EQ(codec.ReadNode(Json(3), expected), nullptr);
  EXPECT_NE(expected.find("a node path"), std::string::npos) << expected;
  EXPECT_EQ(codec.ReadNode(Json(nullptr), expected), nullptr);
}

TEST_F(SceneReferences, ComponentReferencesPickByTypeAndIndex) {
  struct Case {
    const char* reference;
    const ReferenceKind* kind;
    bool inTemplates;
    std::initializer_list<size_t> node;
    size_t component;  // index among the node's components
  };
  const Case cases[] = {
      {"Peers", &kPeerKind, false, {1}, 1},  // the path alone: the first of the field's type
      {"Peers", &kAnyKind, false, {1}, 0},   // ... which for any component is the very first
      {"Peers:ZooPeer", &kPeerKind, false, {1}, 1},
      {"Peers:ZooPeer[0]", &kPeerKind, false, {1}, 1},
      {"Peers:ZooPeer[2]", &kPeerKind, false, {1}, 3},  // k counts components of that type only
      {"Peers:ZooPeer[1]", &kAnyKind, false, {1}, 2},
      {"Peers:ZooOther", &kAnyKind, false, {1}, 0},
      {"Bow:ZooPeer", &kPeerKind, false, {2}, 0},
      {"@Bow", &kPeerKind, true, {0}, 0},
      {"@Bow:ZooPeer", &kPeerKind, true, {0}, 0},
      {"@Bow/Loop[1]", &kPeerKind, true, {0, 1}, 1},
      {"@Bow/Loop[1]:ZooPeer[1]", &kPeerKind, true, {0, 1}, 2},
  };
  PathReferences codec = Codec();
  for (const Case& c : cases) {
    Component* expected = At(c.inTemplates, c.node)->Components()[c.component].get();
    std::string unused;
    EXPECT_EQ(codec.ReadComponent(Json(c.reference), *c.kind, unused), expected) << c.reference;
  }
}

TEST_F(SceneReferences, ComponentReferencesThatMatchNothingSayWhatWasExpected) {
  struct Case {
    const char* reference;
    const char* expected;
  };
  const Case cases[] = {
      {"Peers:ZooPeer[3]", "a ZooPeer component on node \"Peers\""},
      {"Peers:ZooOther", "a ZooPeer component on node \"Peers\""},  // there, but not of the field's type
      {"Peers:Zoo", "a ZooPeer component on node \"Peers\""},
      {"Peers:ZooPeer[x]", "a ZooPeer component on node \"Peers\""},
      {"@Bow/Loop", "a ZooPeer component on node \"@Bow/Loop\""},
      {"Rack:ZooPeer", "a ZooPeer component on node \"Rack\""},
      {"Racks:ZooPeer", "a component reference whose node path names a node in this scene"},
  };
  PathReferences codec = Codec();
  for (const Case& c : cases) {
    std::string expected;
    EXPECT_EQ(codec.ReadComponent(Json(c.reference), kPeerKind, expected), nullptr) << c.reference;
    EXPECT_EQ(expected, c.expected) << c.reference;
  }
}

TEST_F(SceneReferences, EveryNodeAndComponentWritesAPathThatLeadsBackToIt) {
  PathReferences codec = Codec();
  int nodes = 0;
  int components = 0;
  ForEachNode([&](Node& node) {
    ++nodes;
    Json written = codec.WriteNode(&node);
    ASSERT_TRUE(written.is_string()) << node.Name();
    std::string unused;
    EXPECT_EQ(codec.ReadNode(written, unused), &node) << written;
    EXPECT_EQ(world_.Find(world_.PathOf(&node)), &node) << world_.PathOf(&node);
    for (const auto& component : node.Components()) {
      ++components;
      Json reference = codec.WriteComponent(component.get());
      EXPECT_EQ(codec.ReadComponent(reference, kAnyKind, unused), component.get()) << reference;
      if (dynamic_cast<ZooPeer*>(component.get())) {
        EXPECT_EQ(codec.ReadComponent(reference, kPeerKind, unused), component.get()) << reference;
      }
    }
  });
  EXPECT_EQ(nodes, 14);
  EXPECT_EQ(components, 9);
  EXPECT_EQ(codec.WriteNode(At(false, {0, 1, 0})), "Rack/Hook[1]/Jewel");
  EXPECT_EQ(codec.WriteNode(At(true, {0, 1})), "@Bow/Loop[1]");
  EXPECT_EQ(codec.WriteComponent(At(false, {1})->Components()[3].get()), "Peers:ZooPeer[2]");
  EXPECT_EQ(codec.WriteComponent(At(false, {1})->Components()[1].get()), "Peers:ZooPeer");
}

TEST_F(SceneReferences, ObjectsOutsideTheSceneOrDestroyedAreWrittenAsNull) {
  PathReferences codec = Codec();
  Node loose("Loose");
  EXPECT_EQ(codec.WriteNode(&loose), nullptr);
  EXPECT_EQ(codec.WriteNode(nullptr), nullptr);
  EXPECT_EQ(codec.WriteComponent(nullptr), nullptr);

  // A field pointing at a node that is then destroyed reads as null in the next dump.
  Node* holder = world_.CreateNode("Holder");
  auto* zoo = holder->AddComponent<FieldZoo>();
  zoo->anchor = world_.Find("Rack/Hook[1]/Jewel");
  zoo->peer = world_.Find("Peers")->GetComponent<ZooPeer>();
  world_.Destroy(world_.Find("Rack/Hook[1]"));
  world_.Destroy(world_.Find("Peers"));
  Json dump = Json::parse(DumpWorld(world_));
  const Json& fields = dump["nodes"].back()["components"][0]["fields"];
  EXPECT_EQ(dump["nodes"].back()["path"], "Holder");
  EXPECT_EQ(fields["anchor"], nullptr);
  EXPECT_EQ(fields["peer"], nullptr);
}

}  // namespace
}  // namespace engine::scene_test
