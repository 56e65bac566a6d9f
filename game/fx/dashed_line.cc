#include "game/fx/dashed_line.h"

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace game {

void DashedLine::OnStart() {
  mat = GetNode()->GetComponent<engine::PolylineRenderer>();
}

void DashedLine::OnTick(float /*dt*/) {
  // The offset grows without bound: the dash texture repeats.
  if (mat) mat->OwnMaterial().mainTextureOffset += glm::vec2(1.0f, 0.0f) * speed * GetWorld().DeltaTime();
}

}  // namespace game
