// The publishing SDK (advertising, analytics and consent services) of the store builds. This build ships none
// of those services: the layer keeps the game's one call into it, so the call site stays where the game makes
// it. The first call of a run sets it up and says so in the log at the debug level (`--verbose` prints it);
// later calls, at each reload of the game scene, find it set up already.
#pragma once

namespace game {

class PublishingSdk {
 public:
  // The one set-up call, made by the game manager when the game scene loads; it sets up once per run.
  static void Initialize();
  // Whether a set-up call has been made in this run.
  static bool IsSetUp();
};

}  // namespace game
