// Label: a line or block of text drawn in its rectangle. Labels let taps through by default (raycastTarget
// false), so a button's caption does not stand between the finger and the button's image.
#pragma once

#include <string>

#include "engine/ui/ui_alignment.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

class Label final : public UiGraphic {
 public:
  static constexpr std::string_view kTypeName = "Label";

  Label() { raycastTarget = false; }
  void Reflect(Visitor& v) override;

  std::string text;
  float fontSize = 36.0f;  // canvas units
  UiAlignment alignment = UiAlignment::MiddleCenter;
};

}  // namespace engine
