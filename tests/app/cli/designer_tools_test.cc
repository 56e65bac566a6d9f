// The designers' tools: the component reference and the scene schema are what the program prints (so the
// committed docs match the registered types), every shipped scene validates against the schema, and
// `--check` reports every error of a file, each with its line, and nothing for the shipped scenes.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/register_all_types.h"
#include "app/type_reference.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_schema.h"
#include "engine/core/type_catalog.h"
#include "engine/core/type_registry.h"
#include "tests/support/program_run.h"
#include "tests/support/schema_validator.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The build passes the folder in as a macro, so the tests do not depend on the directory they are
// started from.
fs::path ContentDir() {
  return fs::path(SNIP_CONTENT_DIR);
}
// The docs folder lies beside the content folder. The macro must not end in a slash: parent_path()
// of "a/content/" is "a/content", and the docs would then be looked for inside the content.
fs::path DocsDir() {
  return ContentDir().parent_path() / "docs";
}

// Collects the scene files directly in the folder, without descending into subfolders. The scene
// list scenes.json is left out because it is not itself a scene.
std::vector<fs::path> ShippedScenes() {
  std::vector<fs::path> scenes;
  for (const auto& entry : fs::directory_iterator(ContentDir() / "scenes")) {
    if (entry.path().extension() == ".json" && entry.path().filename() != "scenes.json")
      scenes.push_back(entry.path());
  }
  // A directory iterator promises no order, so sorting keeps the runs and their messages the same
  // on each machine.
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

// The first line where a committed doc differs from what the program prints, or "" when they agree.
std::string FirstDifference(const std::string& committed, const std::string& printed) {
  std::istringstream a(committed), b(printed);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    // The flags, not the strings, tell where a text ends: a failed getline can leave the previous
    // line in its string.
    bool moreA = static_cast<bool>(std::getline(a, lineA));
    bool moreB = static_cast<bool>(std::getline(b, lineB));
    // All lines matched, but getline drops the line breaks, so "a" and "a" with a final newline
    // look alike up to here. Comparing the whole texts catches that last difference.
    if (!moreA && !moreB) return committed == printed ? "" : "(the ends of the files differ)";
    if (!moreA || !moreB || lineA != lineB) {
      return "line " + std::to_string(line) + ": committed \"" + (moreA ? lineA : "(end)") +
             "\", printed \"" + (moreB ? lineB : "(end)") + "\"";
    }
  }
}

TEST(DesignerDocs, ComponentsMdAndTheSchemaAreWhatTheProgramPrints) {
  // The reference and the schema are built from the registered types, so registration comes first.
  // Several tests in this file do the same, so the call must bear being repeated within one
  // process.
  RegisterAllTypes();
  EXPECT_EQ(FirstDifference(ReadText(DocsDir() / "components.md"), TypeReferenceMarkdown()), "")
      << "docs/components.md is out of date: build-release/app/snipstitch --list-types > docs/components.md";
  // The indent of 2 and the closing newline are part of the comparison, since the committed file
  // is matched byte for byte with the printed form.
  EXPECT_EQ(FirstDifference(ReadText(DocsDir() / "scene.schema.json"), engine::SceneSchema().dump(2) + "\n"),
            "")
      << "docs/scene.schema.json is out of date: build-release/app/snipstitch --schema > "
         "docs/scene.schema.json";
}

