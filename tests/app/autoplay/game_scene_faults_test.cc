// The game scene with one fault a designer could leave in it, each of which once crashed the game. Data the
// game cannot play is refused at load, naming the field, the component and its node; a piece only some
// paths need is a warning; a level that lists a step kind more than once plays it again, and the bot
// finishes it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "app/register_all_types.h"
#include "engine/core/world.h"
#include "engine/json/json_text.h"
#include "game/flow/game_manager.h"
#include "tests/app/autoplay/game_scene_world.h"
#include "tests/support/log_expect.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using engine::Json;

// The shipped game scene, as JSON to edit (read once: every case edits its own copy).
Json GameScene() {
  // The lambda runs on the first call only, and its result is kept even when the read fails. The
  // EXPECT therefore reports a broken file once, in whichever case asked first.
  static const std::optional<Json> scene = [] {
    engine::JsonTextError error;
    std::optional<Json> read =
        engine::ParseJsonText(engine::testing::ReadText(testing::ContentScenes() / "game.json"), error);
    EXPECT_TRUE(read) << error.message;
    return read;
  }();
  // After a failed read the callers get an empty object, in which FieldsOf finds no node, so each
  // case stops at its own ASSERT_NE instead of dereferencing an empty optional.
  return scene ? *scene : Json::object();
}

// The first component of `type` on the node at `path` (names joined by '/'), and its JSON path.
struct Found {
  // Points into the scene given to FieldsOf, so it lasts only as long as that Json and its arrays
  // stay in place. Null when the node or the component was not found.
  Json* fields = nullptr;
  // Counts places rather than names, in the form "/nodes/2/children/0/components/1/fields",
  // because that is how the load error locates a field.
  std::string pointer;
};
// A miss is recorded as a non-fatal failure, since gtest's ASSERT macros cannot be used in a
// function that returns a value. Callers must check `fields` before they use it.
Found FieldsOf(Json& scene, const std::string& path, const std::string& type) {
  Json* nodes = &scene["nodes"];
  std::string pointer = "/nodes";
  Json* node = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    // The last name has no '/' after it, so find gives npos and min clamps it to the length.
    // Without the clamp, end + 1 would wrap to 0 and the walk would start over. "Canvas/Progress"
    // gives 0 to 6, then 7 to 15, and start = 16 ends the loop.
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    node = nullptr;
    for (size_t i = 0; i < nodes->size(); ++i) {
      if ((*nodes)[i]["name"] == name) {
        node = &(*nodes)[i];
        pointer.append("/").append(std::to_string(i));
        break;
      }
    }
    EXPECT_NE(node, nullptr) << "no node " << name << " in " << path;
    if (!node) return {};
    start = end + 1;
    // Goes down only when another name follows. After the last name the pointer must stay on the
    // node itself, where its components are looked up.
    if (start <= path.size()) {
      nodes = &(*node)["children"];
      pointer += "/children";
    }
  }
  Json& components = (*node)["components"];
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i]["type"] == type) {
      // A component may be written without any fields; the empty object gives the edit something
      // to change and the returned pointer something to point at.
      if (!components[i].contains("fields")) components[i]["fields"] = Json::object();
      return {&components[i]["fields"], pointer + "/components/" + std::to_string(i) + "/fields"};
    }
  }
  ADD_FAILURE() << "no " << type << " on " << path;
  return {};
}

struct Fault {
  // Becomes the last part of the gtest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* node;
  const char* type;
  // Receives only the fields of the named component, and should break just the one thing that
  // `field` names.
  std::function<void(Json& fields)> edit;
  // Nested values are written with '/' and array indexes: "cuttingData/1/cutPts/0" is the first
  // anchor of the second line.
  const char* field;     // the JSON path below the fields that the message names
  const char* expected;  // a fragment of the message
};

