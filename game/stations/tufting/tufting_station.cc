/*
 * Plugs the tufting step into the shared flow: it makes the step's types known to the type
 * registry and hands over one record of callbacks. Through these the flow opens the design choice,
 * goes on to the colours, asks whether the strip is locked and gets the bot's moves. No callback
 * keeps a station: it is looked up in the world at the time of the call, and a null result is
 * handled.
 */
#include "game/stations/tufting/tufting_station.h"

#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/station.h"
#include "game/flow/step_context.h"
#include "game/stations/tufting/tuft_color.h"
#include "game/stations/tufting/tuft_design_layout.h"
#include "game/stations/tufting/tuft_region.h"
#include "game/stations/tufting/tuft_shape.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// A region is done and the colours are back: see them, then tap (frames at 60 a second).
constexpr int kNoticeColors = 24;

}  // namespace

// Yields nothing unless the station awaits a region colour and the strip is showing, so the first
// colour choice, made before that flag is set, is left to other moves.
AutoplayMove PickRegionColor() {
  return [](const engine::World& world) -> std::optional<BotAction> {
    const Tufting* station = Tufting::Of(world);
    UIManager* ui = UIManager::Of(world);
    if (!station || !ui || !StepContext::Of(world).Is(ThriftTypes::Tufting) ||
        !station->AwaitingRegionColor())
      return std::nullopt;
    engine::Node* content = ui->buttonContainerContent.Get();
    if (!content || !ui->buttonContainer || !BotView::Shown(ui->buttonContainer->GetNode()))
      return std::nullopt;
    // The next colour along from the one just used, so that every region looks its own.
    const size_t count = content->ChildCount();
    // Goes round from the highlighted button and takes the first with a tap point. With 4 buttons
    // and number 2 highlighted the order is 3, 0, 1, 2, so the colour just used is tapped only
    // when no other can be. An empty strip skips the loop, and with it a remainder by zero.
    for (size_t step = 1; step <= count; ++step) {
      size_t at = (static_cast<size_t>(ui->SelButtonInd()) + step) % count;
      if (std::optional<glm::vec2> tap = BotView::TapPointOf(world, *content->Child(at))) {
        return BotAction{BotAction::Kind::Tap, *tap, kNoticeColors, {}};
      }
    }
    return std::nullopt;
  };
}

void RegisterTuftingStation() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddComponent<Tufting>();
  types.AddComponent<TuftShape>();
  types.AddRecord<TuftDesignLayout>();

  Stations::Register({
      .name = "Tufting",
      .kinds = {ThriftTypes::Tufting},
      .component = Tufting::kTypeName,
      .entry =
          [](const StepContext& step) {
            if (Tufting* station = Tufting::Of(step.World())) step.Start(station->PreviewTufts());
          },
      // The design is fixed and the colour choice opens.
      .nextStep =
          [](engine::Component& ui) {
            if (Tufting* station = Tufting::Of(ui.GetWorld())) ui.StartTask(station->StepCompleted());
          },
      .choicesLocked =
          [](const engine::World& world) {
            // With no station in the world nothing is locked.
            const Tufting* station = Tufting::Of(world);
            return station && station->touchDisabled;
          },
      .toolsLeftOut = {},
      .heldTool = {},
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{
                {"pick region colour", PickRegionColor()},
                {"hold to tuft", HoldWhilePlaying(ThriftTypes::Tufting, [](const engine::World& world) {
                   const Tufting* station = Tufting::Of(world);
                   return station ? station->thriftGun.Get() : nullptr;
                 })}};
          },
  });
}

}  // namespace game