TEST(DesignerDocs, TheCatalogueTellsDesignerDataFromRunTimeStateAndKnowsDefaults) {
  RegisterAllTypes();
  std::vector<engine::CatalogType> types = engine::DescribeRegisteredTypes();
  // Looks a field up by type and name, and gives null when either is unknown, hence the ASSERT_NE
  // after each lookup. The pointer leads into the vector above, which must not change while it is
  // in use.
  auto field = [&](const std::string& type, const std::string& name) -> const engine::CatalogField* {
    for (const engine::CatalogType& t : types) {
      if (t.name != type) continue;
      for (const engine::CatalogField& f : t.fields) {
        if (f.name == name) return &f;
      }
    }
    return nullptr;
  };
  const engine::CatalogField* fov = field("Camera", "fieldOfView");
  ASSERT_NE(fov, nullptr);
  EXPECT_FALSE(fov->runTime);
  // The JSON library compares numbers by value, so it does not matter whether the default is
  // stored as 60 or 60.0.
  EXPECT_EQ(fov->defaultValue, Json(60.0));
  const engine::CatalogField* levelIndex = field("GameManager", "curLvlInd");
  ASSERT_NE(levelIndex, nullptr);
  EXPECT_TRUE(levelIndex->runTime);
  const engine::CatalogField* steps = field("LevelDIYHandler", "dIYDatas");
  ASSERT_NE(steps, nullptr);
  // Walks the nested kind one level at a time: a list, whose elements are tagged records, whose
  // possible types include CuttingData. The asserts stop the test before it reads an element that
  // a different kind might not have.
  ASSERT_EQ(steps->kind.base, engine::FieldKind::Base::List);
  ASSERT_EQ(steps->kind.element->base, engine::FieldKind::Base::TaggedRecord);
  EXPECT_NE(std::find(steps->kind.element->recordTypes.begin(), steps->kind.element->recordTypes.end(),
                      "CuttingData"),
            steps->kind.element->recordTypes.end());
  // Every registered component is described.
  for (const std::string& name : engine::TypeRegistry::Global().ComponentNames()) {
    EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const auto& t) { return t.name == name; }))
        << name;
  }
}

TEST(SceneSchema, EveryShippedSceneValidates) {
  // Reads the committed schema rather than building one, as that is the file editors use. The test
  // of the docs above ties it to the program's own.
  Json schema = Json::parse(ReadText(DocsDir() / "scene.schema.json"));
  std::vector<fs::path> scenes = ShippedScenes();
  // Keeps the loop from passing on an empty or wrong folder, where it would check nothing.
  ASSERT_GE(scenes.size(), 2u);
  for (const fs::path& scene : scenes) {
    std::vector<std::string> errors =
        engine::testing::ValidateAgainstSchema(schema, Json::parse(ReadText(scene)));
    EXPECT_TRUE(errors.empty()) << scene << ": " << (errors.empty() ? "" : errors.front());
  }
}

TEST(SceneSchema, ASceneMayNameItsSchemaForEditors) {
  RegisterAllTypes();
  const std::string scene = R"({"$schema": "../../docs/scene.schema.json", "nodes": [{"name": "A"}]})";
  // The loader and the schema must both admit the extra "$schema" key; if one of them refused it,
  // a scene could not serve the editor and the game at once.
  EXPECT_TRUE(engine::LoadSceneText(scene, "named.json").ok());
  EXPECT_TRUE(engine::testing::ValidateAgainstSchema(engine::SceneSchema(), Json::parse(scene)).empty());
}

