// The publishing SDK (advertising, analytics and consent services) of the store builds. This build ships none
// of those services: the layer keeps the game's one call into it, so the call site stays where the game makes
// it, and notes in the log that it ran.
#pragma once

namespace game {

class PublishingSdk {
 public:
  // The one set-up call, made by the game manager when the game scene loads.
  static void Initialize();
};

}  // namespace game
