// Scene files from outside are refused as a whole: each broken file below must come back with one message
// that names the file, the JSON path of the fault and what was expected there, and a refused load must leave
// the scene that was playing exactly as it was, with none of the broken file's hooks run.
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/scene_dump.h"
#include "engine/core/scene_loader.h"
#include "engine/json/json_text.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/zoo_types.h"
#include "tests/support/log_expect.h"

namespace engine::scene_test {
namespace {

// A frame of one step of the world's loop.
constexpr float kDt = 1.0f / 60.0f;

// One row of the table, run through each TEST_P below. The name becomes part of the test's name
// and of the scratch file's name, so it must be unique and made of letters and digits. `expected`
// may stand anywhere in the message, while `where` must come right after the file name.
struct BadScene {
  const char* name;
  std::string text;
  std::string where;     // the JSON path (or the line and column of a syntax error)
  std::string expected;  // a fragment of what the message says was expected
};

// Test names say which case failed; the whole file text is too long to print.
void PrintTo(const BadScene& bad, std::ostream* out) {
  *out << bad.name;
}

// A small scene with something for every kind of reference to point at; `fields` go into the FieldZoo at
// /nodes/3/components/0.
std::string WithFields(const std::string& fields) {
  return R"({
  "assets": [{"type": "Curve", "name": "gentle", "fields": {"curve": "linear"}}, {"type": "Swatch", "name": "blue"}],
  "templates": [{"name": "Bow"}],
  "nodes": [
    {"name": "Probe", "components": [{"type": "HookProbe", "fields": {"label": "broken"}}]},
    {"name": "Peers", "components": [{"type": "ZooOther"}, {"type": "ZooPeer"}]},
    {"name": "Row", "children": [{"name": "Item"}, {"name": "Item"}]},
    {"name": "Stand", "components": [{"type": "FieldZoo", "fields": {)" +
         fields + R"(}}]}
  ]
})";
}

// Stand is the fourth node and FieldZoo its first component. A node put before Stand in WithFields
// would shift this path and with it the rows that build on it.
const std::string kFields = "/nodes/3/components/0/fields";

// A NeedyProbe at Box/Probe (/nodes/1/children/0/components/0) with `fields`, beside a ZooPeer at Peer.
std::string WithNeeds(const std::string& fields) {
  // The rows using this fill in each field except the one under test, so that a single complaint
  // is left. That includes "spare", whose absence alone gives a warning, as the LoadCheck test
  // below shows.
  return R"({"nodes": [{"name": "Peer", "components": [{"type": "ZooPeer"}]},
  {"name": "Box", "children": [{"name": "Probe", "components": [{"type": "NeedyProbe", "fields": {)" +
         fields + "}}]}]}]}";
}

const std::string kNeeds = "/nodes/1/children/0/components/0/fields";

// `depth` nodes, each the only child of the one before.
std::string NestedNodes(int depth) {
  // Each node opens two levels, its object and its "children" list. Depth 2 gives {"nodes":
  // [{"name": "N", "children": [{"name": "N", "children": []}]}]}, where the innermost list is
  // empty and the nesting is 2 + 2 * 2 = 6 levels deep.
  std::string text = R"({"nodes": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

std::vector<BadScene> BadScenes() {
  return {
      // The file as a whole.
      {"NotJson", R"({"nodes": [{"name": "A"})", "line 1, column", "expected valid JSON"},
      {"NumberBeyondDouble", R"({"nodes": [{"name": "A", "position": [0, 1e999, 0]}]})", "line 1, column 42",
       "expected a number within the range of a double, found 1e999"},
      {"TrailingComma", "{\n  \"nodes\": [\n    {\"name\": \"A\",}\n  ]\n}", "line 3, column",
       "expected valid JSON"},
      {"EmptyFile", "", "line 1, column 1", "expected valid JSON"},
      {"RootNotAnObject", "[]", "/", "expected a scene object"},
      // Past what the reader holds: a number no double can hold once aborted the program, and deep nesting
      // overflowed the stack of the recursive walks after the parse.
      {"NumberPastDouble", WithFields(R"("speed": 1e400)"), "line 8, column 79",
       "expected a number within the range of a double, found 1e400"},
      {"NodesNestedTenThousandDeep", NestedNodes(10'000), "line 1, column",
       "expected objects and arrays nested at most 100 deep"},
      {"FieldNestedHundredThousandDeep",
       WithFields(R"("counts": )" + std::string(100'000, '[') + std::string(100'000, ']')), "line 8, column",
       "nested at most 100 deep"},
      // Data that reads well but that the component cannot play, refused by its own load check.
      {"RequiredReferenceEmpty", WithNeeds(R"("tags": [1], "spare": "Peer")"), kNeeds + "/peer",
       "NeedyProbe on \"Box/Probe\": expected a ZooPeer"},
      {"RequiredReferenceNull", WithNeeds(R"("peer": null, "tags": [1], "spare": "Peer")"), kNeeds + "/peer",
       "expected a ZooPeer"},
      {"RequiredListEmpty", WithNeeds(R"("peer": "Peer", "tags": [], "spare": "Peer")"), kNeeds + "/tags",
       "NeedyProbe on \"Box/Probe\": expected at least one tag"},
      {"IndexBelowTheList", WithNeeds(R"("peer": "Peer", "tags": [1, 2], "current": -1, "spare": "Peer")"),
       kNeeds + "/current", "expected an index into tags (0 to 1)"},
      {"IndexPastTheList", WithNeeds(R"("peer": "Peer", "tags": [1, 2], "current": 100000, "spare": "Peer")"),
       kNeeds + "/current", "expected an index into tags (0 to 1)"},
      // A key written twice: the last one used to win without a word.
      {"RepeatedKey", R"({"nodes": [{"name": "A", "name": "B"}]})", "line 1, column 26",
       "expected a key this object does not already have, found \"name\" a second time"},
      {"RepeatedField",
       "{\"nodes\": [{\"name\": \"A\", \"components\": [{\"type\": \"FieldZoo\",\n  \"fields\": "
       "{\"speed\": 1,\n   \"speed\": 2}}]}]}",
       "line 3, column 4", "found \"speed\" a second time"},
      {"UnknownSceneKey", R"({"nodes": [], "prefabs": []})", "/prefabs", "not a scene key"},
      {"SchemaNotAString", R"({"$schema": 3, "nodes": []})", "/$schema",
       "expected the path or address of a JSON Schema"},
      {"CommentNotAString", R"({"$comment": ["generated"], "nodes": []})", "/$comment", "expected a text"},
      {"NodesNotAList", R"({"nodes": {"name": "A"}})", "/nodes", "expected a list of nodes"},
      // Nodes.
      {"NodeWithoutName", R"({"nodes": [{"position": [0, 0, 0]}]})", "/nodes/0/name",
       "expected the node's name, a non-empty string"},
      {"NodeNameWithSlash", R"({"nodes": [{"name": "Row/Item"}]})", "/nodes/0/name", "without '/'"},
      {"TemplateMarkInName", R"({"nodes": [{"name": "@Bow"}]})", "/nodes/0/name", "does not start with '@'"},
      {"UnknownNodeKey", R"({"nodes": [{"name": "A", "colour": [1, 0, 0]}]})", "/nodes/0/colour",
       "not a known key here"},
      {"NodePositionTooShort", R"({"nodes": [{"name": "A", "position": [0, 0]}]})", "/nodes/0/position",
       "expected a 3-vector [x, y, z], found [0,0]"},
      {"NodeRotationNotNumbers", R"({"nodes": [{"name": "A", "rotation": "up"}]})", "/nodes/0/rotation",
       "expected a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
      {"NodeScaleWord", R"({"nodes": [{"name": "A", "scale": "big"}]})", "/nodes/0/scale",
       "expected a 3-vector"},
      {"NodeActiveNumber", R"({"nodes": [{"name": "A", "active": 1}]})", "/nodes/0/active",
       "expected true or false, found 1"},
      {"LayerOutOfRange", R"({"nodes": [{"name": "A", "layer": 32}]})", "/nodes/0/layer",
       "a layer number from 0 to 31"},
      {"LayerNameUnknown", R"({"layers": {"Ground": 8}, "nodes": [{"name": "A", "layer": "Quilt"}]})",
       "/nodes/0/layer", "a layer named in the scene's \"layers\" table (\"Default\", \"Ground\")"},
      {"LayerTableNotAnObject", R"({"layers": ["Ground"], "nodes": []})", "/layers",
       "a table of layer names and numbers"},
      {"LayerTableNumberTooBig", R"({"layers": {"Ground": 40}, "nodes": []})", "/layers/Ground",
       "a layer number from 0 to 31"},
      {"LayerTableNumberTwice", R"({"layers": {"Ground": 8, "Floor": 8}, "nodes": []})", "/layers/Floor",
       "a layer number no other name in the table has"},
      {"DeepChildBroken",
       R"({"nodes": [{"name": "A", "children": [{"name": "B", "children": [{"nam": "C"}]}]}]})",
       "/nodes/0/children/0/children/0/nam", "not a known key here"},
      {"ChildrenNotAList", R"({"nodes": [{"name": "A", "children": {"name": "B"}}]})", "/nodes/0/children",
       "expected a list of nodes"},
      // Components.
      {"UnknownComponentType", R"({"nodes": [{"name": "A", "components": [{"type": "Glitter"}]}]})",
       "/nodes/0/components/0/type", "expected a known component type, found \"Glitter\""},
      {"ComponentWithoutType", R"({"nodes": [{"name": "A", "components": [{"enabled": true}]}]})",
       "/nodes/0/components/0/type", "expected the component's type name"},
      {"UnknownComponentKey",
       R"({"nodes": [{"name": "A", "components": [{"type": "ZooPeer", "field": {}}]}]})",
       "/nodes/0/components/0/field", "not a known key here"},
      {"EnabledNotBool",
       R"({"nodes": [{"name": "A", "components": [{"type": "ZooPeer", "enabled": "no"}]}]})",
       "/nodes/0/components/0/enabled", "expected true or false"},
      {"FieldsNotAnObject",
       R"({"nodes": [{"name": "A", "components": [{"type": "ZooPeer", "fields": [1]}]}]})",
       "/nodes/0/components/0/fields", "expected an object of fields"},
      {"TemplateFieldBroken",
       R"({"templates": [{"name": "T", "components": [{"type": "ZooPeer", "fields": {"tag": "one"}}]}]})",
       "/templates/0/components/0/fields/tag", "expected a whole number, found \"one\""},
      // Assets.
      {"UnknownAssetType", R"({"assets": [{"type": "Mesh3000", "name": "x"}]})", "/assets/0/type",
       "expected a known asset type"},
      {"AssetWithoutName", R"({"assets": [{"type": "Swatch"}]})", "/assets/0/name", "the asset's name"},
      {"DuplicateAssetName",
       R"({"assets": [{"type": "Swatch", "name": "x"}, {"type": "Curve", "name": "x"}]})", "/assets/1/name",
       "a name no other asset of this scene has"},
      {"AssetFieldWrongKind",
       R"({"assets": [{"type": "Swatch", "name": "x", "fields": {"sheen": "shiny"}}]})",
       "/assets/0/fields/sheen", "expected a number, found \"shiny\""},
      // Fields of every kind holding the wrong kind of value.
      {"UnknownField", WithFields(R"("speeed": 1)"), kFields + "/speeed", "not a known field here"},
      {"FloatGivenWord", WithFields(R"("speed": "fast")"), kFields + "/speed",
       "expected a number, found \"fast\""},
      {"IntGivenFraction", WithFields(R"("count": 1.5)"), kFields + "/count",
       "expected a whole number, found 1.5"},
      {"FloatPastFloat", WithFields(R"("speed": 1e39)"), kFields + "/speed",
       "expected a number within the range of a float, found 1e+39"},
      {"NodeScalePastFloat", R"({"nodes": [{"name": "A", "scale": -1e39}]})", "/nodes/0/scale",
       "within the range of a float"},
      {"IntTooBig", WithFields(R"("count": 3000000000)"), kFields + "/count", "fits in 32 bits"},
      {"IntTooSmall", WithFields(R"("count": -3000000000)"), kFields + "/count", "fits in 32 bits"},
      {"BoolGivenWord", WithFields(R"("flag": "yes")"), kFields + "/flag", "expected true or false"},
      {"StringGivenNumber", WithFields(R"("label": 5)"), kFields + "/label", "expected a string, found 5"},
      {"Vec2GivenThree", WithFields(R"("offset": [1, 2, 3])"), kFields + "/offset",
       "expected a 2-vector [x, y]"},
      {"Vec3WithWord", WithFields(R"("target": [1, "two", 3])"), kFields + "/target", "expected a 3-vector"},
      {"Vec4GivenNumber", WithFields(R"("weights": 1)"), kFields + "/weights", "expected a 4-vector"},
      {"RotationOfTwo", WithFields(R"("tilt": [1, 2])"), kFields + "/tilt", "expected a rotation"},
      {"ColourShortHex", WithFields(R"("tint": "#12345")"), kFields + "/tint", "expected a colour"},
      {"ColourNotHex", WithFields(R"("tint": "#gg0000")"), kFields + "/tint", "expected a colour"},
      {"ColourOfTwo", WithFields(R"("tint": [1, 0])"), kFields + "/tint", "expected a colour"},
      {"EnumUnknownName", WithFields(R"("fabric": "Wool")"), kFields + "/fabric",
       "expected one of \"Cotton\", \"Denim\", \"Silk\", found \"Wool\""},
      {"EnumByNumber", WithFields(R"("fabric": 7)"), kFields + "/fabric", "expected one of \"Cotton\""},
      {"EnumInList", WithFields(R"("fabrics": ["Denim", "Tweed"])"), kFields + "/fabrics/1",
       "found \"Tweed\""},
      {"CurveUnknownPreset", WithFields(R"("ease": "wobbly")"), kFields + "/ease",
       "(presets: linear, easeIn, easeOut, easeInOut, pop, constant)"},
      {"CurveKeyOfOne", WithFields(R"("ease": {"keys": [[0]]})"), kFields + "/ease", "expected a curve"},
      {"CurveExtraKey", WithFields(R"("ease": {"keys": [[0, 1]], "loop": true})"), kFields + "/ease",
       "expected a curve"},
      {"CurveBadTangent", WithFields(R"("ease": {"keys": [[0, 1, "steep", 0]]})"), kFields + "/ease",
       "expected a curve"},
      {"ListGivenNumber", WithFields(R"("counts": 3)"), kFields + "/counts", "expected a list"},
      {"ListElementWrong", WithFields(R"("counts": [1, 2, "3"])"), kFields + "/counts/2",
       "expected a whole number"},
      {"FixedArrayTooShort", WithFields(R"("corners": [[0, 0, 0]])"), kFields + "/corners",
       "expected a list of exactly 2"},
      {"RecordGivenList", WithFields(R"("stitch": [])"), kFields + "/stitch", "expected an object of fields"},
      {"RecordUnknownField", WithFields(R"("stitch": {"cnt": 3})"), kFields + "/stitch/cnt",
       "not a known field here"},
      {"RecordInListBroken", WithFields(R"("stitches": [{"count": 1}, {"spacing": true}])"),
       kFields + "/stitches/1/spacing", "expected a number"},
      // References that resolve to nothing, or to the wrong kind of thing.
      {"NodeRefDangling", WithFields(R"("anchor": "Nowhere")"), kFields + "/anchor",
       "expected the path of a node in this scene, found \"Nowhere\""},
      {"NodeRefIndexPastEnd", WithFields(R"("anchor": "Row/Item[2]")"), kFields + "/anchor",
       "expected the path of a node in this scene"},
      {"NodeRefMissingTemplate", WithFields(R"("anchor": "@Ribbon")"), kFields + "/anchor",
       "expected the path of a node in this scene"},
      {"NodeRefBareTemplateMark", WithFields(R"("anchor": "@")"), kFields + "/anchor",
       "expected the path of a node in this scene, found \"@\""},
      {"NodeRefNumber", WithFields(R"("anchor": 3)"), kFields + "/anchor", "expected a node path"},
      {"NodeRefInListDangling", WithFields(R"("anchors": ["Row", "Row/Needle"])"), kFields + "/anchors/1",
       "expected the path of a node in this scene"},
      {"NodeRefInRecordDangling", WithFields(R"("stitch": {"pin": "Row/Item/Knot"})"),
       kFields + "/stitch/pin", "expected the path of a node in this scene"},
      {"ComponentRefNoSuchComponent", WithFields(R"("peer": "Row:ZooPeer")"), kFields + "/peer",
       "expected a ZooPeer component on node \"Row\""},
      {"ComponentRefIndexPastEnd", WithFields(R"("peer": "Peers:ZooPeer[1]")"), kFields + "/peer",
       "expected a ZooPeer component on node \"Peers\""},
      {"ComponentRefWrongType", WithFields(R"("peer": "Peers:ZooOther")"), kFields + "/peer",
       "expected a ZooPeer component on node \"Peers\""},
      {"ComponentRefPathOnlyWrongType", WithFields(R"("peer": "Probe")"), kFields + "/peer",
       "expected a ZooPeer component on node \"Probe\""},
      {"ComponentRefNoSuchNode", WithFields(R"("peer": "Ghost:ZooPeer")"), kFields + "/peer",
       "whose node path names a node in this scene"},
      {"ComponentRefBareTemplateMark", WithFields(R"("peer": "@:ZooPeer")"), kFields + "/peer",
       "whose node path names a node in this scene"},
      {"AssetRefDangling", WithFields(R"("swatch": "crimson")"), kFields + "/swatch",
       "expected the name of a Swatch asset of this scene, or null, found \"crimson\""},
      {"AssetRefWrongType", WithFields(R"("swatch": "gentle")"), kFields + "/swatch",
       "expected the name of a Swatch asset"},
      {"CurveAssetRefWrongType", WithFields(R"("curveAsset": "blue")"), kFields + "/curveAsset",
       "expected the name of a Curve asset"},
      {"AssetRefInListDangling", WithFields(R"("swatches": ["blue", "red"])"), kFields + "/swatches/1",
       "expected the name of a Swatch asset"},
      // Physics and navigation: sizes, masks and walkable polygons.
      {"BoxSizeNegative",
       R"({"nodes": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, -1, 1]}}]}]})",
       "/nodes/0/components/0/fields/size", "a size [x, y, z] of finite lengths, none negative"},
      {"BoxSizeNotFinite",
       R"({"nodes": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1e39, 1]}}]}]})",
       "/nodes/0/components/0/fields/size", "within the range of a float"},
      {"SphereRadiusNegative",
       R"({"nodes": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"radius": -0.5}}]}]})",
       "/nodes/0/components/0/fields/radius", "a finite radius of 0 or more"},
      {"CapsuleHeightNegative",
       R"({"nodes": [{"name": "A", "components": [{"type": "CapsuleCollider", "fields": {"height": -2}}]}]})",
       "/nodes/0/components/0/fields/height", "a finite height of 0 or more"},
      {"RigidBodyMassZero",
       R"({"nodes": [{"name": "A", "components": [{"type": "RigidBody", "fields": {"mass": 0}}]}]})",
       "/nodes/0/components/0/fields/mass", "a finite mass above 0"},
      {"MaskUnknownLayer", WithFields(R"("mask": ["Default", "Quilt"])"), kFields + "/mask/1",
       "a layer named in the scene's \"layers\" table (\"Default\") or a layer number from 0 to 31, found "
       "\"Quilt\""},
      {"MaskNotAList", WithFields(R"("mask": "Default")"), kFields + "/mask",
       "a layer mask: a list of layer names"},
      {"NavPolygonTwoPoints",
       R"({"nodes": [{"name": "F", "components": [{"type": "NavArea", "fields": {"polygons": [
          {"points": [[0, 0, 0], [1, 0, 0]]}]}}]}]})",
       "/nodes/0/components/0/fields/polygons/0/points",
       "at least three points [x, y, z] making a convex polygon"},
      {"NavPolygonNotConvex",
       R"({"nodes": [{"name": "F", "components": [{"type": "NavArea", "fields": {"polygons": [
          {"points": [[0, 0, 0], [4, 0, 0], [4, 0, 4], [2, 0, 1], [0, 0, 4]]}]}}]}]})",
       "/nodes/0/components/0/fields/polygons/0/points", "(this one turns both ways)"},
      {"NavPolygonCollinear",
       R"({"nodes": [{"name": "F", "components": [{"type": "NavArea", "fields": {"polygons": [
          {"points": [[0, 0, 0], [1, 0, 0], [2, 0, 0]]}]}}]}]})",
       "/nodes/0/components/0/fields/polygons/0/points", "(these points enclose no area)"},
      {"NavAgentRadiusNotANumber",
       R"({"nodes": [{"name": "A", "components": [{"type": "NavAgent", "fields": {"radius": "wide"}}]}]})",
       "/nodes/0/components/0/fields/radius", "expected a number"},
      // Polymorphic records.
      {"RecordTypeUnknown", WithFields(R"("patterns": [{"$type": "Plaid"}])"), kFields + "/patterns/0/$type",
       "expected a known record type, found \"Plaid\""},
      {"RecordTypeMissing", WithFields(R"("patterns": [{"label": "untagged"}])"), kFields + "/patterns/0",
       "expected a record {\"$type\": \"Pattern\" (or a type derived from it), ...}"},
      {"RecordTypeNotAString", WithFields(R"("patterns": [{"$type": 3}])"), kFields + "/patterns/0",
       "expected a record {\"$type\": \"Pattern\""},
      {"RecordTypeUnrelated", WithFields(R"("patterns": [{"$type": "Unrelated"}])"), kFields + "/patterns/0",
       "expected a record of type Pattern or one derived from it"},
      {"RecordFieldOfSiblingType", WithFields(R"("patterns": [{"$type": "CutPattern", "yarn": "Denim"}])"),
       kFields + "/patterns/0/yarn", "not a known field here"},
      {"RecordGivenTypeName", WithFields(R"("mainPattern": "CutPattern")"), kFields + "/mainPattern",
       "expected a record {\"$type\": \"Pattern\""},
      {"NestedInDerivedRecordBroken",
       WithFields(R"("patterns": [{"$type": "TuftPattern", "edge": {"pin": "Nowhere"}}])"),
       kFields + "/patterns/0/edge/pin", "expected the path of a node in this scene"},
  };
}

