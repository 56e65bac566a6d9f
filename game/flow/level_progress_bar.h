// The row of step markers at the top of the screen. It is built once, when the scene starts, with one marker
// per phase of the level (GameManager::GetLevelCount); each station moves it on by one when one of its phases
// begins. The marker of the phase in progress is yellow; every reached marker shows its inner mark.
//
// Its first-frame hook must run before the game manager's: the game manager's first step advances the bar at
// once, and the markers have to exist by then. kOrder makes it so.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace game {

class LevelProgressBar final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LevelProgressBar";
  static constexpr int kOrder = -10;

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // One marker: its root carries the image the bar colours, its first child is the inner mark.
  engine::Ref<engine::Node> levelProgPrefab;
  // The markers' parent; shown and hidden as the whole bar.
  engine::Ref<engine::Node> levelProgContent;

  void SpawnLevelProgressions();
  void UpdateProgress();
  void IndicateProgress();
  void DisplayProgress(bool showProgress);

  int ProgressInd() const { return progressInd; }
  const std::vector<engine::Ref<engine::Node>>& Markers() const { return levelProgress; }

 private:
  void OnStart() override;

  int32_t progressInd = -1;
  std::vector<engine::Ref<engine::Node>> levelProgress;
};

}  // namespace game
