#include "game/register_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/flow/diy_data.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_diy_handler.h"
#include "game/flow/level_progress_bar.h"
#include "game/flow/posing_manager.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/cutting_data.h"
#include "game/stations/cutting/peeling.h"
#include "game/ui/ui_manager.h"

namespace game {

void RegisterGameTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();

  // Game flow.
  types.AddComponent<GameManager>();
  types.AddComponent<LevelDIYHandler>();
  types.AddComponent<LevelProgressBar>();
  types.AddComponent<PosingManager>();
  types.AddRecord<DIYData>();

  // Step UI; the scene binds the next-step and success buttons to these.
  types.AddComponent<UIManager>();
  engine::UiActions::Register<UIManager>("NextStep", &UIManager::NextStep);
  engine::UiActions::Register<UIManager>("Next", &UIManager::Next);

  // Stations.
  types.AddComponent<Cutting>();
  types.AddComponent<Peeling>();
  types.AddRecord<CuttingData>();
}

}  // namespace game
