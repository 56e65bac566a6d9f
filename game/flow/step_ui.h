// The step UI as the flow knows it: what puts a station's choice on the strip and opens the success panel.
// The UI manager (game/ui/ui_manager.h), a floor above the flow, registers itself as its world's step UI in
// its creation hook, so the flow and the stations ask for a choice (StepContext::AskChoice) and the game
// manager for the success panel without including the UI.
#pragma once

#include "engine/core/component.h"
#include "engine/tasks/task.h"
#include "game/flow/choice_offer.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class StepUi {
 public:
  // The step UI of `world`'s scene; null without one (or once a scene reload has taken it away).
  static StepUi* Of(const engine::World& world);

  // Fills the choice strip with `offer` (choice_offer.h), in place of what it showed.
  virtual void Offer(ChoiceOffer offer) = 0;
  // After `delay` seconds the success panel fades in.
  virtual engine::Task ShowCompleted(bool success, float delay) = 0;

 protected:
  StepUi() = default;
  ~StepUi() = default;
  StepUi(const StepUi&) = default;
  StepUi& operator=(const StepUi&) = default;
  // From its creation hook on, `self` is its world's step UI (a reloaded scene's takes its place).
  static void RegisterStepUi(engine::Component& self);
};

}  // namespace game
