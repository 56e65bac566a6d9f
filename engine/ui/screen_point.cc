/*
 * Finds a node's screen point from its UI rectangle first, then by projecting its position through
 * the main camera.
 */
#include "engine/ui/screen_point.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"

namespace engine {

std::optional<glm::vec2> ScreenPointOf(const Node& node) {
  if (const UiRect* rect = node.GetComponent<UiRect>()) {
    if (std::optional<glm::vec2> centre = rect->ScreenCenter()) return centre;
  }
  const World* world = node.GetWorld();
  const Camera* camera = world ? Camera::Main(*world) : nullptr;
  if (!camera) return std::nullopt;
  glm::vec3 screen = camera->WorldToScreen(node.Position());
  // The negated test also refuses a NaN depth, which a plain z <= 0 would let through.
  if (!(screen.z > 0.0f)) return std::nullopt;
  return glm::vec2(screen);
}

}  // namespace engine
