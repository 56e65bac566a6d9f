/*
 * Keeps a row of markers in line with one counter, progressInd. The start hook spawns the markers
 * and resets the counter, and UpdateProgress raises it by one and repaints the row. A repaint
 * derives every marker from the counter alone, so repeating it changes nothing.
 */
#include "game/flow/level_progress_bar.h"

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "game/flow/highlight_colors.h"

namespace game {

void LevelProgressBar::Reflect(engine::Visitor& v) {
  v("levelProgPrefab", levelProgPrefab);
  v("levelProgContent", levelProgContent);
  if (v.Dumping()) {
    v("progressInd", progressInd);
    v("levelProgress", levelProgress);
  }
}

void LevelProgressBar::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(levelProgPrefab.Get() != nullptr, "levelProgPrefab", "the step marker's template");
  check.Require(levelProgContent.Get() != nullptr, "levelProgContent", "the node the markers go under");
}

void LevelProgressBar::OnStart() {
  SpawnLevelProgressions();
}

void LevelProgressBar::SpawnLevelProgressions() {
  // Without a game manager the count is 0 and the bar stays empty.
  int count = GameManager::Of(GetWorld()) ? GameManager::Of(GetWorld())->GetLevelCount() : 0;
  levelProgress.clear();
  for (int i = 0; i < count; ++i) {
    levelProgress.emplace_back(GetWorld().Instantiate(*levelProgPrefab, levelProgContent.Get()));
  }
  // At -1 no marker is selected, and the first UpdateProgress selects marker 0.
  progressInd = -1;
  IndicateProgress();
}

void LevelProgressBar::UpdateProgress() {
  ++progressInd;
  IndicateProgress();
}

void LevelProgressBar::IndicateProgress() {
  for (size_t i = 0; i < levelProgress.size(); ++i) {
    engine::Node* marker = levelProgress[i].Get();
    if (!marker) continue;
    int position = static_cast<int>(i);
    if (auto* image = marker->GetComponent<engine::Image>()) {
      image->color = position == progressInd ? kHighlightSelected : kHighlightNormal;
    }
    // With progressInd 1 and three markers, the inner marks of 0 and 1 show while only marker 1
    // has the selected colour.
    if (marker->ChildCount() > 0) marker->Child(0)->SetActive(position <= progressInd);
  }
}

void LevelProgressBar::DisplayProgress(bool showProgress) {
  levelProgContent->SetActive(showProgress);
}

}  // namespace game
