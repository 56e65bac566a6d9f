/*
 * Steps one session at the fixed time step until the frames run out or a step fails.
 */
#include "app/headless_run.h"

#include "app/game_session.h"

namespace app {

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<GameSession> session = GameSession::Open(options, err);
  if (!session) return 2;
  for (int64_t frame = 0; frame < options.frames; ++frame) {
    if (!session->Step(options.dt, out, err)) return 2;
  }
  return 0;
}

}  // namespace app
