/*
 * Turns a held finger into two axis values and moves the stick's handles to match. Press fixes an
 * origin in the stick's local units, Drag measures from it, and Release clears the hold; Drag and
 * Release do nothing without a successful Press. Each of them passes its result through Feed,
 * which keeps the value for readers and writes both axes to the world's input.
 */
#include "engine/ui/touch_stick.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void TouchStick::Reflect(Visitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
  // Drag divides by the radius, so zero is refused here.
  CheckedField(
      v, "radius", radius, [](float r) { return std::isfinite(r) && r > 0.0f; }, "a finite radius above 0");
  CheckedField(
      v, "deadZone", deadZone, [](float d) { return std::isfinite(d) && d >= 0.0f && d < 1.0f; },
      "a dead zone from 0 to below 1 (a fraction of the radius)");
  v("horizontalAxis", horizontalAxis);
  v("verticalAxis", verticalAxis);
  v("ring", ring);
  v("knob", knob);
  if (v.Dumping()) {
    v("held", held_);
    v("value", value_);
  }
}

void TouchStick::OnCreate() {
  UiGraphic::OnCreate();
  ShowHandles(false);
}

void TouchStick::OnStart() {
  // Handles given after creation (by code) are hidden too until the finger comes.
  if (!held_) ShowHandles(false);
}

TouchStick* TouchStick::NearestTo(const Node& node) {
  for (const Node* at = &node; at; at = at->Parent()) {
    for (TouchStick* stick : at->GetComponents<TouchStick>()) {
      if (stick->IsActiveAndEnabled()) return stick;
    }
  }
  return nullptr;
}

void TouchStick::Press(glm::vec2 screen) {
  UiRect* rect = Rect();
  std::optional<glm::vec2> local = rect ? rect->ScreenToLocal(screen) : std::nullopt;
  // Leaves before any state changes, so a press that cannot be mapped to the rectangle does not
  // start a hold.
  if (!local) return;
  held_ = true;
  origin_ = *local;
  Place(ring, origin_);
  Place(knob, origin_);
  ShowHandles(true);
  Feed(glm::vec2(0.0f));
}

void TouchStick::Drag(glm::vec2 screen) {
  if (!held_) return;
  UiRect* rect = Rect();
  std::optional<glm::vec2> local = rect ? rect->ScreenToLocal(screen) : std::nullopt;
  if (!local) return;
  glm::vec2 offset = (*local - origin_) / radius;
  float length = glm::length(offset);
  // An unusable offset leaves the knob and the axes at their last values.
  if (!std::isfinite(length)) return;
  // With radius 150, a finger 75 to the right gives 0.5, and one 300 to the right is cut to 1 with
  // its direction kept.
  if (length > 1.0f) offset /= length;
  Place(knob, origin_ + offset * radius);
  // The knob has already followed the finger, even inside the dead zone. Values are not rescaled
  // beyond it: with 0.1, an offset of 0.09 feeds 0 and 0.1 feeds 0.1.
  Feed(length < deadZone ? glm::vec2(0.0f) : offset);
}

void TouchStick::Release() {
  // Without a hold, the axes are left untouched.
  if (!held_) return;
  held_ = false;
  ShowHandles(false);
  Feed(glm::vec2(0.0f));
}

void TouchStick::Feed(glm::vec2 value) {
  value_ = value;
  Input& input = GetWorld().Input();
  input.SetTouchAxis(horizontalAxis, value.x);
  input.SetTouchAxis(verticalAxis, value.y);
}

void TouchStick::ShowHandles(bool shown) {
  for (Ref<UiRect>* handle : {&ring, &knob}) {
    if (UiRect* rect = handle->Get()) rect->GetNode()->SetActive(shown);
  }
}

void TouchStick::Place(Ref<UiRect>& handle, glm::vec2 local) {
  UiRect* rect = handle.Get();
  UiRect* own = Rect();
  if (!rect || !own) return;
  // Anchored at the stick's pivot, a child's anchored position is a point in the stick's local units; the
  // handle is centred on it.
  rect->anchorMin = own->pivot;
  rect->anchorMax = own->pivot;
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = local;
}

}  // namespace engine
