// Reflection end to end: a scene that uses every kind of field loads into the values it names, dumps them in
// the documented form, and survives being written back out as a scene file and loaded again.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/scene_dump.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_references.h"
#include "engine/log/log.h"
#include "engine/math/rotation.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/zoo_types.h"
#include "tests/support/log_expect.h"

namespace engine::scene_test {
namespace {

// Loads one scene file into a world and checks it from three sides: the values its objects hold,
// the JSON that a dump gives, and the scene file written back from the world. The fixture
// registers the types, loads the file and keeps a pointer to the FieldZoo on "Stand", where most
// of the checks look. The first test reads the loaded objects with no frame run; the dump and
// round-trip tests run frames first, so that state changed at run time is covered too. Trees of
// two worlds are compared by a recursive helper, which covers what the dumps leave out.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-6f);
  EXPECT_NEAR(actual.g, expected.g, 1e-6f);
  EXPECT_NEAR(actual.b, expected.b, 1e-6f);
  EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// The node trees agree in what the dump does not show: names, layers, active flags, local poses, components.
void ExpectSameTrees(const Node& a, const Node& b) {
  // The loop indexes both nodes by a's count, so a mismatch has to stop here. A fatal failure
  // leaves only this call: the callers further up go on with their next children. The two nodes
  // passed in are not compared themselves, only what lies below them.
  ASSERT_EQ(a.ChildCount(), b.ChildCount()) << a.Name();
  for (size_t i = 0; i < a.ChildCount(); ++i) {
    const Node& x = *a.Child(i);
    const Node& y = *b.Child(i);
    // The trace stays in force through the recursive call below, so a failure deep in the tree
    // prints the name of each ancestor on the way to it.
    SCOPED_TRACE(x.Name());
    EXPECT_EQ(x.Name(), y.Name());
    EXPECT_EQ(x.Layer(), y.Layer());
    EXPECT_EQ(x.ActiveSelf(), y.ActiveSelf());
    EXPECT_LT(glm::length(x.LocalPosition() - y.LocalPosition()), 1e-5f);
    // A rotation may pass through degrees on its way into a file and back, which can move the last
    // bits of the quaternion, so a small angle is allowed instead of asking for equality.
    EXPECT_LT(Angle(x.LocalRotation(), y.LocalRotation()), 1e-3f);
    EXPECT_LT(glm::length(x.LocalScale() - y.LocalScale()), 1e-5f);
    ASSERT_EQ(x.Components().size(), y.Components().size());
    for (size_t c = 0; c < x.Components().size(); ++c) {
      // Only the type and the enabled flag are compared here. Field values have to be checked by
      // the caller, through the dumps or the written files.
      EXPECT_EQ(x.Components()[c]->TypeName(), y.Components()[c]->TypeName());
      EXPECT_EQ(x.Components()[c]->Enabled(), y.Components()[c]->Enabled());
    }
    ExpectSameTrees(x, y);
  }
}

// GoogleTest builds a new fixture for each test, so a test may run frames or change fields without
// touching the next one. The component belongs to its node in world_, so zoo_ holds only while
// that node lives.
class ZooScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterZooTypes();
    // The event list is static and outlasts a test, so it is emptied before the load, which may
    // itself add events.
    HookProbe::Events().clear();
    ASSERT_TRUE(LoadScenes(world_, {FixturePath("scene_zoo.json")})) << world_.LoadError();
    zoo_ = world_.Find("Stand")->GetComponent<FieldZoo>();
    // A fatal failure in SetUp keeps the test body from running, which is why the tests use zoo_
    // without checking it.
    ASSERT_NE(zoo_, nullptr);
  }

  // Each call parses a fresh text, so a dump taken earlier does not change when the world runs on.
  Json Dump() { return Json::parse(DumpWorld(world_)); }

  // The result refers into the dump passed in, so the caller must keep that dump in a variable for
  // as long as it uses the node. ASSERT macros need a void function, hence ADD_FAILURE and a value
  // to return.
  static const Json& DumpedNode(const Json& dump, const std::string& path) {
    for (const Json& node : dump["nodes"]) {
      if (node["path"] == path) return node;
    }
    ADD_FAILURE() << "no node " << path << " in the dump";
    // Static, because the reference returned must outlive the call.
    static const Json kNone = Json::object();
    return kNone;
  }

  World world_;
  FieldZoo* zoo_ = nullptr;
};