// GetParam gives the row, and each pairing of a test with a row gets a fixture object of its own,
// so no test can lean on what an earlier one loaded.
class BadSceneFile : public ::testing::TestWithParam<BadScene> {
 protected:
  // The types must be registered before a scene is read, or their names would be refused as
  // unknown and hide the fault a row is about. HookProbe's events are reached through a static
  // call and outlive a test, so they are emptied here for the check that no hook ran.
  void SetUp() override {
    RegisterZooTypes();
    HookProbe::Events().clear();
  }
  ScratchDir scratch_;
};

TEST_P(BadSceneFile, IsRefusedNamingTheFilePathAndWhatWasExpected) {
  const BadScene& bad = GetParam();
  std::filesystem::path file = scratch_.Write(std::string("scene_") + bad.name + ".json", bad.text);
  // No World takes part: reading a file gives a result that holds either a scene or an error, and
  // the file's faults are found before there is anything to play.
  SceneLoadResult result = LoadSceneFile(file);
  ASSERT_FALSE(result.ok());
  // The message opens with the full path of the file, then the place. This is a comparison of the
  // beginning, which lets rows leave the column of a syntax error open.
  EXPECT_TRUE(result.error.starts_with(file.string() + ": " + bad.where)) << result.error;
  EXPECT_NE(result.error.find(bad.expected), std::string::npos) << result.error;
  // Some rows contain line breaks themselves, and the message quotes parts of what it found; none
  // of those breaks may reach it.
  EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line: " << result.error;
}

