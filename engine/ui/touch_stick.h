// TouchStick: an on-screen stick that feeds two input axes from the finger, for phones.
//
// It is a UI element like the others: its node's UiRect is the area that takes the finger, and it takes part
// in the UI hit test, so a button above it in the UI still takes its own taps. A press whose topmost hit is
// the stick (or an element under it) starts it at the press point; while the finger is held, the axes are the
// finger's offset from that point divided by `radius` (canvas units), clamped to the unit circle, and 0 while
// the offset is within `deadZone` (a fraction of the radius); the release sets them back to 0. The axes go to
// the input's touch feed (input.h), so keys keep working and the larger of the two wins.
//
// While held it shows `ring` at the press point and `knob` at the finger (held to the ring's radius); both
// are optional UI rectangles on the stick's own children, hidden when the finger is up. Give them round
// images.
//
// UiSystem drives it in the UI-events phase, before the frame's ticks read the axes.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/ui_graphic.h"

namespace engine {

class UiRect;

class TouchStick final : public UiGraphic {
 public:
  static constexpr std::string_view kTypeName = "TouchStick";

  void Reflect(Visitor& v) override;
  // Its area is not drawn; its ring and knob are.
  bool Drawn() const override { return false; }

  float radius = 150.0f;
  float deadZone = 0.1f;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Ref<UiRect> ring;
  Ref<UiRect> knob;

  bool Held() const { return held_; }
  // The axes it gives now: x horizontal, y vertical.
  glm::vec2 Value() const { return value_; }

  // The finger went down on the stick at `screen`, moved to `screen`, or let go (UiSystem calls these).
  void Press(glm::vec2 screen);
  void Drag(glm::vec2 screen);
  void Release();
  // The nearest active, enabled stick on `node` or its ancestors, or null.
  static TouchStick* NearestTo(const Node& node);

 private:
  void OnCreate() override;
  void OnStart() override;
  void Feed(glm::vec2 value);
  void ShowHandles(bool shown);
  void Place(Ref<UiRect>& handle, glm::vec2 local);

  bool held_ = false;
  glm::vec2 origin_{0.0f};  // the press point, in the stick's local units
  glm::vec2 value_{0.0f};
};

}  // namespace engine
