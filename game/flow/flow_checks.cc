#include "game/flow/flow_checks.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_stage.h"
#include "game/flow/station.h"

namespace game {
namespace {

// Whether `node` is active while level `level` plays: the level stage shows that level's nodes and hides
// every other level's (a node two levels share is shown), the rest stands as the file leaves it.
bool ActiveWhilePlaying(const engine::Node& node, const LevelStage* stage, size_t level) {
  auto listed = [](const LevelStageNodes& nodes, const engine::Node* at) {
    for (const engine::Ref<engine::Node>& shown : nodes.nodes) {
      if (shown.Get() == at) return true;
    }
    return false;
  };
  for (const engine::Node* at = &node; at; at = at->Parent()) {
    bool active = at->ActiveSelf();
    if (stage) {
      bool own = level < stage->stages.size() && listed(stage->stages[level], at);
      bool other = false;
      for (size_t i = 0; i < stage->stages.size() && !own && !other; ++i) {
        other = i != level && listed(stage->stages[i], at);
      }
      if (own) active = true;
      if (other) active = false;
    }
    if (!active) return false;
  }
  return true;
}

// Each step of each level: exactly one enabled station component of its kind active while the level plays.
void CheckStepStations(const engine::SceneCheck& scene) {
  std::vector<const LevelStage*> stages = scene.All<LevelStage>();
  const LevelStage* stage = stages.empty() ? nullptr : stages.front();
  std::vector<const engine::Component*> components = scene.All<engine::Component>();
  for (const GameManager* game : scene.All<GameManager>()) {
    for (size_t level = 0; level < game->levels.size(); ++level) {
      const LevelDIYHandler* handler = game->levels[level].Get();
      if (!handler) continue;
      for (size_t step = 0; step < handler->dIYDatas.size(); ++step) {
        const ThriftTypes kind = handler->dIYDatas[step]->thriftTypes;
        const std::string field = "dIYDatas/" + std::to_string(step) + "/thriftTypes";
        const Station* station = Stations::Find(kind);
        scene.At(*handler).Require(station != nullptr, field, "a step kind a station of the game plays");
        if (station->component.empty()) continue;
        std::vector<std::string> found;
        for (const engine::Component* component : components) {
          if (component->TypeName() != station->component || !component->Enabled()) continue;
          if (ActiveWhilePlaying(*component->GetNode(), stage, level)) {
            found.push_back(scene.PathOf(*component->GetNode()));
          }
        }
        std::string what = "one active, enabled " + std::string(station->component) + " while level " +
                           std::to_string(level) + " plays its " + engine::EnumName(kind) + " step, found " +
                           std::to_string(found.size());
        for (size_t i = 0; i < found.size(); ++i)
          what.append(i == 0 ? ": \"" : ", \"").append(found[i]).append("\"");
        scene.At(*handler).Require(found.size() == 1, field, what);
      }
    }
  }
}

// The services the game reaches through their world (GameService::Of) from the first frame stand active. They
// are found by their type name, so the flow names the step UI's services (on the floor above it) without
// including them.
void CheckStandsActive(const engine::SceneCheck& scene, std::string_view type, std::string_view role) {
  for (const engine::Component* service : scene.All<engine::Component>()) {
    if (service->TypeName() != type) continue;
    const engine::Node* inactive = engine::SceneCheck::InactiveInFile(*service->GetNode());
    if (!inactive) continue;
    scene.AtNode(*inactive).Require(false, "active",
                                    "true: the " + std::string(type) + " on \"" +
                                        scene.PathOf(*service->GetNode()) + "\" " + std::string(role) +
                                        " from the first frame");
  }
}

// The pointer's rays go through the one main camera: the start camera is it, and every other main camera
// waits inactive until the flow switches to it.
void CheckCameras(const engine::SceneCheck& scene) {
  for (const GameManager* game : scene.All<GameManager>()) {
    const engine::Node* start = game->curCam.Get();
    scene.At(*game).Require(HoldsMainCamera(start) && engine::SceneCheck::ActiveInFile(*start), "curCam",
                            "the camera the game starts with: an active node with an enabled Camera marked "
                            "main (isMain) that draws to the screen");
    scene.At(*game).Require(HoldsMainCamera(game->finalCam.Get()), "finalCam",
                            "the final camera: a node with an enabled Camera marked main (isMain)");
    for (const engine::Camera* camera : scene.All<engine::Camera>()) {
      // The game switches cameras by turning their nodes on and off: only a main camera takes the screen.
      scene.At(*camera).Require(camera->targetTexture || (camera->isMain && camera->Enabled()), "isMain",
                                "true: the game shows a camera that draws to the screen by turning its node "
                                "on, and only an enabled main camera takes the screen");
      if (camera->GetNode() == start || !HoldsMainCamera(camera->GetNode())) continue;
      const engine::Node& node = *camera->GetNode();
      scene.AtNode(node).Require(!engine::SceneCheck::ActiveInFile(node), "active",
                                 "false: a main camera waits inactive until the game switches to it (\"" +
                                     scene.PathOf(*start) +
                                     "\" is the camera the game starts with, and "
                                     "two would share the pointer's rays)");
    }
  }
}

// The level stage shows a level's own scenery and hides every other level's: the screen's UI, which every
// level shares (the choice strip, NEXT, the success panel), is none of it.
void CheckStagesHoldNoUi(const engine::SceneCheck& scene) {
  for (const LevelStage* stage : scene.All<LevelStage>()) {
    for (size_t i = 0; i < stage->stages.size(); ++i) {
      for (size_t k = 0; k < stage->stages[i].nodes.size(); ++k) {
        const engine::Node* node = stage->stages[i].nodes[k].Get();
        if (!node) continue;
        const engine::Canvas* ui = engine::Canvas::Of(*node);
        if (!ui) ui = node->GetComponentInChildren<engine::Canvas>(true);
        if (!ui) continue;
        scene.At(*stage).Require(false, "stages/" + std::to_string(i) + "/nodes/" + std::to_string(k),
                                 "a node of the level's own scenery, but \"" + scene.PathOf(*node) +
                                     "\" holds the UI of \"" + scene.PathOf(*ui->GetNode()) +
                                     "\", which every level shows");
      }
    }
  }
}

}  // namespace

bool HoldsMainCamera(const engine::Node* node) {
  if (!node) return false;
  for (const engine::Camera* camera : node->GetComponents<engine::Camera>()) {
    if (camera->isMain && camera->Enabled() && !camera->targetTexture) return true;
  }
  return false;
}

std::string OutOfView(const engine::Node* camera, glm::vec3 point) {
  if (!camera) return "";
  const engine::Camera* view = nullptr;
  for (const engine::Camera* candidate : camera->GetComponents<engine::Camera>()) {
    if (candidate->isMain && !candidate->targetTexture) view = candidate;
  }
  if (!view) return "";
  for (const float aspect : {9.0f / 16.0f, 9.0f / 19.5f}) {
    if (view->Sees(point, aspect)) continue;
    const glm::vec3 at = view->WorldToView(point, aspect);
    return "lies outside the view of \"" + camera->Name() + "\" at a width to height of " +
           std::to_string(aspect) + " (at " + std::to_string(at.x) + ", " + std::to_string(at.y) +
           " across it and " + std::to_string(at.z) + " deep; the view is -1 to 1 across, " +
           std::to_string(view->nearClip) + " to " + std::to_string(view->farClip) + " deep)";
  }
  return "";
}

void RegisterFlowChecks() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddSceneCheck("flow: services stand active", [](const engine::SceneCheck& scene) {
    CheckStandsActive(scene, GameManager::kTypeName, "plays the levels");
    CheckStandsActive(scene, "UIManager", "runs the step UI");
    CheckStandsActive(scene, LevelStage::kTypeName, "shows the level's nodes");
    CheckStandsActive(scene, "HintLayer", "shows the hints");
  });
  types.AddSceneCheck("flow: one station per step", CheckStepStations);
  types.AddSceneCheck("flow: one main camera", CheckCameras);
  types.AddSceneCheck("flow: the level stage holds no UI", CheckStagesHoldNoUi);
}

}  // namespace game
