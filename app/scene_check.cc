#include "app/scene_check.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <unordered_map>

#include "app/register_all_types.h"
#include "engine/core/field_io.h"
#include "engine/core/json_lines.h"
#include "engine/core/scene_loader.h"
#include "engine/json/text_file.h"
#include "engine/log/log.h"
#include "engine/ui/ui_comfort.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

// The scene list ({"scenes": [...]}) sits beside the scenes, so a check of content/scenes/*.json meets it: it
// is checked as the list it is, every scene it names present.
std::string ReadWhole(const std::string& file);

bool IsSceneList(const std::string& file) {
  engine::Json root = engine::Json::parse(ReadWhole(file), nullptr, false);
  return root.is_object() && root.size() == 1 && root.contains("scenes");
}

std::vector<std::string> SceneListProblems(const std::string& file) {
  engine::SceneListResult list = engine::LoadSceneList(file);
  if (!list.ok()) return {list.error};
  std::vector<std::string> problems;
  for (size_t i = 0; i < list.scenes.size(); ++i) {
    if (!std::filesystem::is_regular_file(list.scenes[i].file)) {
      problems.push_back(file + ":0: /scenes/" + std::to_string(i) +
                         ": expected a scene whose file is beside the list, found no " +
                         list.scenes[i].file.filename().string());
    }
  }
  return problems;
}

// The JSON path of every node of a staged scene, as the file gives it ("/nodes/2/children/0").
void NotePlaces(const engine::Node& node, const std::string& place,
                std::unordered_map<const engine::Node*, std::string>& places) {
  places[&node] = place;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    NotePlaces(*node.Child(i), place + "/children/" + std::to_string(i), places);
  }
}

// The designer-data checks that need the scene in a world: the UI laid out at the reference resolution, as
// the scene is loaded (creation hooks run, no frame is played), held to the comfort rules.
std::vector<engine::SceneProblem> DesignProblems(engine::StagedScene staged, const std::string& text) {
  std::unordered_map<const engine::Node*, std::string> places;
  for (auto [holder, key] :
       {std::pair{staged.nodes.get(), "/nodes/"}, std::pair{staged.templates.get(), "/templates/"}}) {
    for (size_t i = 0; i < holder->ChildCount(); ++i)
      NotePlaces(*holder->Child(i), key + std::to_string(i), places);
  }
  engine::World world;
  world.SetScreenSize({1080, 1920});
  engine::Log::SetEcho(false);  // what the game says as it loads is not the checker's to print
  world.Adopt(std::move(staged), 0, "checked");
  engine::Log::SetEcho(true);
  engine::UiSystem::Layout(world);
  engine::JsonLines lines(text);
  std::vector<engine::SceneProblem> problems;
  for (const auto& problem : engine::CheckUiComfort(world).problems) {
    const engine::Node* node = problem.component->GetNode();
    while (node && !places.count(node)) node = node->Parent();  // made by a creation hook: its maker's place
    std::string place = node ? places[node] : "/";
    if (node == problem.component->GetNode()) {
      const auto& components = node->Components();
      for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == problem.component) place += "/components/" + std::to_string(i);
      }
    }
    problems.push_back({lines.LineOf(place), place, problem.expected});
  }
  std::stable_sort(
      problems.begin(), problems.end(),
      [](const engine::SceneProblem& a, const engine::SceneProblem& b) { return a.line < b.line; });
  return problems;
}

// The file's text, or nothing when it cannot be read as a scene file (LoadSceneFile says why).
std::string ReadWhole(const std::string& file) {
  return engine::ReadTextFile(file, "a scene file", engine::kMaxSceneFileBytes).text.value_or(std::string());
}

}  // namespace

int CheckSceneFiles(const std::vector<std::string>& files, std::ostream& out) {
  RegisterAllTypes();
  int status = 0;
  for (const std::string& file : files) {
    if (IsSceneList(file)) {
      for (const std::string& problem : SceneListProblems(file)) {
        out << problem << "\n";
        status = 2;
      }
      continue;
    }
    engine::SceneLoadResult result = engine::LoadSceneFile(file);
    std::vector<engine::SceneProblem> problems = result.problems;
    if (result.ok()) problems = DesignProblems(std::move(*result.scene), ReadWhole(file));
    // What the load checks only recommend is said, and is no failure.
    for (engine::SceneProblem warning : result.warnings) {
      warning.message = "warning: " + warning.message;
      out << warning.Text(file) << "\n";
    }
    if (problems.empty()) continue;
    status = 2;
    for (const engine::SceneProblem& problem : problems) out << problem.Text(file) << "\n";
  }
  return status;
}

}  // namespace app
