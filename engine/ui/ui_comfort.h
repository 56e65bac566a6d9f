// The UI's comfort rules, for a phone held in one hand: every button at least 48 dp on its shorter side, and
// every label's text at a contrast of at least 4.5:1 (WCAG's level AA) against the panel behind it. The game
// scene's tests and `snipstitch --check` both hold the scenes to them.
//
// Sizes are in the canvas's reference units: a phone is about 360 dp across the canvas's reference width, so
// at the game's 1080 that makes 48 dp 144 units (a template, on no canvas yet, is measured at 1080). The
// panel behind a label is the nearest Image, on its node or above, that is nearly opaque (alpha 0.9 or more).
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Component;

struct UiComfortReport {
  struct Problem {
    const Component* component = nullptr;  // the Button or the Label
    std::string expected;                  // "expected ..., found ..."
  };
  std::vector<Problem> problems;
  int buttonsMeasured = 0;
  int labelsMeasured = 0;
};

inline constexpr float kMinTouchTargetDp = 48.0f;
inline constexpr float kPhoneWidthDp = 360.0f;
inline constexpr float kMinTextContrast = 4.5f;

// Every button and every label with text in the world's scene and templates, shown or hidden. Buttons on
// world-space canvases are left out (their size is in world units), and so are those in templates whose size
// depends on where they will be put (stretched anchors); a label in a template is judged against a panel in
// the template, if it has one.
UiComfortReport CheckUiComfort(World& world);

// WCAG's contrast ratio of two colours, from 1 to 21.
float ContrastRatio(Color a, Color b);

}  // namespace engine
