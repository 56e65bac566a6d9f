/*
 * Each tick recomputes from current positions whether the marker should fade and writes the panel
 * group's alpha outright, so nothing carries over between frames. A depth comparison comes first,
 * and only a marker that passes it has its screen box projected and tested.
 */
#include "game/shop/marker_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/panel_group.h"

namespace game {

void MarkerFade::Reflect(engine::Visitor& v) {
  v("character", character);
  v("height", height);
  v("width", width);
  v("radius", radius);
  v("margin", margin);
  v("hiddenAlpha", hiddenAlpha);
}

bool MarkerFade::BehindCharacter() const {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!camera || !character) return false;
  glm::vec3 eye = camera->GetNode()->Position();
  glm::vec3 at = GetNode()->Position();
  glm::vec3 feet = character->Position();
  glm::vec3 forward = camera->GetNode()->Forward();
  // Depth runs along the camera's forward, not straight to each point. With margin 0.5 and her
  // feet at depth 8, a marker at 8.4 stays full, while one at 8.6 goes on to the overlap test.
  if (glm::dot(feet - eye, forward) + margin >= glm::dot(at - eye, forward)) return false;

  // Screen rectangles: hers from feet to head, the marker's about its centre.
  glm::vec3 side = camera->GetNode()->Right() * (width * 0.5f);
  glm::vec3 a = camera->WorldToScreen(feet - side);
  glm::vec3 b = camera->WorldToScreen(feet + side + glm::vec3(0.0f, height, 0.0f));
  glm::vec3 c = camera->WorldToScreen(at);
  glm::vec3 edge = camera->WorldToScreen(at + camera->GetNode()->Right() * radius);
  if (a.z <= 0.0f || b.z <= 0.0f || c.z <= 0.0f) return false;
  // The radius is projected sideways only and reused vertically, so the marker is tested as a
  // square.
  float r = std::fabs(edge.x - c.x);
  float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
  return c.x + r > left && c.x - r < right && c.y + r > bottom && c.y - r < top;
}

void MarkerFade::OnTick(float /*dt*/) {
  if (auto* group = GetComponent<engine::PanelGroup>()) group->alpha = BehindCharacter() ? hiddenAlpha : 1.0f;
}

}  // namespace game
