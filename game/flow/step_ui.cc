#include "game/flow/step_ui.h"

#include "engine/core/world.h"

namespace game {
namespace {

// The world's step UI, held as the component it is (a checked handle).
struct StepUiSlot final : engine::WorldService {
  engine::Ref<engine::Component> ui;
};

}  // namespace

StepUi* StepUi::Of(const engine::World& world) {
  const StepUiSlot* slot = world.FindService<StepUiSlot>();
  return slot ? dynamic_cast<StepUi*>(slot->ui.Get()) : nullptr;
}

void StepUi::RegisterStepUi(engine::Component& self) {
  self.GetWorld().Service<StepUiSlot>().ui = &self;
}

}  // namespace game