// Some rows lean on what the shipped scene holds: "(0 to 0)" means level 0 has one cut line, "(0
// to 1)" that level 4 has two stickers. Changing those counts in the scene means changing these
// rows too.
std::vector<Fault> RefusedFaults() {
  const char* level0Cutting = "Levels/Level0/Stations/Cutting";
  const char* level4Peeling = "Levels/Level4/Stations/Peeling";  // two stickers
  const char* level1Jewellery = "Levels/Level1/Stations/Jewellery";
  // An empty reference is tried both as an erased key and as an explicit null, and the indexes on
  // both sides of their range: -1 below it, 100'000 above it.
  return {
      {"ButtonTemplateEmpty", "UI", "UIManager", [](Json& f) { f.erase("buttonShapePrefab"); },
       "buttonShapePrefab", "UIManager on \"UI\": expected the choice button's template"},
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
      {"ConfettiPastTheLimit", "Confetti", "ParticleEffect", [](Json& f) { f["count"] = 2'147'483'647; },
       "count", "expected a burst of 0 to 10000 particles"},
  };
}

class GameSceneFault : public ::testing::TestWithParam<Fault> {};

TEST_P(GameSceneFault, IsRefusedAtLoadNamingTheFieldTheComponentAndTheNode) {
  const Fault& fault = GetParam();
  RegisterAllTypes();
  Json scene = GameScene();
  Found found = FieldsOf(scene, fault.node, fault.type);
  // Must stop the test here, because the edit below dereferences the pointer.
  ASSERT_NE(found.fields, nullptr);
  fault.edit(*found.fields);
  engine::testing::ScratchDir scratch;
  const std::filesystem::path file = scratch.Write("game.json", scene.dump(2));

  // The closing ": " pins the whole path: an error on "hooks/1" matches, one on "hooks/10" does
  // not.
  const std::string where = file.string() + ": " + found.pointer + "/" + fault.field + ": ";
  // Set before the load, since the error is logged while the scene is being read.
  engine::testing::ExpectLog(engine::LogLevel::Error, where);
  engine::World world;
  world.SetSceneList({{"game", file}});
  ASSERT_FALSE(world.LoadSceneNow(0));
  EXPECT_TRUE(world.LoadError().starts_with(where))
      << world.LoadError() << "\nexpected it to start with " << where;
  // Searched for anywhere in the message, so a row may quote the component and node as well or
  // only the part that tells its fault apart.
  EXPECT_NE(world.LoadError().find(fault.expected), std::string::npos) << world.LoadError();
}

INSTANTIATE_TEST_SUITE_P(Table, GameSceneFault, ::testing::ValuesIn(RefusedFaults()),
                         [](const ::testing::TestParamInfo<Fault>& param) { return param.param.name; });

// Plays the edited scene with the bot until the level is done; false when it got stuck.
bool BotFinishesALevel(const Json& scene, std::string& lastMove) {
  engine::testing::ScratchDir scratch;
  const std::filesystem::path file = scratch.Write("game.json", scene.dump(2));
  engine::World world;
  world.SetSceneList({{"game", file}});
  // A refused load has no move to report, so the load error goes out through lastMove and shows up
  // in the caller's failure message.
  if (!world.LoadSceneNow(0)) {
    lastMove = world.LoadError();
    return false;
  }
  AutoplayBot bot;
  world.SetInputSource(&bot);
  // Held from before the first frame, so that the loop can see this manager go away; that is the
  // sign that its scene has ended.
  engine::Ref<game::GameManager> manager = game::GameManager::instance;
  // At most 10,800 frames, so a stuck bot gives a failed test and not an endless one.
  for (int frame = 0; manager && frame < 3 * 60 * 60; ++frame) world.Frame(testing::kDt);
  lastMove = bot.LastMove();
  // Both are needed: the manager must be gone, and the bot's last move must have been on the
  // success panel.
  return !manager && bot.LastMove() == "success";
}

// A level may list a step kind more than once (once, the second peeling ran past the station's lines); each
// playing of the step starts at the station's first line.
TEST(GameSceneSteps, ALevelThatRepeatsAStepKindPlaysItAgainToTheEnd) {
  RegisterAllTypes();
  // The repeat comes last, first, and with another step in between; the final order plays peeling
  // with no cutting before it.
  const std::vector<std::vector<const char*>> orders = {
      {"Cutting", "Peeling", "Peeling"},
      {"Cutting", "Cutting", "Peeling"},
      {"Peeling", "Cutting", "Peeling"},
      {"Peeling"},
  };
  for (const auto& order : orders) {
    std::string label;
    for (const char* kind : order) {
      if (!label.empty()) label.append(", ");
      label.append(kind);
    }
    SCOPED_TRACE("level 0 plays " + label);
    Json scene = GameScene();
    // Level 0 ships with cutting and peeling, so every order here finds its station in the scene.
    Found level = FieldsOf(scene, "Levels/Level0", "LevelDIYHandler");
    ASSERT_NE(level.fields, nullptr);
    Json steps = Json::array();
    // Each pair starts with a string, so the braces build an object with two keys, and `steps`
    // gains one element per step.
    for (const char* kind : order) steps.push_back({{"$type", "DIYData"}, {"thriftTypes", kind}});
    (*level.fields)["dIYDatas"] = steps;
    std::string lastMove;
    EXPECT_TRUE(BotFinishesALevel(scene, lastMove)) << "the bot got stuck; last move: " << lastMove;
  }
}

TEST(GameSceneSteps, WithoutTheStripHeaderTheGameWarnsAtLoadAndPlays) {
  RegisterAllTypes();
  Json scene = GameScene();
  Found ui = FieldsOf(scene, "UI", "UIManager");
  ASSERT_NE(ui.fields, nullptr);
  // Erasing a field moves no component, so ui.pointer still holds for the warning expected below.
  ui.fields->erase("buttonContainerHeader");
  // Starts at the JSON path, without the file name the refused cases check, because the scratch
  // file is only created inside BotFinishesALevel.
  engine::testing::ExpectLog(engine::LogLevel::Warning,
                             ui.pointer + "/buttonContainerHeader: UIManager on \"UI\": expected the choice");
  std::string lastMove;
  EXPECT_TRUE(BotFinishesALevel(scene, lastMove)) << "the bot got stuck; last move: " << lastMove;
}

}  // namespace
}  // namespace app