// What the loader refuses for the shape of a value, the schema flags too.
TEST(SceneSchema, FlagsWrongKindsUnknownFieldsAndUnknownTypes) {
  RegisterAllTypes();
  Json schema = engine::SceneSchema();
  const std::string good =
      R"({"nodes": [{"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": 45}}]}]})";
  // The unbroken scene has to validate first, or the errors found below might not come from the
  // change made to it.
  ASSERT_TRUE(engine::testing::ValidateAgainstSchema(schema, Json::parse(good)).empty());
  struct Case {
    const char* broken;
    const char* place;
  };
  // Each case replaces the one field of the camera. The place is the JSON path the error must
  // point at; for the misspelt name it ends in the unknown key itself.
  for (const Case& c :
       {Case{R"("fieldOfView": "wide")", "/nodes/0/components/0/fields/fieldOfView"},
        Case{R"("fieldOfVeiw": 45)", "/nodes/0/components/0/fields/fieldOfVeiw"},
        Case{R"("projection": "fisheye")", "/nodes/0/components/0/fields/projection"},
        Case{R"("backgroundColor": "#12345")", "/nodes/0/components/0/fields/backgroundColor"}}) {
    std::string text = good;
    // 17 is the length of "fieldOfView": 45 with its quotes, colon and space. The edit is made on
    // a fresh copy, so the cases do not add up.
    text.replace(text.find(R"("fieldOfView": 45)"), 17, c.broken);
    std::vector<std::string> errors = engine::testing::ValidateAgainstSchema(schema, Json::parse(text));
    ASSERT_FALSE(errors.empty()) << c.broken;
    // rfind from position 0 is a "starts with" test, which leaves the wording after the path free.
    EXPECT_EQ(errors.front().rfind(c.place, 0), 0u) << errors.front();
  }
  std::string unknownType = good;
  // 8 counts the quotes. Searching with them skips the node's name "Cam" and hits the component
  // type.
  unknownType.replace(unknownType.find("\"Camera\""), 8, "\"Kamera\"");
  EXPECT_FALSE(engine::testing::ValidateAgainstSchema(schema, Json::parse(unknownType)).empty());
}

// The checker reads what it is given as the game does: a FIFO or a device is refused at once, never waited
// on or read for ever, and the files after it are still checked.
TEST(SceneCheck, RefusesAFifoAndADeviceAndGoesOn) {
  ScratchDir scratch;
  const fs::path fifo = scratch.Path() / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const fs::path good = scratch.Write("good.json", R"({"nodes": [{"name": "A"}]})");
  ProgramRun run = RunProgram(scratch, "--check " + Quote(fifo) + " /dev/zero " + Quote(good));
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.out,
            fifo.string() +
                ":0: /: expected a readable scene file (it is not a regular file but a FIFO)\n"
                "/dev/zero:0: /: expected a readable scene file (it is not a regular file but a character "
                "device)\n");
}

// The shipped shop with 1,000 coins and its floor in two parts: the room, and the aisle along its left wall
// (where Bell, Scallop and Mini have their coins), joined along one whole edge. At load the aisle is part of
// the floor; an Animator slides it 50 m away from the first frame, so at run time no way leads there.
Json ShopWithAisleGone() {
  Json shop = Json::parse(ReadText(ContentDir() / "scenes" / "shop.json"));
  auto rect = [](double x0, double x1, double z0, double z1) {
    return Json{{"points", {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}}};
  };
  auto area = [](const Json& polygon) {
    return Json::array({{{"type", "NavArea"}, {"fields", {{"polygons", Json::array({polygon})}}}}});
  };
  for (Json& node : shop["nodes"]) {
    if (node["name"] == "Shop") node["components"][0]["fields"]["totalTokens"] = 1000;
    if (node["name"] != "Boutique") continue;
    Json& room = node["children"];
    for (size_t i = 0; i < room.size(); ++i) {
      if (room[i]["name"] == "Walkable") room.erase(i--);
    }
    room.push_back({{"name", "Walkable"}, {"components", area(rect(0.0, 1.05, -3.0, 2.15))}});
    room.push_back({{"name", "Aisle"},
                    {"components", {{{"type", "Animator"}, {"fields", {{"controller", "AisleAway"}}}}}},
                    {"children", {{{"name", "Floor"}, {"components", area(rect(-1.05, 0.0, -3.0, 2.15))}}}}});
  }
  const Json away = {-50, 0, 0};
  shop["assets"].push_back(
      {{"type", "AnimationClip"},
       {"name", "AisleGone"},
       {"fields",
        {{"length", 1},
         {"loop", true},
         {"tracks",
          {{{"path", "Floor"},
            {"property", "position"},
            {"keys", {{{"time", 0}, {"value", away}}, {{"time", 1}, {"value", away}}}}}}}}}});
  shop["assets"].push_back({{"type", "AnimatorController"},
                            {"name", "AisleAway"},
                            {"fields",
                             {{"parameters", Json::array()},
                              {"states", {{{"name", "Gone"}, {"clip", "AisleGone"}}}},
                              {"transitions", Json::array()}}}});
  return shop;
}

// `--check --play`: the shipped game plays every level to its end and the shop buys what it can afford; a
// scene that loads but that no player could finish (a peel so slow that it takes hours) is reported at its
// first step that did not finish, with what the game waited for.
TEST(ScenePlayCheck, PlaysTheShippedScenesToTheEndAndNamesTheFirstStepThatDidNot) {
  ScratchDir scratch;
  const fs::path scenes = ContentDir() / "scenes";
  ProgramRun shipped = RunProgram(
      scratch, "--check --play " + Quote(scenes / "game.json") + " " + Quote(scenes / "shop.json"));
  EXPECT_EQ(shipped.status, 0) << shipped.out << shipped.err;
  EXPECT_EQ(shipped.out, (scenes / "game.json").string() + ": 13 levels played to the end\n" +
                             (scenes / "shop.json").string() + ": the shop played to the end\n");

  Json game = Json::parse(ReadText(scenes / "game.json"));
  Json& level0 = game["nodes"][1]["children"][0];
  ASSERT_EQ(level0["name"], "Level0");
  bool slowed = false;
  for (Json& group : level0["children"]) {
    for (Json& station : group["children"]) {
      if (station["name"] != "Peeling") continue;
      ASSERT_EQ(station["components"][0]["type"], "Peeling");
      station["components"][0]["fields"]["cutSpeed"] = 1e-6;
      slowed = true;
    }
  }
  ASSERT_TRUE(slowed);
  const fs::path stuck = scratch.Write("stuck.json", game.dump());
  ProgramRun run = RunProgram(scratch, "--check --play " + Quote(stuck));
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.out, stuck.string() +
                         ": level 0, step 1 (Peeling): did not finish in 180 s of play; the game waits in "
                         "Playing, the bot's last move was \"hold to peel\"\n");

  // The shop with every stand but the last turned to the wall: their coins lie where she cannot stand, which
  // the load refuses before anything plays.
  Json shop = Json::parse(ReadText(scenes / "shop.json"));
  for (Json& node : shop["nodes"]) {
    if (node["name"] == "Shop") node["components"][0]["fields"]["totalTokens"] = 1000;
    if (node["name"] != "Items") continue;
    for (size_t i = 0; i + 1 < node["children"].size(); ++i) {
      Json& rotation = node["children"][i]["rotation"];
      rotation[1] = rotation[1].get<double>() + 180.0;
    }
  }
  const fs::path walls = scratch.Write("shop.json", shop.dump());
  ProgramRun turned = RunProgram(scratch, "--check --play " + Quote(walls));
  EXPECT_EQ(turned.status, 2) << turned.err;
  EXPECT_TRUE(turned.out.starts_with(walls.string() + ":")) << turned.out;
  EXPECT_NE(
      turned.out.find("/fields/checkPos: ShopItemController on \"Items/Bell\": expected a purchase spot"),
      std::string::npos)
      << turned.out;

  // A shop the load accepts whose left aisle goes at run time (its floor slides away as the shop opens): the
  // coins there can no longer be reached. The bot gives each up in turn and buys what she can reach, and the
  // check names the coins left.
  ProgramRun inShop =
      RunProgram(scratch, "--check --play " + Quote(scratch.Write("aisle.json", ShopWithAisleGone().dump())));
  EXPECT_EQ(inShop.status, 2) << inShop.err;
  EXPECT_NE(inShop.out.find(": the shop: the bot did not buy all it can afford in 120 s"), std::string::npos)
      << inShop.out;
  EXPECT_NE(
      inShop.out.find("3 of 6 items bought; not reached: \"Items/Bell\" (60 coins) \"Items/Scallop\" (40 "
                      "coins) \"Items/Mini\" (120 coins)"),
      std::string::npos)
      << inShop.out;
}

