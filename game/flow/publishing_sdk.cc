#include "game/flow/publishing_sdk.h"

#include "engine/log/log.h"

namespace game {

namespace {
bool setUp = false;
}

void PublishingSdk::Initialize() {
  // A store build's SDK is set up once per process; the scene reloads after every level make the call again.
  if (setUp) return;
  setUp = true;
  engine::Log::Debug("publishing SDK: set up (no advertising, analytics or consent services in this build)");
}

bool PublishingSdk::IsSetUp() {
  return setUp;
}

}  // namespace game