// The loader reads on past a refusal (for --check and --watch), yet one fault is one problem: nothing it
// leaves behind is refused again further on. The problem carries the line the fault stands on.
TEST_P(BadSceneFile, IsOneProblemOnItsLine) {
  const BadScene& bad = GetParam();
  // The text is loaded directly here, so "bad.json" is just a label for messages and no such file
  // has to exist.
  SceneLoadResult result = LoadSceneText(bad.text, "bad.json");
  ASSERT_FALSE(result.ok());
  // Checked ahead of the count because a failure there prints the first two problems. With an
  // empty list ruled out, any size other than 1 means at least 2, so both indices exist; the
  // streamed text is evaluated on failure alone.
  ASSERT_FALSE(result.problems.empty());
  ASSERT_EQ(result.problems.size(), 1u) << result.problems[0].Text("bad.json") << "\n"
                                        << result.problems[1].Text("bad.json");
  const SceneProblem& problem = result.problems.front();
  // Lines count from 1. For a fault given by a JSON path this is as much as is asked of the line;
  // the exact numbers are compared in EveryIndependentFaultIsListedWithItsLine.
  EXPECT_GE(problem.line, 1);
  if (bad.where.starts_with("line ")) {
    EXPECT_EQ(problem.line, std::stoi(bad.where.substr(5)));  // a syntax error: its own line
  } else {
    // The whole path must match here, where the file test compares just the beginning. A fault
    // reported one level too deep, say at /fields/tint/0 instead of /fields/tint, passes there and
    // fails here.
    EXPECT_EQ(problem.place, bad.where);
  }
  EXPECT_NE(problem.message.find(bad.expected), std::string::npos) << problem.message;
}

