#include "app/headless_run.h"

#include <ostream>

#include "app/game_session.h"
#include "engine/core/object.h"
#include "game/flow/game_manager.h"

namespace app {

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<GameSession> session = GameSession::Open(options, err);
  if (!session) return 2;
  if (options.frames >= 0) {
    for (int64_t frame = 0; frame < options.frames; ++frame) {
      if (!session->Step(options.dt, out, err)) return 2;
    }
    return 0;
  }
  const engine::Ref<game::GameManager> level = game::GameManager::Handle(session->World());
  if (!level) {
    err << "snipstitch: --autoplay without --frames plays one level of the game scene, and this scene has "
           "no game manager: give --frames N\n";
    return 2;
  }
  // The level ends when its scene would go: in the frame its success panel asks for the next one, which is
  // not built (the run ends there, and would only drop it).
  session->World().HoldSceneLoads(true);
  while (game::GameManager::Handle(session->World()) == level && !session->World().SceneLoadAsked()) {
    if (session->Frame() >= kLevelFrameLimit) {
      err << "snipstitch: the autoplay bot did not finish the level in " << kLevelFrameLimit << " frames\n";
      return 2;
    }
    if (!session->Step(options.dt, out, err)) return 2;
  }
  for (const DumpRequest& dump : options.dumps) {
    if (dump.frame >= session->Frame()) {
      err << "snipstitch: --dump " << dump.frame << ":" << dump.file << ": the level ended after "
          << session->Frame() << " frames (0 to " << session->Frame() - 1 << ")\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace app
