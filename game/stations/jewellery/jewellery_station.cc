#include "game/stations/jewellery/jewellery_station.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/screen_point.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/station.h"
#include "game/flow/step_context.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/stations/jewellery/jewel_chain_layout.h"
#include "game/stations/jewellery/rope.h"

namespace game {
namespace {

// The hooks are in place: put the finger down (frames at 60 a second).
constexpr int kNoticeHook = 10;
// How far the finger travels in a frame at 60 a second (a longer frame, further): a calm drag of about 1000
// pixels a second.
constexpr float kDragPixelsPerFrame = 16.0f;

}  // namespace

AutoplayMove DragStudToHook() {
  return [](const engine::World& world) -> std::optional<BotAction> {
    const AccessoriesController* station = AccessoriesController::Of(world);
    if (!station || !StepContext::Of(world).PlayingAs(ThriftTypes::Accessories)) return std::nullopt;
    const engine::Node* hook = station->CurHook();
    if (!hook || !BotView::Shown(hook)) return std::nullopt;
    std::optional<glm::vec2> target = engine::ScreenPointOf(*hook);
    if (!target || !BotView::OnScreen(world, *target)) return std::nullopt;

    const engine::Pointer& pointer = world.Input().Pointer();
    glm::vec2 from = pointer.Position();
    if (!pointer.Held()) {
      // Down on the end that is to be hung, where the screen shows it.
      const RopePoint* stud = station->CurStud();
      std::optional<glm::vec2> studAt = stud ? engine::ScreenPointOf(*stud->GetNode()) : std::nullopt;
      if (studAt && BotView::OnScreen(world, *studAt)) from = *studAt;
      return BotAction{BotAction::Kind::Hold, from, kNoticeHook, {}};
    }
    glm::vec2 toGo = *target - from;
    float distance = glm::length(toGo);
    const float reach = kDragPixelsPerFrame * BotView::FramesAt60(world);
    glm::vec2 at = distance <= reach ? *target : from + toGo / distance * reach;
    return BotAction{BotAction::Kind::Hold, at, kNoticeHook, {}};
  };
}

void RegisterJewelleryStation() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddComponent<RopePoint>();
  types.AddComponent<Rope>();
  types.AddComponent<AccessoriesController>();
  types.AddRecord<JewelChainLayout>();

  Stations::Register({
      .name = "Jewellery",
      .kinds = {ThriftTypes::Accessories},
      .component = AccessoriesController::kTypeName,
      .entry =
          [](const StepContext& step) {
            AccessoriesController* station = AccessoriesController::Of(step.World());
            if (station) step.Start(station->StartLevel());
          },
      // No next-step button during the jewellery step: it ends with its last hook.
      .nextStep = {},
      .choicesLocked = {},
      .toolsLeftOut = {},
      .heldTool = {},
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{{"hang jewel", DragStudToHook()}};
          },
  });
}

}  // namespace game
