/*
 * Shows or hides two edge markers each frame according to what the scroll view still has beyond
 * either side, and pulls them outwards in a short periodic pulse. Positions are computed from the
 * rest positions saved in OnStart, so the pulses never add up to a drift.
 */
#include "game/ui/scroll_hint.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace game {
namespace {

glm::vec2 RestOf(const engine::Node* marker) {
  const engine::UiRect* rect = marker ? marker->GetComponent<engine::UiRect>() : nullptr;
  return rect ? rect->anchoredPosition : glm::vec2(0.0f);
}

}  // namespace

void ScrollHint::Reflect(engine::Visitor& v) {
  v("view", view);
  v("moreLeft", moreLeft);
  v("moreRight", moreRight);
  v("nudge", nudge);
  v("period", period);
  // OnTick divides by the period, so zero is refused on reading.
  if (v.Reading() && period <= 0.0f) v.Fail("a period above 0 seconds");
}

void ScrollHint::OnStart() {
  leftRest_ = RestOf(moreLeft.Get());
  rightRest_ = RestOf(moreRight.Get());
}

void ScrollHint::OnTick(float /*dt*/) {
  const engine::ScrollView* strip = view.Get();
  bool live = strip && strip->IsActiveAndEnabled();
  // A quick pull in the first fifth of each period, at rest for the rest of it.
  float phase = static_cast<float>(std::fmod(GetWorld().Time(), static_cast<double>(period))) / period;
  // With the defaults, the half sine peaks at 14 units after 0.16 s and is back to 0 at 0.32 s.
  float offset = phase < 0.2f ? nudge * std::sin(phase / 0.2f * 3.14159265f) : 0.0f;
  Place(moreLeft.Get(), leftRest_, live && strip->MoreToTheLeft(), -1.0f, offset);
  Place(moreRight.Get(), rightRest_, live && strip->MoreToTheRight(), 1.0f, offset);
}

void ScrollHint::Place(engine::Node* marker, glm::vec2 rest, bool shown, float outwards, float offset) {
  if (!marker) return;
  marker->SetActive(shown);
  if (engine::UiRect* rect = marker->GetComponent<engine::UiRect>()) {
    rect->anchoredPosition = rest + glm::vec2(outwards * offset, 0.0f);
  }
}

}  // namespace game
