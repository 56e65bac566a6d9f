/*
 * Switches the scene to one level's nodes when the component is created, taking the index from the
 * game manager, or 0 without one.
 */
#include "game/flow/level_stage.h"

#include "game/flow/game_manager.h"

namespace game {

void LevelStage::Reflect(engine::Visitor& v) {
  v("stages", stages);
  v("levelLabel", levelLabel);
  v("levelLabelPrefix", levelLabelPrefix);
}

void LevelStage::OnCreate() {
  ShowStage(GameManager::Of(GetWorld()) ? GameManager::Of(GetWorld())->CurLvlInd() : 0);
}

void LevelStage::ShowStage(int index) {
  // Hide first, so a node two stages share ends up shown.
  for (size_t i = 0; i < stages.size(); ++i) {
    if (static_cast<int>(i) == index) continue;
    for (const engine::Ref<engine::Node>& node : stages[i].nodes) {
      if (node) node->SetActive(false);
    }
  }
  // An index outside the list shows no stage, yet the label still gets its number: index 4 with
  // three stages writes 5.
  if (index >= 0 && static_cast<size_t>(index) < stages.size()) {
    for (const engine::Ref<engine::Node>& node : stages[static_cast<size_t>(index)].nodes) {
      if (node) node->SetActive(true);
    }
  }
  if (levelLabel) levelLabel->text = levelLabelPrefix + std::to_string(index + 1);
}

}  // namespace game
