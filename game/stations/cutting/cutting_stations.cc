#include "game/stations/cutting/cutting_stations.h"

#include <vector>

#include "engine/core/type_registry.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/flow/station.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/cutting_data.h"
#include "game/stations/cutting/peeling.h"

namespace game {
namespace {

// The knife each station moves along its lines, which a finger holds on.
const engine::Node* CutKnife(const engine::World& world) {
  const Cutting* station = Cutting::Of(world);
  return station ? station->knife.Get() : nullptr;
}

const engine::Node* PeelKnife(const engine::World& world) {
  const Peeling* station = Peeling::Of(world);
  return station ? station->knife.Get() : nullptr;
}

}  // namespace

void RegisterCuttingStations() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  types.AddComponent<Cutting>();
  types.AddComponent<Peeling>();
  types.AddRecord<CuttingData>();

  Stations::Register({
      .name = "Cutting",
      .kinds = {ThriftTypes::Cutting},
      .component = Cutting::kTypeName,
      // The dress choice comes first, a plain call; the cut starts from the next-step button.
      .entry =
          [](const StepContext& step) {
            if (Cutting* station = Cutting::Of(step.World())) station->PreviewCut(true);
          },
      // The dress choice closes and the cut begins.
      .nextStep =
          [](engine::Component& ui) {
            if (Cutting* station = Cutting::Of(ui.GetWorld())) station->PreviewCut(false);
          },
      .choicesLocked = {},
      // The knife stays on the stand after the cut, until a step that needs the room puts it away.
      .toolsLeftOut =
          [](const engine::World& world) {
            const Cutting* station = Cutting::Of(world);
            return station ? station->cuttingTools : nullptr;
          },
      .heldTool = CutKnife,
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{{"hold to cut", HoldWhilePlaying(ThriftTypes::Cutting, CutKnife)}};
          },
  });

  Stations::Register({
      .name = "Peeling",
      .kinds = {ThriftTypes::Peeling},
      .component = Peeling::kTypeName,
      // Straight into the station: no choice, so the next-step button does nothing here.
      .entry =
          [](const StepContext& step) {
            if (Peeling* station = Peeling::Of(step.World())) step.Start(station->StartLevel());
          },
      .nextStep = {},
      .choicesLocked = {},
      .toolsLeftOut = {},
      .heldTool = PeelKnife,
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{
                {"hold to peel", HoldWhilePlaying(ThriftTypes::Peeling, PeelKnife)}};
          },
  });
}

}  // namespace game
