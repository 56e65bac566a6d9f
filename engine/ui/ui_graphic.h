// UiGraphic: what images and labels share. A graphic is drawn in its node's UiRect with its colour (times the
// panel groups' alpha), and takes part in the UI hit test when raycastTarget is set.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class UiRect;

class UiGraphic : public Component {
 public:
  static constexpr std::string_view kTypeName = "UiGraphic";

  ~UiGraphic() override;

  Color color = Color::White();
  bool raycastTarget = true;

  // The rectangle it is drawn in (the UiRect on its node), or null.
  UiRect* Rect() const;
  // The product of the panel groups' alphas above it (its own colour's alpha not included).
  float EffectiveAlpha() const;
  // Its colour with the panel groups' alpha multiplied in: what the renderer draws.
  Color DrawColor() const;
  // Whether the UI draws it (images and labels); a graphic that only takes the finger (a touch stick) is not.
  virtual bool Drawn() const { return true; }
  // Whether the hit test looks at it: raycastTarget, active in the hierarchy, enabled, with a rectangle.
  bool IsHitTestable() const;

 protected:
  void OnCreate() override;
};

}  // namespace engine