TEST_P(BadSceneFile, LeavesThePlayingSceneAsItWas) {
  const BadScene& bad = GetParam();
  std::filesystem::path broken = scratch_.Write(std::string("scene_") + bad.name + ".json", bad.text);
  World world;
  // The fixture becomes scene 0 and starts to play; the broken file becomes scene 1. This succeeds
  // although the second file cannot be loaded, so its fault comes out when that scene is asked
  // for.
  ASSERT_TRUE(LoadScenes(world, {FixturePath("scene_zoo.json"), broken}));
  // One frame runs before the snapshots, so the scene is under way and its tick count stands at 1
  // when the load is refused.
  world.Frame(kDt);
  Node* stand = world.Find("Stand");
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // plain pointer to a freed component could not.
  Ref<FieldZoo> zoo(stand->GetComponent<FieldZoo>());
  // Three snapshots cover different ground: the dump's nodes show the state of the live tree, the
  // written scene file adds templates and assets, and the component count reveals leftovers that
  // hang on no node of the tree.
  const std::string nodesBefore = Json::parse(DumpWorld(world))["nodes"].dump();
  const std::string sceneBefore = WriteSceneFile(world);
  const size_t componentsBefore = world.LiveComponentCount();

  // The expected error has to be announced before the call that logs it. It carries the same file
  // and place as the world's LoadError below.
  testing::ExpectLog(LogLevel::Error, broken.string() + ": " + bad.where);
  // Called between frames, where an immediate load is allowed, so the refusal can come from the
  // file alone. Inside a tick it would be refused for another reason, as the last test shows.
  ASSERT_FALSE(world.LoadSceneNow(1));

  EXPECT_TRUE(world.LoadError().starts_with(broken.string() + ": " + bad.where)) << world.LoadError();
  EXPECT_EQ(world.SceneIndex(), 0);
  EXPECT_EQ(world.SceneName(), "scene_zoo");
  // The pointer itself is compared: a scene that was torn down and loaded again would also have a
  // node called "Stand", with equal contents but at another address.
  EXPECT_EQ(world.Find("Stand"), stand);
  EXPECT_TRUE(zoo) << "the playing scene's objects live on";
  EXPECT_EQ(world.LiveComponentCount(), componentsBefore);
  EXPECT_EQ(Json::parse(DumpWorld(world))["nodes"].dump(), nodesBefore);
  EXPECT_EQ(WriteSceneFile(world), sceneBefore) << "templates and assets untouched too";
  // Rows built by WithFields put a HookProbe in their first node, well before the faulty field. A
  // loader that created components while still reading would leave an event here. The events were
  // last cleared in SetUp, so this also covers the loading of the first scene.
  EXPECT_TRUE(HookProbe::Labels("create").empty()) << "no hook of the refused scene ran";

  // And the scene keeps playing.
  ASSERT_TRUE(zoo);
  world.Frame(kDt);
  // One tick from the frame before the refused load and one from the frame after it. A restarted
  // component would show 1, and an extra tick during the load would show 3.
  EXPECT_EQ(zoo->ticks, 2);
}