TEST(SceneCheck, ReportsEveryIndependentErrorWithItsLine) {
  ScratchDir scratch;
  fs::path file = scratch.Write("broken.json", R"({
  "nodes": [
    {"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": "wide", "isMain": true}}]},
    {"name": "Spool",
     "components": [{"type": "DemoSpiner"}]},
    {"name": "Bead", "position": [0, 1],
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "bead"}}]}
  ]
})");
  ProgramRun run = RunProgram(scratch, "--check " + Quote(file));
  // Status 2 is what --check returns when a file has errors; clean files give 0.
  EXPECT_EQ(run.status, 2) << run.err;
  std::string expected;
  for (const char* line :
       {":3: /nodes/0/components/0/fields/fieldOfView: expected a number, found \"wide\"",
        ":5: /nodes/1/components/0/type: expected a known component type, found \"DemoSpiner\"",
        ":6: /nodes/2/position: expected a 3-vector [x, y, z], found [0,1]",
        ":7: /nodes/2/components/0/fields/mesh: expected the name of a Mesh asset of this scene, or null, "
        "found "
        "\"bead\""}) {
    expected.append(file.string()).append(line).append("\n");
  }
  // Comparing the whole output also proves the order of the reports and that nothing more is
  // reported, for instance about the valid isMain.
  EXPECT_EQ(run.out, expected);
}

