// The game scene with one fault a designer could leave in it, each of which once crashed the game. Data the
// game cannot play is refused at load, naming the field, the component and its node; a piece only some
// paths need is a warning; a level that lists a step kind more than once plays it again, and the bot
// finishes it.
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "app/register_all_types.h"
#include "app/scene_check.h"
#include "engine/core/world.h"
#include "engine/json/json_text.h"
#include "game/flow/game_manager.h"
#include "tests/app/autoplay/game_scene_world.h"
#include "tests/support/log_expect.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using engine::Json;

// A shipped scene, as JSON to edit (each read once: every case edits its own copy).
Json SceneOf(const std::string& file) {
  // The cache lives for the whole test run and is filled on demand, so a scene that no test asks
  // for is not read. SceneOf returns by value, which keeps a test's edits out of the cached copy.
  static std::map<std::string, std::optional<Json>> scenes;
  auto [at, added] = scenes.try_emplace(file);
  // The entry is added before the file is parsed, so a file that fails to parse leaves an empty
  // optional behind. Later calls find that entry, do not parse again and do not report the parse
  // failure a second time.
  if (added) {
    engine::JsonTextError error;
    at->second = engine::ParseJsonText(engine::testing::ReadText(testing::ContentScenes() / file), error);
    EXPECT_TRUE(at->second) << error.message;
  }
  // After a failed parse the caller gets an empty object instead of a dereferenced empty optional.
  // The parse failure is already recorded by then, and the test goes on to fail in its own
  // lookups.
  return at->second ? *at->second : Json::object();
}
// The scene most cases edit. It hands over a fresh copy at each call, so a test that needs several
// variants calls it once for each.
Json GameScene() {
  return SceneOf("game.json");
}

// The node at `path` (names joined by '/', "Name[k]" the k-th of that name), and its JSON path.
struct FoundNode {
  // Points into the scene given to NodeOf, so it is valid no longer than that scene, and adding to
  // an array that holds the node may move it. Null when the path leads nowhere.
  Json* node = nullptr;
  std::string pointer;
};
// Walks the path one name at a time and builds the JSON path beside it. The JSON path counts
// positions among all siblings, not among those of the same name: were "Levels" the fourth root
// node and "Level0" its first child, "Levels/Level0" would give "/nodes/3/children/0". The
// loader's messages use this form, so the tests can compare the two as text.
FoundNode NodeOf(Json& scene, const std::string& path) {
  Json* nodes = &scene["nodes"];
  std::string pointer = "/nodes";
  Json* node = nullptr;
  size_t start = 0;
  // After the last name, end is path.size() and start becomes one more than that, which ends the
  // loop. The comparison is <= and not <, so an empty path or a trailing '/' looks for a node with
  // an empty name instead of passing unnoticed.
  while (start <= path.size()) {
    // find gives npos, the largest size_t, when no '/' is left, and min turns that into the end of
    // the path. The last name therefore needs no case of its own.
    const size_t end = std::min(path.find('/', start), path.size());
    std::string name = path.substr(start, end - start);
    int skip = 0;
    // "Peeling[1]" becomes the name "Peeling" with one match to skip; stoi reads the digits and
    // stops at the ']'. Counting starts at 0, so a plain name means the same as "Name[0]".
    if (size_t bracket = name.find('['); bracket != std::string::npos) {
      skip = std::stoi(name.substr(bracket + 1));
      name.resize(bracket);
    }
    // Cleared for each name, or a name missing at this depth would leave its parent here and the
    // walk would return the wrong node.
    node = nullptr;
    for (size_t i = 0; i < nodes->size(); ++i) {
      // The order of the two tests matters: && evaluates skip-- only for a node whose name
      // matches, so other siblings do not use up the count. With skip at 1 the first match
      // compares 1 with 0 and fails, leaving 0, and the second match succeeds.
      if ((*nodes)[i]["name"] == name && skip-- == 0) {
        node = &(*nodes)[i];
        pointer.append("/").append(std::to_string(i));
        break;
      }
    }
    EXPECT_NE(node, nullptr) << "no node " << name << " in " << path;
    // The expectation above records the failure but does not stop the function, so this return is
    // what keeps a null node from being used below. Callers that can go on see the null and stop.
    if (!node) return {};
    start = end + 1;
    // Steps down to the children when another name follows. After the last name the JSON path must
    // end at the node itself, because callers append "/components/..." or "/active" to it.
    if (start <= path.size()) {
      nodes = &(*node)["children"];
      pointer += "/children";
    }
  }
  return {node, pointer};
}

// The first component of `type` on the node at `path`, and its JSON path.
struct Found {
  // Points into the scene passed to FieldsOf and may be edited in place. Null when the node or the
  // component was not found, in which case a test failure is already recorded.
  Json* fields = nullptr;
  std::string pointer;
};
// Finds the node first, then searches its components in file order, so a second component of the
// same type can't be reached through here. The returned path ends in "/fields", and a field's name
// is added to it to get the place a message should start with.
Found FieldsOf(Json& scene, const std::string& path, const std::string& type) {
  FoundNode found = NodeOf(scene, path);
  if (!found.node) return {};
  Json& components = (*found.node)["components"];
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i]["type"] == type) {
      // A component saved without "fields" gets an empty object, so an edit can set a field on it
      // and the pointer returned is never to something absent.
      if (!components[i].contains("fields")) components[i]["fields"] = Json::object();
      return {&components[i]["fields"], found.pointer + "/components/" + std::to_string(i) + "/fields"};
    }
  }
  // A fatal ASSERT can't be used here, since GoogleTest allows it only in functions that return
  // void. The failure is recorded and the null result lets the caller decide whether to stop.
  ADD_FAILURE() << "no " << type << " on " << path;
  return {};
}

