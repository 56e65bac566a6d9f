/*
 * Derives selection from the image's colour every frame, then switches the outline at once while
 * the scale eases towards its target.
 */
#include "game/ui/selection_lift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/flow/highlight_colors.h"

namespace game {

void SelectionLift::Reflect(engine::Visitor& v) {
  v("outline", outline);
  v("liftScale", liftScale);
  v("easeRate", easeRate);
}

bool SelectionLift::Selected() const {
  const engine::Image* image = GetNode()->GetComponent<engine::Image>();
  return image && image->color == kHighlightSelected;
}

void SelectionLift::OnTick(float /*dt*/) {
  bool selected = Selected();
  if (outline) outline->SetActive(selected);
  float target = selected ? liftScale : 1.0f;
  float current = GetNode()->LocalScale().x;
  // The clamp stops a long frame from overshooting. At 60 frames a second the step is about 0.23,
  // so 1.0 moves to about 1.023 on the way to 1.1.
  float step = std::clamp(easeRate * GetWorld().DeltaTime(), 0.0f, 1.0f);
  float next = current + (target - current) * step;
  if (std::abs(next - target) < 1e-3f) next = target;
  GetNode()->SetLocalScale(glm::vec3(next, next, 1.0f));
}

}  // namespace game