// The comfort rules of the UI (engine/ui/ui_comfort.h), on a scene that loads: buttons under 48 dp in the
// scene or in a template, text too faint for its panel or with no panel behind it. A world-space button
// (sized in world units) and a big enough one pass.
TEST(SceneCheck, HoldsTheUiToTheComfortRules) {
  ScratchDir scratch;
  fs::path file = scratch.Write("ui.json", R"({
  "templates": [
    {"name": "Chip", "components": [{"type": "UiRect", "fields": {"sizeDelta": [120, 200]}}, {"type": "Button"}]}
  ],
  "nodes": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}],
     "children": [
       {"name": "Panel", "components": [{"type": "UiRect", "fields": {"sizeDelta": [600, 600]}},
                                        {"type": "Image", "fields": {"color": "#ffffff"}}],
        "children": [
          {"name": "Faint", "components": [{"type": "UiRect"},
                                           {"type": "Label", "fields": {"text": "Hi", "color": "#bbbbbb"}}]},
          {"name": "Big", "components": [{"type": "UiRect", "fields": {"sizeDelta": [300, 150]}},
                                         {"type": "Button"}]},
          {"name": "Small", "components": [{"type": "UiRect", "fields": {"sizeDelta": [300, 100], "anchoredPosition": [0, -200]}},
                                           {"type": "Button"}]}
        ]},
       {"name": "Bare", "components": [{"type": "UiRect"}, {"type": "Label", "fields": {"text": "Hello"}}]}
     ]},
    {"name": "World", "components": [{"type": "Canvas", "fields": {"renderMode": "worldSpace"}},
                                     {"type": "UiRect", "fields": {"sizeDelta": [1, 1]}}, {"type": "Button"}]}
  ]
})");
  ProgramRun run = RunProgram(scratch, "--check " + Quote(file));
  EXPECT_EQ(run.status, 2);
  std::string expected;
  for (const char* line :
       {":3: /templates/0/components/1: expected a button at least 48.0 dp (144.0 units) on its shorter "
        "side, "
        "found 120.0 x 200.0",
        ":12: /nodes/0/children/0/children/0/components/1: expected text at a contrast of at least 4.5:1 "
        "against the panel behind it (\"Canvas/Panel\"), found 1.9:1",
        ":16: /nodes/0/children/0/children/2/components/1: expected a button at least 48.0 dp (144.0 units) "
        "on "
        "its shorter side, found 300.0 x 100.0",
        ":18: /nodes/0/children/1/components/1: expected a panel behind the text (an Image with alpha 0.9 or "
        "more on its node or above it), found none"}) {
    expected.append(file.string()).append(line).append("\n");
  }
  EXPECT_EQ(run.out, expected);
}

