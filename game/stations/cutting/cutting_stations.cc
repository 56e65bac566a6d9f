#include "game/stations/cutting/cutting_stations.h"

#include <vector>

#include "engine/core/type_registry.h"
#include "game/autoplay/autoplay_moves.h"
#include "game/flow/station.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/cutting_data.h"
#include "game/stations/cutting/peeling.h"

namespace game {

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
          [](const StepContext&) {
            if (Cutting::instance) Cutting::instance->PreviewCut(true);
          },
      // The dress choice closes and the cut begins.
      .nextStep =
          [](engine::Component&) {
            if (Cutting::instance) Cutting::instance->PreviewCut(false);
          },
      .choicesLocked = {},
      // The knife stays on the stand after the cut, until a step that needs the room puts it away.
      .toolsLeftOut = [] { return Cutting::instance ? Cutting::instance->cuttingTools : nullptr; },
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{{"hold to cut", HoldWhilePlaying(ThriftTypes::Cutting, [] {
                                             return Cutting::instance ? Cutting::instance->knife.Get()
                                                                      : nullptr;
                                           })}};
          },
  });

  Stations::Register({
      .name = "Peeling",
      .kinds = {ThriftTypes::Peeling},
      .component = Peeling::kTypeName,
      // Straight into the station: no choice, so the next-step button does nothing here.
      .entry =
          [](const StepContext& step) {
            if (Peeling::instance) step.Start(Peeling::instance->StartLevel());
          },
      .nextStep = {},
      .choicesLocked = {},
      .toolsLeftOut = {},
      .camera = {},
      .autoplayMoves =
          [](uint64_t /*seed*/) {
            return std::vector<NamedMove>{{"hold to peel", HoldWhilePlaying(ThriftTypes::Peeling, [] {
                                             return Peeling::instance ? Peeling::instance->knife.Get()
                                                                      : nullptr;
                                           })}};
          },
  });
}

}  // namespace game
