#include "app/scene_watch.h"

#include <utility>

#include "engine/core/scene_loader.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "game/flow/game_manager.h"

namespace app {
namespace {

std::vector<std::filesystem::path> FilesOf(const std::vector<engine::SceneEntry>& scenes,
                                           const std::filesystem::path& sceneList) {
  std::vector<std::filesystem::path> files;
  for (const engine::SceneEntry& scene : scenes) files.push_back(scene.file);
  if (!sceneList.empty()) files.push_back(sceneList);
  return files;
}

}  // namespace

SceneWatch::SceneWatch(engine::World& world, std::filesystem::path sceneList)
    : world_(world),
      sceneList_(std::move(sceneList)),
      watcher_(FilesOf(world.SceneList(), sceneList_)),
      problems_(world.SceneList().size() + 1) {}

void SceneWatch::AfterFrame() {
  // A scene load the game asked for that failed (the world logged it): shown too, until a load succeeds.
  if (world_.LoadError() != worldError_) {
    worldError_ = world_.LoadError();
    Compose();
  }
  for (size_t index : watcher_.Changed()) {
    if (index == world_.SceneList().size()) {
      CheckList();
    } else if (static_cast<int>(index) == world_.SceneIndex()) {
      Reload(static_cast<int>(index));
    } else {
      Check(static_cast<int>(index));
    }
  }
}

std::string SceneWatch::Toast() const {
  return world_.Time() < toastUntil_ ? toast_ : std::string();
}

void SceneWatch::Reload(int buildIndex) {
  const engine::SceneEntry& entry = world_.SceneList()[static_cast<size_t>(buildIndex)];
  engine::SceneLoadResult result = engine::LoadSceneFile(entry.file);
  if (!result.ok()) {
    std::vector<std::string> problems;
    for (const engine::SceneProblem& problem : result.problems) {
      problems.push_back(problem.Text(entry.file.filename().string()));
    }
    Show(buildIndex, problems);
    return;
  }
  std::string cameraPath;
  if (const engine::Camera* shown = engine::Camera::Main(world_))
    cameraPath = world_.PathOf(shown->GetNode());
  world_.Adopt(std::move(*result.scene), buildIndex, entry.name);
  KeepCamera(cameraPath);
  ++reloads_;
  toast_ = "reloaded " + entry.file.filename().string();
  toastUntil_ = world_.Time() + kToastSeconds;
  engine::Log::Info(toast_);
  Show(buildIndex, {});
}

void SceneWatch::Check(int buildIndex) {
  const engine::SceneEntry& entry = world_.SceneList()[static_cast<size_t>(buildIndex)];
  engine::SceneLoadResult result = engine::LoadSceneFile(entry.file);
  std::vector<std::string> problems;
  for (const engine::SceneProblem& problem : result.problems) {
    problems.push_back(problem.Text(entry.file.filename().string()));
  }
  Show(buildIndex, problems);
}

void SceneWatch::CheckList() {
  const engine::SceneListResult list = engine::LoadSceneList(sceneList_);
  std::vector<std::string> problems;
  if (!list.ok()) problems.push_back(list.error);
  for (size_t i = 0; i < list.scenes.size(); ++i) {
    if (!std::filesystem::is_regular_file(list.scenes[i].file)) {
      problems.push_back(sceneList_.string() + ": /scenes/" + std::to_string(i) +
                         ": expected a scene whose file is beside the list, found no " +
                         list.scenes[i].file.filename().string());
    }
  }
  Show(static_cast<int>(world_.SceneList().size()), problems);
}

void SceneWatch::Show(int buildIndex, const std::vector<std::string>& problems) {
  std::vector<std::string>& held = problems_[static_cast<size_t>(buildIndex)];
  // The same broken file saved again says nothing new: it is logged once.
  if (problems != held) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    if (!problems.empty()) engine::Log::Error("--watch: not reloaded, the running scene plays on:\n" + text);
  }
  held = problems;
  Compose();
}

void SceneWatch::Compose() {
  errors_ = worldError_;
  for (const std::vector<std::string>& file : problems_) {
    for (const std::string& problem : file) errors_ += (errors_.empty() ? "" : "\n") + problem;
  }
}

// The camera shown before the reload is shown after it, if the new scene has it at the same path: it
// takes the place of the camera the scene starts with, in the game's own record too, so the next camera
// switch of the game turns it off as it would have turned off the one it replaces.
void SceneWatch::KeepCamera(const std::string& cameraPath) {
  engine::Node* node = cameraPath.empty() ? nullptr : world_.Find(cameraPath);
  engine::Camera* kept = node ? node->GetComponent<engine::Camera>() : nullptr;
  engine::Camera* start = engine::Camera::Main(world_);
  if (!kept || !kept->isMain || kept->targetTexture || kept == start) return;
  const bool wasActive = node->ActiveSelf();
  node->SetActive(true);
  if (!node->ActiveInHierarchy()) {
    node->SetActive(wasActive);  // under an inactive parent: the scene's own camera stays
    return;
  }
  if (!start) return;
  start->GetNode()->SetActive(false);
  if (game::GameManager* game = game::GameManager::Of(world_))
    game->CameraShownInstead(*start->GetNode(), *node);
}

}  // namespace app
