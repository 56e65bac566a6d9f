// What the station tests share: the cutting fixture (tests/fixtures/game/cutting_scene.json) and its edits,
// the way a player gets a cutting step to where the knife cuts, and the cut line's points worked out from the
// anchor nodes with the Bézier formula written out here.
//
// The fixture: level 0 is [Cutting, Peeling], level 1 is [Cutting]. The cutting station has two lines on the
// garment Jean/Cloth: line 0 through five anchors filling the cloth's four blend shapes, line 1 through two
// anchors with no blend shapes. The peeling station has one line through three anchors that peels Jean/Patch
// (two blend shapes). Three dresses (ids 10, 20, 30 at 0, 120 and 240 degrees).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/flow/game_manager.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
#include "tests/game/game_test_world.h"

namespace game::testing {

inline constexpr const char* kCuttingFixture = "cutting_scene.json";
inline constexpr glm::vec3 kKnifeOffset{0.0f, -0.01f, 0.0f};

inline SceneJson& CuttingFields(SceneJson& scene) {
  return ComponentFields(scene, "Cutting", "Cutting");
}
inline SceneJson& PeelingFields(SceneJson& scene) {
  return ComponentFields(scene, "Peeling", "Peeling");
}
// Replaces level 0's steps with these kinds ("Cutting", "Peeling").
inline void SetLevelZero(SceneJson& scene, const std::vector<std::string>& kinds) {
  SceneJson& steps = ComponentFields(scene, "Level0", "LevelDIYHandler")["dIYDatas"];
  steps = SceneJson::array();
  for (const std::string& kind : kinds) steps.push_back({{"$type", "DIYData"}, {"thriftTypes", kind}});
}

inline GameManager& Game() {
  return *GameManager::Of(game::testing::CurrentWorld());
}

// Runs frames until `done` holds, at most `limit`; the number of frames run, or -1 when it never held.
inline int FramesUntil(GameWorld& game, const std::function<bool()>& done, int limit = 600) {
  for (int frames = 0; frames <= limit; ++frames) {
    if (done()) return frames;
    game.Frame();
  }
  ADD_FAILURE() << "the condition did not hold within " << limit << " frames";
  return -1;
}

// From the scene load to the first cut line in play: the dress choice opens, the next-step button is pressed,
// the knife comes to the first anchor.
inline void ReachCutting(GameWorld& game) {
  game.Frame();
  game.Tap("Canvas/NextButton");
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
}

// P0 = a, P1 = a's outgoing handle, P2 = b's incoming handle, P3 = b.
inline glm::vec3 BezierPoint(const engine::Node& a, const engine::Node& b, float t) {
  glm::vec3 p0 = a.Position(), p1 = a.Child(1)->Position(), p2 = b.Child(0)->Position(), p3 = b.Position();
  float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

inline std::vector<float> Weights(const engine::SkinnedMeshRenderer& mesh) {
  std::vector<float> weights;
  for (int i = 0; i < mesh.BlendShapeCount(); ++i) weights.push_back(mesh.GetBlendShapeWeight(i));
  return weights;
}

}  // namespace game::testing