// On the game scene as designers edit it: what the game's components need of the file to play (their load
// checks) is listed with the file's other errors, each on its line; what they only recommend is a warning
// that fails nothing.
TEST(SceneCheck, ListsWhatTheGamesComponentsNeedWithTheOtherErrors) {
  ScratchDir scratch;
  // Edits a copy of the shipped scene as text, so the test follows the real file but relies on its
  // exact spelling and spacing.
  std::string scene = ReadText(ContentDir() / "scenes" / "game.json");
  // Changes the first match only. The ASSERT leaves the lambda, not the test, so after a missing
  // text the test goes on and fails again further down.
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = scene.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    scene.replace(at, from.size(), to);
  };
  // Counts the newlines before the first match and adds 1. It captures the scene by reference and
  // is called after the edits, so it gives lines of the file as written. A missing text yields a
  // phrase that can match no line number.
  auto lineOf = [&](const std::string& text) -> std::string {
    size_t at = scene.find(text);
    if (at == std::string::npos) return "(no " + text + ")";
    return std::to_string(std::count(scene.begin(), scene.begin() + static_cast<std::ptrdiff_t>(at), '\n') +
                          1);
  };
  // Two references the game needs are set to null here, then one it merely recommends, and last a
  // colour is made unreadable.
  replace(R"("levelProgress": "Canvas/Progress")", R"("levelProgress": null)");
  replace(R"("levelProgPrefab": "@Marker")", R"("levelProgPrefab": null)");
  replace(R"("buttonContainerHeader": "Canvas/Strip/Header")", R"("buttonContainerHeader": null)");
  replace(R"("color": "#ffc9de")", R"("color": "pink")");
  fs::path broken = scratch.Write("game.json", scene);
  ProgramRun run = RunProgram(scratch, "--check " + Quote(broken));
  EXPECT_EQ(run.status, 2);
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  // The four lines are indexed below, so the count must hold first. They are expected as header,
  // colour, progress, prefab, which is not the order of the edits.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  const std::string f = broken.string() + ":";
  EXPECT_EQ(lines[0].rfind(f + lineOf(R"("buttonContainerHeader": null)") + ": ", 0), 0u) << lines[0];
  // This one is marked as a warning; the status of 2 comes from the other three.
  EXPECT_NE(lines[0].find("/fields/buttonContainerHeader: warning: UIManager on \"UI\": expected"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1].rfind(f + lineOf(R"("pink")") + ": /assets/", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("expected a colour"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind(f + lineOf(R"("levelProgress": null)") + ": ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("/fields/levelProgress: GameManager on"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3].rfind(f + lineOf(R"("levelProgPrefab": null)") + ": ", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("/fields/levelProgPrefab: LevelProgressBar on"), std::string::npos) << lines[3];
}

TEST(SceneCheck, ShippedScenesAndTheSceneListAreClean) {
  ScratchDir scratch;
  // The scene list is added by hand because ShippedScenes() leaves it out.
  std::string args = "--check " + Quote(ContentDir() / "scenes" / "scenes.json");
  for (const fs::path& scene : ShippedScenes()) args.append(" ").append(Quote(scene));
  ProgramRun run = RunProgram(scratch, args);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Warnings are printed to the same output without changing the status, so the empty output shows
  // that the shipped scenes have none of those either.
  EXPECT_EQ(run.out, "");
}

TEST(SceneCheck, ASyntaxErrorNamesItsLineAndColumn) {
  ScratchDir scratch;
  fs::path file = scratch.Write("syntax.json", "{\n  \"nodes\": [\n    {\"name\": \"A\",}\n  ]\n}\n");
  ProgramRun run = RunProgram(scratch, "--check " + Quote(file));
  EXPECT_EQ(run.status, 2);
  // The prefix stops before the column number, so the test does not depend on where exactly the
  // parser notices the comma.
  EXPECT_EQ(run.out.rfind(file.string() + ":3: column ", 0), 0u) << run.out;
}

}  // namespace
}  // namespace app::testing
