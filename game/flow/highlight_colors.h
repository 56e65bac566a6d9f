// The two colours the step UI marks things with: the progress bar's current marker and the choice strip's
// selected button are yellow, everything else white.
#pragma once

#include "engine/core/color.h"

namespace game {

inline constexpr engine::Color kHighlightNormal{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kHighlightSelected{1.0f, 0.92156863f, 0.015686275f, 1.0f};

}  // namespace game