TEST_F(ZooScene, EveryKindOfFieldReadsAsTheFileWritesIt) {
  EXPECT_TRUE(zoo_->flag);
  EXPECT_EQ(zoo_->count, -42);
  EXPECT_FLOAT_EQ(zoo_->speed, 1.3f);
  EXPECT_EQ(zoo_->label, "snip \"&\" stitch \xE2\x9C\x82");
  EXPECT_EQ(zoo_->offset, glm::vec2(0.5f, -0.25f));
  EXPECT_EQ(zoo_->target, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(zoo_->weights, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_LT(Angle(zoo_->tilt, Euler(10.0f, 20.0f, 30.0f)), 1e-3f);
  ExpectColor(zoo_->tint, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f});
  EXPECT_EQ(zoo_->fabric, Fabric::Silk);
  EXPECT_EQ(zoo_->ease, *ValueCurve::Preset("pop"));

  // References resolve to the very objects the paths name.
  EXPECT_EQ(zoo_->anchor.Get(), world_.Find("Row")->Child(2)->Child(0));
  Node* peers = world_.Find("Peers");
  ASSERT_EQ(peers->Components().size(), 3u);
  // The index in a reference counts components of the named type only: with a ZooOther at 0 and
  // ZooPeers at 1 and 2, "Peers:ZooPeer[1]" is component 2.
  EXPECT_EQ(zoo_->peer.Get(), peers->Components()[2].get());
  EXPECT_EQ(zoo_->anyComponent.Get(), peers->Components()[0].get())
      << "a path alone takes the first component";
  ASSERT_NE(zoo_->swatch, nullptr);
  // Compares pointers: the field shares the world's asset and has no copy of its own.
  EXPECT_EQ(zoo_->swatch, world_.FindAsset("denimBlue"));
  ExpectColor(zoo_->swatch->color, {0.2f, 0.4f, 0.8f, 128.0f / 255.0f});
  EXPECT_FLOAT_EQ(zoo_->swatch->sheen, 0.25f);
  EXPECT_EQ(zoo_->swatch->loadedCalls, 1);
  ASSERT_NE(zoo_->curveAsset, nullptr);
  // Infinity equals itself, so keys with an infinite tangent can be compared exactly, which would
  // not work with NaN.
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(zoo_->curveAsset->curve.Keys(),
            (std::vector<ValueCurve::Keyframe>{{0, 0, 0, inf}, {0.5f, 1, 0, 0}, {1, 2, -1, 0.5f}}));

  // Lists and fixed arrays of the same kinds.
  EXPECT_EQ(zoo_->counts, (std::vector<int32_t>{3, -1, 2147483647}));
  // std::vector<bool> packs its elements and hands out proxies in place of bool references, so it
  // is worth a check apart from the other lists.
  EXPECT_EQ(zoo_->toggles, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(zoo_->names, (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(zoo_->fabrics, (std::vector<Fabric>{Fabric::Denim, Fabric::Silk, Fabric::Cotton}));
  EXPECT_EQ(zoo_->corners[1], glm::vec3(1.0f));
  ASSERT_EQ(zoo_->palette.size(), 3u);
  ExpectColor(zoo_->palette[0], {1, 0, 0, 1});
  // 128/255 is about 0.50196, far enough from the 0.5 of the next entry that the 1e-6 tolerance
  // tells the two apart.
  ExpectColor(zoo_->palette[1], {0, 1, 0, 128.0f / 255.0f});
  ExpectColor(zoo_->palette[2], {0, 0, 1, 0.5f});
  ASSERT_EQ(zoo_->turns.size(), 3u);
  EXPECT_LT(Angle(zoo_->turns[1], Euler(0.0f, 180.0f, 0.0f)), 1e-3f);
  // As x, y, z, w this turn is about 0, 0, 0.7071, 0.7071, since a quaternion holds the sine and
  // cosine of half the angle.
  EXPECT_LT(Angle(zoo_->turns[2], AngleAxis(90.0f, {0, 0, 1})), 1e-3f) << "four numbers are a quaternion";
  ASSERT_EQ(zoo_->curves.size(), 3u);
  EXPECT_EQ(zoo_->curves[0], *ValueCurve::Preset("linear"));
  EXPECT_EQ(zoo_->curves[1], *ValueCurve::Preset("easeInOut")) << "a curve field may name a Curve asset";
  EXPECT_FLOAT_EQ(zoo_->curves[2].Evaluate(2.0f), 3.0f);
  ASSERT_EQ(zoo_->anchors.size(), 4u);
  EXPECT_EQ(zoo_->anchors[0].Get(), world_.Find("Stand/Spool"));
  EXPECT_EQ(zoo_->anchors[1].Get(), world_.Find("Row")->Child(0));
  EXPECT_EQ(zoo_->anchors[2].Get(), world_.Find("@Stitch/Knot"));
  // An unset reference keeps its place in the list, so the size above is 4 and not 3.
  EXPECT_FALSE(zoo_->anchors[3].IsSet());
  ASSERT_EQ(zoo_->peers.size(), 2u);
  EXPECT_EQ(zoo_->peers[0]->tag, 1) << "a path alone takes the first component of the field's type";
  EXPECT_EQ(zoo_->peers[1]->tag, 2);
  ASSERT_EQ(zoo_->swatches.size(), 2u);
  EXPECT_EQ(zoo_->swatches[0]->Name(), "silkRed");
  // The bits add up to 8 + 32 + 512 = 552. Layers 3 and 9 are named Quilt and Ground in the table;
  // 5 has no name and can only be given by number.
  EXPECT_EQ(zoo_->mask.bits, (1u << 3) | (1u << 5) | (1u << 9)) << "masks name layers from the scene's table";
  EXPECT_EQ(world_.Layers().Find("Ground"), 9);
  EXPECT_EQ(world_.Find("Row")->Layer(), 9) << "a node's layer may be given by name";

  // Plain records and polymorphic ones.
  EXPECT_EQ(zoo_->stitch.count, 3);
  ExpectColor(zoo_->stitch.thread, {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f});
  EXPECT_EQ(zoo_->stitch.pin.Get(), world_.Find("Row")->Child(1));
  ASSERT_EQ(zoo_->stitches.size(), 2u);
  EXPECT_EQ(zoo_->stitches[0].count, 1);
  EXPECT_EQ(zoo_->stitches[1].pin.Get(), world_.Find("@Stitch"));
  // The field holds a base pointer, so the cast shows that the record was built as the type the
  // file names; any other type gives null and stops at the assertion.
  auto* hem = dynamic_cast<CutPattern*>(zoo_->mainPattern.get());
  ASSERT_NE(hem, nullptr);
  EXPECT_EQ(hem->label, "hem");
  EXPECT_EQ(hem->outline.back(), glm::vec2(1.0f, 1.0f));
  ASSERT_EQ(zoo_->patterns.size(), 4u);
  EXPECT_EQ(zoo_->patterns[0]->RecordType(), "Pattern");
  auto* heart = dynamic_cast<TuftPattern*>(zoo_->patterns[1].get());
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->yarn, Fabric::Denim);
  EXPECT_EQ(heart->anchor.Get(), world_.Find("Stand"));
  EXPECT_EQ(heart->fade, *ValueCurve::Preset("easeOut"));
  EXPECT_EQ(heart->edge.pin.Get(), world_.Find("Stand/Spool"));
  EXPECT_EQ(zoo_->patterns[2], nullptr);
  EXPECT_EQ(dynamic_cast<CutPattern*>(zoo_->patterns[3].get())->depth, 1.0f);

  // The node's own values.
  Node* stand = world_.Find("Stand");
  EXPECT_EQ(stand->Layer(), 3);
  EXPECT_EQ(stand->LocalScale(), glm::vec3(1.0f, 2.0f, 1.0f));
  EXPECT_LT(Angle(stand->LocalRotation(), Euler(10.0f, 20.0f, 30.0f)), 1e-3f);
  EXPECT_EQ(world_.Find("@Stitch/Knot")->LocalScale(), glm::vec3(0.5f)) << "a single number scales evenly";
  EXPECT_FALSE(world_.Find("Stand/Spool")->ActiveSelf());
  EXPECT_FALSE(peers->Components()[2]->Enabled());
}

TEST_F(ZooScene, DumpListsNodesDepthFirstWithWorldPosesAndFieldsInFileForm) {
  testing::ExpectLog(LogLevel::Warning, "a stitch came loose");
  Log::Warning("a stitch came loose");
  // 0.03125 is 1/32, which a float holds exactly, so the time in the dump can be compared as a
  // double without rounding.
  world_.Frame(0.03125f);
  Json dump = Dump();

  // Frames count from 0, so after one frame the number is still 0 while the time has already moved
  // on.
  EXPECT_EQ(dump["frame"], 0);
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.03125);
  EXPECT_EQ(dump["scene"], "scene_zoo");
  EXPECT_EQ(dump["log"], Json::array({"warning: a stitch came loose"}));

  std::vector<std::string> paths;
  for (const Json& node : dump["nodes"]) paths.push_back(node["path"]);
  // An index appears only where siblings share a name: the three Items carry one, while "Bead" and
  // "Spool" do not.
  EXPECT_EQ(paths, (std::vector<std::string>{"Stand", "Stand/Spool", "Row", "Row/Item[0]", "Row/Item[1]",
                                             "Row/Item[2]", "Row/Item[2]/Bead", "Peers"}))
      << "templates stay out of the dump";

  const Json& spool = DumpedNode(dump, "Stand/Spool");
  EXPECT_EQ(spool["active"], false);
  EXPECT_EQ(spool["activeInHierarchy"], false);
  const Json& bead = DumpedNode(dump, "Row/Item[2]/Bead");
  EXPECT_EQ(bead["name"], "Bead");
  // An empty string from JsonDifference means that the two values agree; otherwise the text goes
  // into the failure message.
  EXPECT_EQ(JsonDifference(bead["position"], Json::array({-1, 0, 3})), "") << "positions are world positions";
  const Json& stand = DumpedNode(dump, "Stand");
  glm::quat standRotation = Euler(10.0f, 20.0f, 30.0f);
  EXPECT_EQ(JsonDifference(stand["rotation"], QuatJson(standRotation)), "") << "rotations are x, y, z, w";
  EXPECT_EQ(JsonDifference(stand["localScale"], Json::array({1, 2, 1})), "");

  const Json& component = stand["components"][0];
  EXPECT_EQ(component["type"], "FieldZoo");
  EXPECT_EQ(component["enabled"], true);
  const Json& fields = component["fields"];
  EXPECT_EQ(fields["ticks"], 1) << "run-time state is dumped too";
  EXPECT_EQ(fields["fabric"], "Silk");
  EXPECT_EQ(fields["fabrics"], Json::array({"Denim", "Silk", "Cotton"}));
  // The same turn appears in two forms in one dump: four quaternion numbers for the node's pose
  // above, three angles for this field.
  EXPECT_EQ(JsonDifference(fields["tilt"], Json::array({10, 20, 30})), "")
      << "rotation fields are Euler degrees";
  EXPECT_EQ(fields["anchor"], "Row/Item[2]/Bead");
  EXPECT_EQ(fields["peer"], "Peers:ZooPeer[1]");
  EXPECT_EQ(fields["anyComponent"], "Peers:ZooOther");
  // The first component of a type is written without an index, so "[0]" does not appear and the
  // second is "[1]".
  EXPECT_EQ(fields["peers"], Json::array({"Peers:ZooPeer", "Peers:ZooPeer[1]"}));
  EXPECT_EQ(fields["anchors"], Json::array({"Stand/Spool", "Row/Item[0]", "@Stitch/Knot", nullptr}));
  EXPECT_EQ(fields["swatch"], "denimBlue");
  EXPECT_EQ(fields["curveAsset"], "stepped");
  EXPECT_EQ(fields["ease"], CurveToJson(*ValueCurve::Preset("pop"))) << "curves are written as their keys";
  // 1.3f widened to a double is about 1.29999995, which would not equal 1.3; the check passes only
  // if the writer picks the short decimal.
  EXPECT_EQ(fields["speed"], 1.3) << "floats are written as the shortest decimal that reads back";
  EXPECT_EQ(fields["mainPattern"]["$type"], "CutPattern");
  EXPECT_EQ(fields["patterns"][1]["$type"], "TuftPattern");
  EXPECT_EQ(fields["patterns"][1]["edge"]["pin"], "Stand/Spool");
  EXPECT_TRUE(fields["patterns"][2].is_null());
  EXPECT_EQ(fields["mask"], Json::array({"Quilt", 5, "Ground"})) << "named layers by name, in layer order";
  EXPECT_EQ(dump["layers"], (Json{{"Default", 0}, {"Quilt", 3}, {"Ground", 9}}));
  EXPECT_EQ(stand["layer"], 3);
  EXPECT_EQ(stand["layerName"], "Quilt");
  EXPECT_EQ(DumpedNode(dump, "Peers")["components"][2]["enabled"], false);
}

TEST_F(ZooScene, WrittenSceneLoadsBackIntoTheSameWorld) {
  // A few frames first, so run-time state that differs from the file's has to travel too.
  for (int i = 0; i < 3; ++i) world_.Frame(1.0f / 60.0f);
  std::string written = WriteSceneFile(world_);

  ScratchDir scratch;
  // The scene goes by its file's name without the extension, so the copy is written under the same
  // name in a directory of its own.
  std::filesystem::path file = scratch.Write("scene_zoo.json", written);
  World reloaded;
  ASSERT_TRUE(LoadScenes(reloaded, {file})) << reloaded.LoadError() << "\n" << written;

  Json before = Json::parse(DumpWorld(world_));
  Json after = Json::parse(DumpWorld(reloaded));
  // Only the nodes are compared, because frame and time differ: the first world has run three
  // frames and the reloaded one none.
  EXPECT_EQ(JsonDifference(before["nodes"], after["nodes"]), "");
  // The reloaded world has not ticked, so the 3 can only have come from the written file.
  EXPECT_EQ(after["nodes"][0]["components"][0]["fields"]["ticks"], 3);
  // What the dump leaves out (layers, templates, assets) must travel as well.
  ExpectSameTrees(world_.SceneRoot(), reloaded.SceneRoot());
  ExpectSameTrees(world_.TemplateRoot(), reloaded.TemplateRoot());
  ASSERT_EQ(reloaded.Assets().size(), world_.Assets().size());
  auto* swatch = dynamic_cast<SwatchAsset*>(reloaded.FindAsset("denimBlue").get());
  ASSERT_NE(swatch, nullptr);
  EXPECT_FLOAT_EQ(swatch->sheen, 0.25f);
  EXPECT_EQ(reloaded.Find("Stand")->GetComponent<FieldZoo>()->swatch.get(), swatch);
  // Writing the reloaded world must give the same file again, so repeated saves do not drift. This
  // also covers template fields, which neither the dump nor the tree comparison shows.
  EXPECT_EQ(JsonDifference(Json::parse(written), Json::parse(WriteSceneFile(reloaded))), "");

  // Designer rotations come back as the degrees that were typed, both on nodes and in fields.
  Json scene = Json::parse(written);
  // Plain equality leaves no room for rounding: an angle that came back from the quaternion as
  // 9.999999 would fail here.
  EXPECT_EQ(scene["nodes"][0]["rotation"], Json::array({10, 20, 30}));
  EXPECT_EQ(scene["nodes"][0]["components"][0]["fields"]["tilt"], Json::array({10, 20, 30}));
  EXPECT_EQ(scene["templates"][0]["rotation"], Json::array({0, 90, 0}));
  EXPECT_EQ(scene["layers"], (Json{{"Default", 0}, {"Quilt", 3}, {"Ground", 9}}));
  EXPECT_EQ(scene["nodes"][0]["layer"], "Quilt") << "scene files name layers the table names";
  EXPECT_EQ(scene["templates"][0]["components"][1]["fields"]["anchor"], "@Stitch/Knot");
  // This is the fourth number of the first key, the infinite one checked after loading. JSON has
  // no literal for infinity, so it has to travel as a string.
  EXPECT_EQ(scene["assets"][1]["fields"]["curve"]["keys"][0][3], "inf")
      << "a step tangent is written as \"inf\"";
}

TEST_F(ZooScene, EveryFieldIsWrittenEvenWhenTheFileLeftItOut) {
  // The template's FieldZoo set three fields; the written file spells out all of them, defaults included, so
  // a reader of a dump never has to know a type's defaults.
  Json scene = Json::parse(WriteSceneFile(world_));
  const Json& fields = scene["templates"][0]["components"][1]["fields"];
  std::vector<std::string> names;
  for (const auto& [key, value] : fields.items()) names.push_back(key);
  Json all = Json::object();
  PathReferences references(world_.SceneRoot(), world_.TemplateRoot(), world_.Assets());
  // The expected names come from the type's own Reflect, so a field added to FieldZoo is covered
  // without a list to keep up here. The writer runs on the scene's component, not the template's;
  // that is enough, as only the top-level names are compared.
  JsonWriter writer(all, references);
  zoo_->Reflect(writer);
  std::vector<std::string> expected;
  for (const auto& [key, value] : all.items()) expected.push_back(key);
  EXPECT_EQ(names, expected);
  // An empty record pointer is written as null and not left out, so its key still counts among the
  // names above.
  EXPECT_EQ(fields["mainPattern"], nullptr);
  EXPECT_EQ(fields["peer"], "@Stitch:ZooPeer");
}

}  // namespace
}  // namespace engine::scene_test