// One row of the first table: node and type pick the component, edit breaks it, and field and
// expected say how the loader must answer. It suits faults that are made and reported in the same
// component; SceneFault below covers those where the two places differ.
struct Fault {
  // Becomes the last part of the test's name, so it must be unique within the table and made of
  // letters, digits and underscores.
  const char* name;
  const char* node;
  const char* type;
  std::function<void(Json& fields)> edit;
  const char* field;     // the JSON path below the fields that the message names
  const char* expected;  // a fragment of the message
};

// GoogleTest asks for the table when it registers the tests, before any test body runs. The rows
// therefore hold edits as functions and read no scene; the scene is loaded and edited inside the
// test.
std::vector<Fault> RefusedFaults() {
  // These are pointers to string literals, which last for the whole program, so the rows can keep
  // them after this function returns.
  const char* level0Cutting = "Levels/Level0/Stations/Cutting";
  const char* level4Peeling = "Levels/Level4/Stations/Peeling";  // two stickers
  const char* level1Jewellery = "Levels/Level1/Stations/Jewellery";
  return {
      {"ButtonTemplateEmpty", "UI", "UIManager", [](Json& f) { f.erase("buttonShapePrefab"); },
       "buttonShapePrefab", "UIManager on \"UI\": expected the choice button's template"},
      {"ButtonTemplateNotAButton", "UI", "UIManager",
       [](Json& f) { f["buttonShapePrefab"] = "Cameras/CutCam"; }, "buttonShapePrefab",
       "expected the choice button's template, with a UiRect, an Image and a Button"},
      {"ButtonsGoOutsideTheStrip", "UI", "UIManager",
       [](Json& f) { f["buttonContainerContent"] = "Levels/Level8/CutLines/Petal/A4"; },
       "buttonContainerContent",
       "expected the node the choice buttons go under: a UiRect inside the choice strip (buttonContainer)"},
      {"SuccessGroupNull", "UI", "UIManager", [](Json& f) { f["successGroup"] = nullptr; }, "successGroup",
       "expected the success panel's PanelGroup"},
      {"ButtonContainerEmpty", "UI", "UIManager", [](Json& f) { f.erase("buttonContainer"); },
       "buttonContainer", "expected the choice strip's UiRect"},
      {"ProgressBarEmpty", "Game", "GameManager", [](Json& f) { f.erase("levelProgress"); }, "levelProgress",
       "GameManager on \"Game\": expected the level's progress bar"},
      {"NoLevels", "Game", "GameManager", [](Json& f) { f["levels"] = Json::array(); }, "levels",
       "expected at least one level"},
      {"ProgressMarkerTemplateEmpty", "Canvas/Progress", "LevelProgressBar",
       [](Json& f) { f.erase("levelProgPrefab"); }, "levelProgPrefab", "expected the step marker's template"},
      {"ProgressContentEmpty", "Canvas/Progress", "LevelProgressBar",
       [](Json& f) { f["levelProgContent"] = nullptr; }, "levelProgContent", "expected the node the markers"},
      {"NoCutLines", level0Cutting, "Cutting", [](Json& f) { f["cuttingData"] = Json::array(); },
       "cuttingData", "Cutting on \"Levels/Level0/Stations/Cutting\": expected at least one cut line"},
      {"FirstLineBelowTheList", level0Cutting, "Cutting", [](Json& f) { f["curCutInd"] = -1; }, "curCutInd",
       "expected the first line to play, an index into cuttingData (0 to 0)"},
      {"FirstLinePastTheList", level4Peeling, "Peeling", [](Json& f) { f["curCutInd"] = 100'000; },
       "curCutInd", "an index into cuttingData (0 to 1)"},
      {"LineWithoutAnchors", level0Cutting, "Cutting",
       [](Json& f) { f["cuttingData"][0]["cutPts"] = Json::array(); }, "cuttingData/0/cutPts",
       "expected at least two anchors"},
      {"AnchorNull", level4Peeling, "Peeling", [](Json& f) { f["cuttingData"][1]["cutPts"][0] = nullptr; },
       "cuttingData/1/cutPts/0", "expected an anchor, not null"},
      {"PieceToPeelEmpty", level4Peeling, "Peeling", [](Json& f) { f["cuttingData"][0].erase("cutObj"); },
       "cuttingData/0/cutObj", "expected the piece to peel"},
      {"KnifeEmpty", level4Peeling, "Peeling", [](Json& f) { f.erase("knife"); }, "knife",
       "expected the knife's node"},
      {"DressChoiceRepeated", level0Cutting, "Cutting",
       [](Json& f) {
         // Puts a copy of the second choice in front: choices a, b become b, a, b. The original
         // now sits at index 2 with the same id as choice 0, so the refusal is expected at index
         // 2, the later of the pair, and its message points back to choice 0.
         Json& choices = f["cuttingPreviewDatas"];
         choices.insert(choices.begin(), choices[1]);
       },
       "cuttingPreviewDatas/2/id",
       "expected a dress choice with an id of its own, but choice 0 has the id 2 too"},
      {"DressLookOfEndlessTiers", level0Cutting, "Cutting",
       [](Json& f) { f["dressLooks"][2]["tiers"] = 2147483647; }, "dressLooks/2", "tiers from 0 to 8"},
      {"GarmentEmpty", level0Cutting, "Cutting", [](Json& f) { f.erase("jean"); }, "jean",
       "expected the garment's node"},
      {"NoSteps", "Levels/Level0", "LevelDIYHandler", [](Json& f) { f["dIYDatas"] = Json::array(); },
       "dIYDatas", "expected at least one step"},
      {"NoHooks", level1Jewellery, "AccessoriesController", [](Json& f) { f["hooks"] = Json::array(); },
       "hooks", "AccessoriesController on \"Levels/Level1/Stations/Jewellery\": expected at least one hook"},
      {"HookNull", level1Jewellery, "AccessoriesController", [](Json& f) { f["hooks"][1] = nullptr; },
       "hooks/1", "expected a hook, not null"},
      {"JewelNotARope", level1Jewellery, "AccessoriesController",
       [](Json& f) { f["jewel"] = "@ChoiceButton"; }, "jewel",
       "expected a jewel template whose root has a Rope and two RopePoints or more"},
      {"DesignJewelEmpty", level1Jewellery, "AccessoriesController",
       [](Json& f) { f["accessoriesDatas"][2].erase("jewel"); }, "accessoriesDatas/2/jewel",
       "expected a jewel template"},
      {"JewelleryCameraEmpty", level1Jewellery, "AccessoriesController",
       [](Json& f) { f.erase("accessoriesCam"); }, "accessoriesCam", "expected the station's camera"},
      {"EaseCurveLeftOut", "Game", "GameManager", [](Json& f) { f.erase("popCurve"); }, "popCurve",
       "expected the game's ease curve, ending at 1 at time 1 (\"easeInOut\", say), found none"},
      {"EaseCurveEndingShort", "Game", "GameManager",
       [](Json& f) {
         // The last key is at time 1 as required, but its value is 0.5 where the game expects 1.
         // The end time is right, so the end value alone is at fault.
         f["popCurve"] = {{"keys", {{0, 0, 0, 0}, {1, 0.5, 0, 0}}}};
       },
       "popCurve", "found one ending at 0.500000"},
      {"HintBubbleOnTheNextButton", "Canvas/Hints", "HintLayer",
       [](Json& f) { f["bubble"] = "Canvas/NextButton"; }, "bubble",
       "expected a node under the hint layer's own (\"Hints\"): it shows, hides and moves it"},
      {"HintHandOnALevel", "Canvas/Hints", "HintLayer", [](Json& f) { f["hand"] = "Levels/Level10"; }, "hand",
       "expected a node under the hint layer's own"},
      {"ConfettiPastTheLimit", "Confetti", "ParticleEffect", [](Json& f) { f["count"] = 2'147'483'647; },
       "count", "expected a burst of 0 to 10000 particles"},
  };
}

// Loading `file` as the game scene is refused, first at `pointer`, with `expected` in the message.
void ExpectRefusedAt(const std::filesystem::path& file, const std::string& pointer,
                     const std::string& expected) {
  // The closing ": " is part of the match: without it a refusal at ".../hooks/10" would pass for
  // one at ".../hooks/1".
  const std::string where = file.string() + ": " + pointer + ": ";
  // The error is declared as expected ahead of LoadSceneNow, because the load is what logs it.
  engine::testing::ExpectLog(engine::LogLevel::Error, where);
  engine::World world;
  // The scene is listed as "game" whatever the file holds, shop.json included. It is the single
  // entry, so index 0 below loads it.
  world.SetSceneList({{"game", file}});
  // A fatal failure here leaves this function but not the test that called it. If the load wrongly
  // succeeds, the caller still carries on with its own remaining checks.
  ASSERT_FALSE(world.LoadSceneNow(0));
  // The error text has to begin with the place, so an edit that upsets several checks passes only
  // if the intended one is reported first. The fragment is then searched for anywhere in the text.
  EXPECT_TRUE(world.LoadError().starts_with(where))
      << world.LoadError() << "\nexpected it to start with " << where;
  EXPECT_NE(world.LoadError().find(expected), std::string::npos) << world.LoadError();
}

// Adds nothing to GoogleTest's fixture; it exists to give the rows of RefusedFaults a test suite
// to run under.
class GameSceneFault : public ::testing::TestWithParam<Fault> {};

// Runs once per row: copy the shipped scene, break one field, write the result to a scratch file
// and load it. For HookNull the expected place is the AccessoriesController's fields path followed
// by "/hooks/1".
TEST_P(GameSceneFault, IsRefusedAtLoadNamingTheFieldTheComponentAndTheNode) {
  const Fault& fault = GetParam();
  // Each test registers the types itself, so it also works when run alone through a filter. With
  // all the tests in one process the call is repeated many times.
  RegisterAllTypes();
  Json scene = GameScene();
  Found found = FieldsOf(scene, fault.node, fault.type);
  // Stops before the edit would dereference null, as happens when a row names a node or component
  // the shipped scene no longer has.
  ASSERT_NE(found.fields, nullptr);
  fault.edit(*found.fields);
  // Declared here so that it stays in scope until the load and its checks are over.
  engine::testing::ScratchDir scratch;
  ExpectRefusedAt(scratch.Write("game.json", scene.dump(2)), found.pointer + "/" + fault.field,
                  fault.expected);
}

// The lambda names each case after its row, so a failure reads ".../HookNull" and not ".../17",
// and one row can be run by itself with a filter.
INSTANTIATE_TEST_SUITE_P(Table, GameSceneFault, ::testing::ValuesIn(RefusedFaults()),
                         [](const ::testing::TestParamInfo<Fault>& param) { return param.param.name; });

// Faults only the scene as a whole shows: a step whose station is missing, doubled, inactive or stripped, a
// service the game needs from the first frame left inactive, a second camera left on. Each once crashed the
// game or left it waiting for ever; each is refused at load, at the place named.
struct SceneFault {
  const char* name;
  // Takes the whole scene, not one component's fields, because these faults add or remove nodes,
  // switch them off or move one against another.
  std::function<void(Json& scene)> edit;
  // The JSON path the message names: a node's, then a path below it.
  const char* node;
  // Starts with its own '/', unlike Fault::field, because it is joined straight onto the node's
  // path. It may name something that is not a component field, such as "/active".
  const char* below;
  const char* expected;            // a fragment of the message
  // Comes last with a default so that rows about game.json can leave it out; the shop rows name
  // "shop.json".
  const char* file = "game.json";  // the shipped scene it edits
};

// Gives a reference into the scene, so assigning to a step edits the scene itself. The level must
// have a LevelDIYHandler, as the lookup's result is used without a null check.
Json& Steps(Json& scene, const char* level) {
  return (*FieldsOf(scene, level, "LevelDIYHandler").fields)["dIYDatas"];
}
// Adds the copy as the last child of the same parent, so the original keeps its index and the JSON
// paths of the existing nodes stay true. The path must contain a '/': the part before the last one
// is taken as the parent, and a root node has none.
void CopyNode(Json& scene, const char* path) {
  FoundNode found = NodeOf(scene, path);
  const std::string parent = path;
  // Copied by value before the append, because growing the children array may move the node that
  // found.node points to.
  Json copy = *found.node;
  (*NodeOf(scene, parent.substr(0, parent.rfind('/'))).node)["children"].push_back(copy);
}

// The node a row names is where the refusal is expected, which is often not where the edit was
// made. Doubling the Peeling station, for example, is reported at the step of level 4 that needs
// it, and moving a quilt patch is reported at the station's stitchingPieces entry.
std::vector<SceneFault> RefusedSceneFaults() {
  const char* stepOfLevel4 = "/components/0/fields/dIYDatas/1/thriftTypes";  // Cutting, then Peeling
  return {
      {"PeelingStationTwice", [](Json& s) { CopyNode(s, "Levels/Level4/Stations/Peeling"); }, "Levels/Level4",
       stepOfLevel4,
       "expected one active, enabled Peeling while level 4 plays its Peeling step, found 2: "
       "\"Levels/Level4/Stations/Peeling[0]\", \"Levels/Level4/Stations/Peeling[1]\""},
      {"PeelingComponentTwice",
       [](Json& s) {
         // Doubles the component on a single node, where the row above doubles the node. Both must
         // give "found 2", so the check has to count components and not the nodes that carry them.
         Json& components = (*NodeOf(s, "Levels/Level4/Stations/Peeling").node)["components"];
         components.push_back(components[0]);
       },
       "Levels/Level4", stepOfLevel4, "found 2"},
      {"AlignStationInactive",
       [](Json& s) { (*NodeOf(s, "Levels/Level2/Stations/QuiltAlign").node)["active"] = false; },
       "Levels/Level2", "/components/0/fields/dIYDatas/0/thriftTypes",
       "expected one active, enabled QuiltAlign while level 2 plays its QuiltingAlign step, found 0"},
      {"TuftingStationStripped",
       [](Json& s) { (*NodeOf(s, "Levels/Level3/Stations/Tufting").node).erase("components"); },
       "Levels/Level3", "/components/0/fields/dIYDatas/1/thriftTypes", "enabled Tufting while level 3"},
      {"StationDisabled",
       [](Json& s) {
         (*NodeOf(s, "Levels/Level1/Stations/Jewellery").node)["components"][0]["enabled"] = false;
       },
       "Levels/Level1", "/components/0/fields/dIYDatas/2/thriftTypes", "AccessoriesController while level 1"},
      {"StepWithoutItsStation", [](Json& s) { Steps(s, "Levels/Level1")[0]["thriftTypes"] = "Cutting"; },
       "Levels/Level1", "/components/0/fields/dIYDatas/0/thriftTypes",
       "one active, enabled Cutting while level 1 plays its Cutting step, found 0"},
      {"KindLeftOutDefaultsToCutting", [](Json& s) { Steps(s, "Levels/Level3")[0].erase("thriftTypes"); },
       "Levels/Level3", "/components/0/fields/dIYDatas/0/thriftTypes", "its Cutting step, found 0"},
      {"LevelStagesLeftOut", [](Json& s) { FieldsOf(s, "Levels", "LevelStage").fields->erase("stages"); },
       "Levels/Level0", "/components/0/fields/dIYDatas/0/thriftTypes", "found 0"},
      {"UiNodeInactive", [](Json& s) { (*NodeOf(s, "UI").node)["active"] = false; }, "UI", "/active",
       "node \"UI\": expected true: the UIManager on \"UI\" runs the step UI from the first frame"},
      {"GameNodeInactive", [](Json& s) { (*NodeOf(s, "Game").node)["active"] = false; }, "Game", "/active",
       "the GameManager on \"Game\" plays the levels"},
      {"FinalCameraLeftOn", [](Json& s) { (*NodeOf(s, "Cameras/FinalCam").node)["active"] = true; },
       "Cameras/FinalCam", "/active", "expected false: a main camera waits inactive"},
      {"StartCameraLeftOut", [](Json& s) { FieldsOf(s, "Game", "GameManager").fields->erase("curCam"); },
       "Game", "/components/0/fields/curCam", "expected the camera the game starts with"},
      {"StartCameraNotMain",
       [](Json& s) { (*FieldsOf(s, "Cameras/StartCam", "Camera").fields)["isMain"] = false; }, "Game",
       "/components/0/fields/curCam", "an enabled Camera marked main (isMain)"},
      {"StationCameraNotMain",
       [](Json& s) { (*FieldsOf(s, "Cameras/AccessoriesCam", "Camera").fields)["isMain"] = false; },
       "Cameras/AccessoriesCam", "/components/0/fields/isMain",
       "only an enabled main camera takes the screen"},
      // Quilt2's patches 0 to 2 pair with its places 0 to 2 by the ids 1 to 3.
      {"PatchIdWithoutPlace",
       [](Json& s) { (*FieldsOf(s, "Quilt2/Patches/Patch1", "QuiltPiece").fields)["id"] = 99; },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/1",
       "expected a patch with one place of id 99 on its quilt (\"Quilt2\"), found 0 for "
       "\"Quilt2/Patches/Patch1\""},
      {"PlaceTwice", [](Json& s) { CopyNode(s, "Quilt2/Places/Place2"); },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/2",
       "one place of id 3 on its quilt (\"Quilt2\"), found 2"},
      {"PatchWithTwoColliders",
       [](Json& s) {
         // Component 1 of the patch is its collider, so appending a copy of it gives the "2
         // colliders" of the message. Reordering this node's components in the shipped scene would
         // make the row test something else.
         Json& components = (*NodeOf(s, "Quilt2/Patches/Patch0").node)["components"];
         components.push_back(components[1]);
       },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/0",
       "\"Quilt2/Patches/Patch0\" has 2 colliders, not one"},
      {"PlaceInactive", [](Json& s) { (*NodeOf(s, "Quilt2/Places/Place1").node)["active"] = false; },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/1",
       "\"Quilt2/Places/Place1\" is inactive where its quilt is shown"},
      {"PlaceOfZeroSize",
       [](Json& s) {
         (*FieldsOf(s, "Quilt2/Places/Place0", "BoxCollider").fields)["size"] = {0, 0, 0};
       },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/0",
       "has a box collider of zero size"},
      {"PlaceLeftTheDefaultBox",
       [](Json& s) { FieldsOf(s, "Quilt2/Places/Place0", "BoxCollider").fields->erase("size"); },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/0",
       "a patch whose place lies apart from the others, but \"Quilt2/Places/Place0\" overlaps"},
      {"PatchLeftTheDefaultBox",
       [](Json& s) { FieldsOf(s, "Quilt2/Patches/Patch1", "BoxCollider").fields->erase("size"); },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/1",
       "a patch about the size of its place, but \"Quilt2/Patches/Patch1\" is 1.000000 across and its place "
       "0.320000"},
      {"NextButtonWithoutItsClick",
       [](Json& s) { FieldsOf(s, "Canvas/NextButton", "Button").fields->erase("onClick"); }, "UI",
       "/components/0/fields/nextStep",
       "expected a node whose Button's onClick calls this UIManager's NextStep"},
      {"SuccessNextWithoutItsClick",
       [](Json& s) { FieldsOf(s, "Canvas/Success/Card/NextLevel", "Button").fields->erase("onClick"); }, "UI",
       "/components/0/fields/successGroup",
       "expected a success panel with a shown, enabled Button whose onClick calls this UIManager's Next"},
      {"SuccessNextHidden",
       [](Json& s) { (*NodeOf(s, "Canvas/Success/Card/NextLevel").node)["active"] = false; }, "UI",
       "/components/0/fields/successGroup", "a success panel with a shown, enabled Button"},
      {"TrayOfZeroSize",
       [](Json& s) {
         (*FieldsOf(s, "Quilt2/Tray", "BoxCollider").fields)["size"] = {0, 0, 0};
       },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/tray",
       "expected a tray the station's rays find under a dragged patch, but \"Quilt2/Tray\" has a box "
       "collider "
       "of zero size"},
      {"TrayOffTheGroundLayer", [](Json& s) { (*NodeOf(s, "Quilt6/Tray").node)["layer"] = 0; },
       "Levels/Level6/Stations/QuiltAlign", "/components/0/fields/tray",
       "is not on the station's groundLayer"},
      {"TrayLeftTheDefaultBox",
       [](Json& s) { FieldsOf(s, "Quilt6/Tray", "BoxCollider").fields->erase("size"); },
       "Levels/Level6/Stations/QuiltAlign", "/components/0/fields/tray",
       "expected a tray the patches lie on, but \"Quilt6/Patches/Patch0\" lies inside the collider of "
       "\"Quilt6/Tray\""},
      // The choice strip moved or shrunk so that the choice buttons in its middle would lie off the screen or
      // outside the strip, which shows only what lies inside it.
      {"StripLeftItsPivot", [](Json& s) { FieldsOf(s, "Canvas/Strip", "UiRect").fields->erase("pivot"); },
       "UI", "/components/0/fields/buttonContainer",
       "expected a choice strip the choice buttons fit in, on the screen, but on a 1080 x 1920 screen the "
       "strip "
       "shows 0.000000 to 162.000000 in canvas units and a button 178.000000 tall sits at -149.000000 to "
       "29.000000"},
      {"StripLeftItsSize", [](Json& s) { FieldsOf(s, "Canvas/Strip", "UiRect").fields->erase("sizeDelta"); },
       "UI", "/components/0/fields/buttonContainer", "the strip shows 0.000000 to 76.000000"},
      {"PatchOutOfItsCamerasView",
       [](Json& s) {
         (*NodeOf(s, "Quilt2/Patches/Patch1").node)["position"] = {0, 1e6, 0};
       },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/1",
       "expected a patch the station's camera shows, but \"Quilt2/Patches/Patch1\" lies outside the view of "
       "\"QuiltAlignCam\""},
      {"HookLaidOutOfItsCamerasView",
       [](Json& s) {
         (*NodeOf(s, "Girl/Body/Jewellery/Hooks1/Hook1").node)["layout"]["point"] = {0, 3.4e38};
       },
       "Levels/Level1/Stations/Jewellery", "/components/0/fields/hooks/1",
       "expected a hook the station's camera shows, but it lies outside the view of \"AccessoriesCam\""},
      // The places a finger taps, moved over one another; the later in the file is refused, naming the other.
      {"MuteButtonOnTheShopButton",
       [](Json& s) {
         // Moves the button to the upper right corner while its offset stays as it was. Its corner
         // lands at (1116, 1880), 36 right of and 40 below the screen's (1080, 1920). The overlap
         // with the shop button then runs from x 966 to 1044 and from y 1730 to 1880.
         Json& rect = *FieldsOf(s, "Canvas/MuteButton", "UiRect").fields;
         rect["anchorMin"] = rect["anchorMax"] = rect["pivot"] = {1, 1};
       },
       "Canvas/MuteButton", "/components/0/fields",
       "UiRect on \"Canvas/MuteButton\": expected a place to tap that lies apart from the others, but on a "
       "1080 x 1920 screen it covers (966, 1730) to (1116, 1880) in canvas units and \"Canvas/ShopButton\" "
       "covers (868, 1704) to (1044, 1880)"},
      {"MuteButtonTurnedInsideOut",
       [](Json& s) { FieldsOf(s, "Canvas/MuteButton", "UiRect").fields->erase("anchorMax"); },
       "Canvas/MuteButton", "/components/0/fields",
       "expected a place to tap of a positive width and height, but on a 1080 x 1920 screen it is 690 x "
       "-810"},
      {"ShopButtonOnTheMuteButton",
       [](Json& s) {
         // The reverse of the mute button's move. The shop button is the one edited, yet the
         // refusal is still expected at the mute button, since that comes later in the file.
         Json& rect = *FieldsOf(s, "Canvas/ShopButton", "UiRect").fields;
         rect["anchorMin"] = rect["anchorMax"] = rect["pivot"] = {0, 1};
       },
       "Canvas/MuteButton", "/components/0/fields", "and \"Canvas/ShopButton\" covers"},
      {"NextButtonOnTheStrip",
       [](Json& s) {
         (*FieldsOf(s, "Canvas/NextButton", "UiRect").fields)["anchoredPosition"] = {0, 200};
       },
       "Canvas/NextButton", "/components/0/fields", "and \"Canvas/Strip\" covers (0, -24) to (1080, 348)"},
      {"StripPivotedUnderTheNextButton",
       [](Json& s) {
         (*FieldsOf(s, "Canvas/Strip", "UiRect").fields)["pivot"] = {0.5, -0.3};
       },
       "Canvas/NextButton", "/components/0/fields", "and \"Canvas/Strip\" covers (0, 87) to (1080, 459)"},
      {"StripGrownUnderTheNextButton",
       [](Json& s) {
         (*FieldsOf(s, "Canvas/Strip", "UiRect").fields)["sizeDelta"] = {0, 600};
       },
       "Canvas/NextButton", "/components/0/fields", "and \"Canvas/Strip\" covers (0, -24) to (1080, 576)"},
      {"SuccessCardLeftItsPivot",
       [](Json& s) { FieldsOf(s, "Canvas/Success/Card", "UiRect").fields->erase("pivot"); },
       "Canvas/Success/Card/NextLevel", "/components/0/fields",
       "UiRect on \"Canvas/Success/Card/NextLevel\": expected a place to tap with its middle on the screen, "
       "but on "
       "a 1080 x 1920 screen it covers (250, -140) to (830, 36) in canvas units and the screen (0, 0) to "
       "(1080, "
       "1920)"},
      {"StripPaddedPastItsWidth",
       [](Json& s) {
         (*FieldsOf(s, "Canvas/Strip/Content", "HorizontalLayout").fields)["padding"]["left"] = 100000;
       },
       "UI", "/components/0/fields/buttonContainerContent",
       "expected a row whose first two choice buttons show side by side in the strip, but on a 1080 x 1920 "
       "screen the strip is 1080.000000 across and its padding, two buttons and their spacing 100382.000000"},
      {"StripSpacedPastItsWidth",
       [](Json& s) { (*FieldsOf(s, "Canvas/Strip/Content", "HorizontalLayout").fields)["spacing"] = 100000; },
       "UI", "/components/0/fields/buttonContainerContent", "show side by side in the strip"},
      {"StripOfNegativeWidth",
       [](Json& s) { (*FieldsOf(s, "Canvas/Strip", "UiRect").fields)["sizeDelta"][0] = -2147483648.0; }, "UI",
       "/components/0/fields/buttonContainerContent", "show side by side in the strip"},
      {"StripPaddedBelowZero",
       [](Json& s) {
         (*FieldsOf(s, "Canvas/Strip/Content", "HorizontalLayout").fields)["padding"]["right"] =
             -2147483648.0;
       },
       "UI", "/components/0/fields/buttonContainerContent", "with a padding and a spacing of 0 or more"},
      {"LevelStageHidesTheStrip",
       [](Json& s) {
         (*FieldsOf(s, "Levels", "LevelStage").fields)["stages"][4]["nodes"][1] = "Canvas/Strip/Content";
       },
       "Levels", "/components/0/fields/stages/4/nodes/1",
       "expected a node of the level's own scenery, but \"Canvas/Strip/Content\" holds the UI of \"Canvas\", "
       "which "
       "every level shows"},
      {"HintBubbleHoldingAButton",
       [](Json& s) {
         (*NodeOf(s, "Canvas/Hints/Bubble").node)["components"].push_back({{"type", "Button"}});
       },
       "Canvas/Hints", "/components/1/fields/bubble",
       "expected a node of the hint's own, but it holds a Button"},
      // The shop: where the items look for her, and where their coins lie.
      {"ShopPlayerLayerLeftOut",
       [](Json& s) { FieldsOf(s, "Shop", "ShopManager").fields->erase("playerLayer"); }, "Shop",
       "/components/0/fields/playerLayer",
       "expected the layers the items look for her on, holding her layer (8, the layer of \"Shopper\")",
       "shop.json"},
      {"ShopPlayerLayerNotHers",
       [](Json& s) { (*FieldsOf(s, "Shop", "ShopManager").fields)["playerLayer"] = {"Default"}; }, "Shop",
       "/components/0/fields/playerLayer", "holding her layer", "shop.json"},
      {"PurchaseSpotLeftOut",
       [](Json& s) { FieldsOf(s, "Items/Bell", "ShopItemController").fields->erase("checkPos"); },
       "Items/Bell", "/components/0/fields/checkPos",
       "expected a purchase spot (in the item's own space) where she can stand: on the walkable floor within "
       "her reach, but it lies at (-1.000000, 0.000000, 2.600000)",
       "shop.json"},
      {"ItemTurnedToTheWall",
       [](Json& s) {
         // The purchase spot is given in the item's own space, so turning the item half round
         // carries the spot to its other side. checkPos is not edited, but it is the field the
         // refusal names. The turn is added to the shipped angle, so the row does not depend on
         // what that angle is.
         Json& rotation = (*NodeOf(s, "Items/Scallop").node)["rotation"];
         rotation[1] = rotation[1].get<double>() + 180.0;
       },
       "Items/Scallop", "/components/0/fields/checkPos", "is not within the shop's coinCheckRad",
       "shop.json"},
      {"PurchaseSpotOverHerHead",
       [](Json& s) {
         (*FieldsOf(s, "Items/Mini", "ShopItemController").fields)["checkPos"] = {0, 5, 1};
       },
       "Items/Mini", "/components/0/fields/checkPos", "is not within the shop's coinCheckRad", "shop.json"},
      {"PurchaseSpotOffTheFloorAndAway",
       [](Json& s) {
         (*FieldsOf(s, "Items/Gala", "ShopItemController").fields)["checkPos"] = {0, 0, 1e6};
       },
       "Items/Gala", "/components/0/fields/checkPos", "expected a purchase spot", "shop.json"},
      {"PatchOffTheQuiltLayer", [](Json& s) { (*NodeOf(s, "Quilt2/Patches/Patch2").node)["layer"] = 0; },
       "Levels/Level2/Stations/QuiltAlign", "/components/0/fields/stitchingPieces/2",
       "is not on the station's quiltLayer"},
  };
}

// A separate fixture because its parameter is a SceneFault; both suites can then use the same
// "Table" prefix.
class GameSceneWholeFault : public ::testing::TestWithParam<SceneFault> {};

// Holds the game's loader and the designers' checker to the same answer: one edited file goes
// through both, and both must name the same JSON path.
TEST_P(GameSceneWholeFault, IsRefusedAtLoadAndByTheChecker) {
  const SceneFault& fault = GetParam();
  RegisterAllTypes();
  Json scene = SceneOf(fault.file);
  fault.edit(scene);
  // Looked up after the edit, so the indices are those of the file that gets written and loaded,
  // even if an edit adds nodes or removes some.
  const std::string pointer = NodeOf(scene, fault.node).pointer + fault.below;
  engine::testing::ScratchDir scratch;
  // Written under the shipped scene's own name, and the same file is used for the load and for the
  // checker below.
  const std::filesystem::path file = scratch.Write(fault.file, scene.dump(2));
  ExpectRefusedAt(file, pointer, fault.expected);
  // The designers' checker says the same, on the line of the place.
  std::ostringstream checked;
  // The exit value for a refused scene is 2. Comparing with the exact number also fails the test
  // if the checker ends with some other non-zero result.
  EXPECT_EQ(CheckSceneFiles({file.string()}, checked), 2);
  EXPECT_TRUE(checked.str().starts_with(file.string() + ":")) << checked.str();
  // The line number stands between the file name and the JSON path, so the two are looked for
  // separately. The ": " on both sides makes the whole path match and not just a part of a longer
  // one.
  EXPECT_NE(checked.str().find(": " + pointer + ": "), std::string::npos) << checked.str();
}

INSTANTIATE_TEST_SUITE_P(Table, GameSceneWholeFault, ::testing::ValuesIn(RefusedSceneFaults()),
                         [](const ::testing::TestParamInfo<SceneFault>& param) { return param.param.name; });

// Plays the edited scene with the bot until the level is done; false when it got stuck.
bool BotFinishesALevel(const Json& scene, std::string& lastMove) {
  engine::testing::ScratchDir scratch;
  const std::filesystem::path file = scratch.Write("game.json", scene.dump(2));
  engine::World world;
  world.SetSceneList({{"game", file}});
  // A scene that is refused never gets as far as the bot. The load error is handed back in
  // lastMove, so the test's "got stuck" message shows the real reason.
  if (!world.LoadSceneNow(0)) {
    lastMove = world.LoadError();
    return false;
  }
  AutoplayBot bot;
  world.SetInputSource(&bot);
  // The handle is watched as the sign of the end: it tests false once the manager is gone. If
  // there is no manager to begin with, no frame is run.
  engine::Ref<game::GameManager> manager = game::GameManager::Handle(world);
  // The cap is 3 * 60 * 60 = 10800 frames, so a bot that is stuck ends in a failed test and not in
  // an endless loop.
  for (int frame = 0; manager && frame < 3 * 60 * 60; ++frame) world.Frame(testing::kDt);
  lastMove = bot.LastMove();
  // Both halves are needed. A manager that went away without the bot's "success" move did not end
  // by winning, and a "success" with the manager still there at the cap means the game never moved
  // on.
  return !manager && bot.LastMove() == "success";
}

// A level may list a step kind more than once (once, the second peeling ran past the station's lines); each
// playing of the step starts at the station's first line.
TEST(GameSceneSteps, ALevelThatRepeatsAStepKindPlaysItAgainToTheEnd) {
  RegisterAllTypes();
  // The orders put the repeat at the end, at the start and with another step between, try a kind
  // other than cutting and peeling, and include peeling with no cut before it. All of them are
  // played on level 0.
  const std::vector<std::vector<const char*>> orders = {
      {"Cutting", "Peeling", "Peeling"},
      {"Cutting", "Cutting", "Peeling"},
      {"Peeling", "Cutting", "Peeling"},
      {"Peeling"},
      {"Cutting", "Peeling", "Quilting", "Quilting"},
  };
  for (const auto& order : orders) {
    std::string label;
    for (const char* kind : order) {
      if (!label.empty()) label.append(", ");
      label.append(kind);
    }
    // The orders share the same assertions, so without this trace a failure would not tell which
    // of them was being played.
    SCOPED_TRACE("level 0 plays " + label);
    // A fresh copy for each order, so the steps of one do not carry over into the next.
    Json scene = GameScene();
    Found level = FieldsOf(scene, "Levels/Level0", "LevelDIYHandler");
    ASSERT_NE(level.fields, nullptr);
    Json steps = Json::array();
    // A step is given its type and its kind and nothing else; its other fields are left out of the
    // file.
    for (const char* kind : order) steps.push_back({{"$type", "DIYData"}, {"thriftTypes", kind}});
    (*level.fields)["dIYDatas"] = steps;
    std::string lastMove;
    // Not fatal, so when the bot gets stuck in one order the remaining orders are still played.
    EXPECT_TRUE(BotFinishesALevel(scene, lastMove)) << "the bot got stuck; last move: " << lastMove;
  }
}

TEST(GameSceneSteps, WithoutTheStripHeaderTheGameWarnsAtLoadAndPlays) {
  RegisterAllTypes();
  Json scene = GameScene();
  Found ui = FieldsOf(scene, "UI", "UIManager");
  ASSERT_NE(ui.fields, nullptr);
  // The field is removed altogether, as when a designer never filled it in. Unlike the erased
  // fields in the tables above, this one must not stop the load.
  ui.fields->erase("buttonContainerHeader");
  // The expected text starts at the JSON path and leaves out the file name, because the scratch
  // file is created later, inside BotFinishesALevel.
  engine::testing::ExpectLog(engine::LogLevel::Warning,
                             ui.pointer + "/buttonContainerHeader: UIManager on \"UI\": expected the choice");
  std::string lastMove;
  // Playing to the end shows two things at once: a refused scene would have returned false with
  // the load error, and a step that relied on the header would have left the bot stuck.
  EXPECT_TRUE(BotFinishesALevel(scene, lastMove)) << "the bot got stuck; last move: " << lastMove;
}

}  // namespace
}  // namespace app
