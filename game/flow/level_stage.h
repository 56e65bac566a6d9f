// LevelStage: shows the scene content of the level being played. Each level of the game scene brings its own
// stations, cut and peel lines, dress selector and stickers; they all wait inactive in the scene, and when
// the scene loads this shows the nodes of the level the game manager has picked (its stored "LevelNum") and
// keeps the other levels' hidden. Showing them is what runs their stations' creation hooks, so the level's
// own cutting and peeling stations become the world's Cutting and Peeling (Cutting::Of, Peeling::Of) before
// the first step starts.
//
// Its creation hook runs after the game manager's (kOrder), which has read the stored level by then. It also
// writes the level's number (from 1) into `levelLabel`, after `levelLabelPrefix`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"

namespace game {

// The nodes one level shows.
struct LevelStageNodes {
  std::vector<engine::Ref<engine::Node>> nodes;
  void Reflect(engine::Visitor& v) { v("nodes", nodes); }
};

class LevelStage final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelStage";
  static constexpr int kOrder = 10;

  void Reflect(engine::Visitor& v) override;

  // One entry per level, in the order of GameManager.levels.
  std::vector<LevelStageNodes> stages;
  engine::Ref<engine::Label> levelLabel;
  std::string levelLabelPrefix = "LEVEL ";

  // Shows stage `index`'s nodes and hides every other stage's.
  void ShowStage(int index);

 private:
  void OnCreate() override;
};

}  // namespace game