// Runs each TEST_P above with each row. The last argument puts the row's name at the end of the
// test name in place of its index, so a failure reads .../EmptyFile; GoogleTest accepts letters,
// digits and underscores there and refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFile, ::testing::ValuesIn(BadScenes()),
                         [](const ::testing::TestParamInfo<BadScene>& param) { return param.param.name; });

TEST(LoadCheck, APieceOnlySomePathsNeedIsAWarningAndTemplatesAreLeftToTheirCopies) {
  RegisterZooTypes();
  // The fragment stops at "(without", so the wording that follows is free to change while the
  // place, the component and the need are fixed.
  testing::ExpectLog(
      LogLevel::Warning,
      "needs.json: " + kNeeds + "/spare: NeedyProbe on \"Box/Probe\": expected a ZooPeer (without");
  // "peer" and "tags" are given, so the one thing left empty is "spare". The load still succeeds:
  // the component can be played without it, unlike a missing peer, which the table shows being
  // refused.
  SceneLoadResult loaded = LoadSceneText(WithNeeds(R"("peer": "Peer", "tags": [1])"), "needs.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;

  // A template's copies are made, and filled in, by code: its own empty fields are no fault of the file.
  SceneLoadResult templated = LoadSceneText(
      R"({"templates": [{"name": "Spare", "components": [{"type": "NeedyProbe"}]}]})", "templated.json");
  // This NeedyProbe has neither peer nor tags, which would be refused on a node in the scene. No
  // warning is announced for it either.
  EXPECT_TRUE(templated.ok()) << templated.error;
}

TEST(DeepScene, NestingUpToTheReadersDepthLoads) {
  // Two levels a node, and two for the file's object and its "nodes" list.
  const int deepest = (kMaxJsonDepth - 2) / 2;
  // With the limit of 100 that the table's messages quote, 49 nodes use 2 + 2 * 49 = 100 levels
  // and just fit. One more node needs 102 and is refused at the end of this test.
  SceneLoadResult loaded = LoadSceneText(NestedNodes(deepest), "deep.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  // A borrowed pointer into the loaded scene, so `loaded` has to stay alive during the walk. It
  // starts at the root that holds the file's nodes; the root is not a node of the file, so each
  // step down counts one that is.
  const Node* node = loaded.scene->nodes.get();
  int depth = 0;
  for (; node->ChildCount() > 0; node = node->Child(0)) ++depth;
  EXPECT_EQ(depth, deepest);
  EXPECT_FALSE(LoadSceneText(NestedNodes(deepest + 1), "deeper.json").ok());
}

// Independent faults are all found, in file order, each on its line: two fields of one component, one
// element of a list, and a component further on; the fields after a fault are still read.
TEST(BadSceneMessage, EveryIndependentFaultIsListedWithItsLine) {
  RegisterZooTypes();
  SceneLoadResult result = LoadSceneText(R"({"nodes": [
  {"name": "Stand", "components": [{"type": "FieldZoo", "fields": {
    "speed": "fast",
    "counts": [1, 2.5, 3],
    "label": "read on",
    "tint": "#12"}}]},
  {"name": "Other", "components": [{"type": "Nope"}]}
]})",
                                         "many.json");
  ASSERT_FALSE(result.ok());
  std::vector<std::string> lines;
  for (const SceneProblem& problem : result.problems) lines.push_back(problem.Text("many.json"));
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "many.json:3: /nodes/0/components/0/fields/speed: expected a number, found \"fast\"");
  // rfind with position 0 can match at the very start alone, so a result of 0 means the line
  // begins with this text; what follows it is left open.
  EXPECT_EQ(lines[1].rfind("many.json:4: /nodes/0/components/0/fields/counts/1: expected a whole number", 0),
            0u);
  EXPECT_EQ(lines[2].rfind("many.json:6: /nodes/0/components/0/fields/tint: expected a colour", 0), 0u);
  EXPECT_EQ(lines[3],
            "many.json:7: /nodes/1/components/0/type: expected a known component type, found \"Nope\"");
  // The single error is the first problem in file order, in the form without a line number:
  // "many.json: " here against "many.json:3: " in the list.
  EXPECT_EQ(result.error, "many.json: /nodes/0/components/0/fields/speed: expected a number, found \"fast\"");
}

