#include "game/flow/publishing_sdk.h"

#include "engine/log/log.h"

namespace game {

void PublishingSdk::Initialize() {
  engine::Log::Info("publishing SDK: set up (no advertising, analytics or consent services in this build)");
}

}  // namespace game