TEST(BadSceneMessage, ReadsAsTheDesignerWouldWantIt) {
  RegisterZooTypes();
  SceneLoadResult result = LoadSceneText(
      R"({"nodes": [{"name": "Spool", "components": [{"type": "FieldZoo", "fields": {"speed": "fast"}}]}]})",
      "demo.json");
  // The one test of this group that fixes a whole message on its own: file, path, what was
  // expected and what was found, with the wrong word in quotes as it stands in the file.
  EXPECT_EQ(result.error, "demo.json: /nodes/0/components/0/fields/speed: expected a number, found \"fast\"");
}

TEST(BadSceneMessage, LongValuesAreShortenedInTheMessage) {
  RegisterZooTypes();
  std::string longLabel(500, 'x');
  SceneLoadResult result =
      LoadSceneText(R"({"nodes": [{"name": "A", "components": [{"type": "FieldZoo", "fields": {"speed": ")" +
                        longLabel + R"("}}]}]})",
                    "long.json");
  ASSERT_FALSE(result.ok());
  // The file name, path and expectation take about 70 characters, so the limit leaves room for
  // roughly 130 of the value. The 500 letters cannot fit unless they are cut.
  EXPECT_LT(result.error.size(), 200u) << result.error;
}

TEST(BadSceneMessage, MissingFileAndMissingBuildIndexAreRefusedToo) {
  RegisterZooTypes();
  ScratchDir scratch;
  // Nothing was written under this name, so opening the file is what fails. The result must still
  // be an ordinary refusal that begins with the path, as it does for a file that was read.
  SceneLoadResult missing = LoadSceneFile(scratch.Path() / "scene_gone.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error.starts_with((scratch.Path() / "scene_gone.json").string() + ": "))
      << missing.error;

  World world;
  ASSERT_TRUE(LoadScenes(world, {FixturePath("scene_zoo.json")}));
  testing::ExpectLog(LogLevel::Error, "build index 4");
  // The list holds one scene, at index 0, so 4 names none. The refusal has to come before the
  // playing scene is touched, which the next two lines check.
  EXPECT_FALSE(world.LoadSceneNow(4));
  EXPECT_EQ(world.SceneName(), "scene_zoo");
  EXPECT_NE(world.Find("Stand"), nullptr);
}

// Loading from a tick would free the ticking component under its own feet: LoadSceneNow refuses and says
// so, and LoadScene, which waits for the frame's end, still swaps the scene.
class SceneSwapper final : public Component {
 public:
  static constexpr std::string_view kTypeName = "SceneSwapper";
  // Picks the path OnTick takes. It starts true so that the first frame tries the immediate load;
  // the test then flips it for the second frame.
  bool now = true;
  // Takes the result of LoadSceneNow, so false after the first frame means the call returned and
  // reported the refusal. LoadScene leaves it untouched.
  bool loaded = false;

 private:
  // Runs while the world is going through its components, and this one belongs to the scene to be
  // replaced. LoadScene merely leaves a request, so the component is still alive when the call
  // returns and the tick can finish.
  void OnTick(float) override {
    if (now) {
      loaded = GetWorld().LoadSceneNow(0);
    } else {
      GetWorld().LoadScene(0);
    }
  }
};

TEST(BadSceneMessage, ALoadFromATickWaitsForTheFramesEnd) {
  RegisterZooTypes();
  World world;
  ASSERT_TRUE(LoadScenes(world, {FixturePath("scene_zoo.json")}));
  // Both references are taken before the first frame and tell the two outcomes apart: they must
  // hold after the refused load, and the one to the node must be empty after the swap.
  Ref<SceneSwapper> swapper(world.Find("Stand")->AddComponent<SceneSwapper>());
  Ref<Node> stand(world.Find("Stand"));

  testing::ExpectLog(LogLevel::Error, "cannot be loaded from a component's tick");
  world.Frame(kDt);
  // An ASSERT because the next line reads through the reference; had the scene been swapped in the
  // tick, this component would be gone with it.
  ASSERT_TRUE(swapper);
  EXPECT_FALSE(swapper->loaded);
  EXPECT_TRUE(world.LoadError().find("LoadScene") != std::string::npos) << world.LoadError();
  EXPECT_TRUE(stand) << "the playing scene is kept";

  // From here on the component is not touched again: the coming frame ends with its scene being
  // freed, and the component goes with it.
  swapper->now = false;
  world.Frame(kDt);
  EXPECT_FALSE(stand) << "the scene was swapped at the frame's end";
  // Scene 0 was loaded again, so a node of this name exists both before and after. The empty
  // reference above proves the swap; this line shows that a complete scene took the old one's
  // place.
  EXPECT_NE(world.Find("Stand"), nullptr);
}

}  // namespace
}  // namespace engine::scene_test
