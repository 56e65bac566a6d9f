// Where content sits inside a rectangle: a label's text, the children of a horizontal layout.
#pragma once

#include "engine/core/reflect.h"

namespace engine {

enum class UiAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(UiAlignment alignment) {
  return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (measured down from the top edge, as text and rows are laid out).
inline float VerticalFractionFromTop(UiAlignment alignment) {
  int row = static_cast<int>(alignment) / 3;
  return static_cast<float>(row) * 0.5f;
}

}  // namespace engine

SNIP_ENUM_NAMES(engine::UiAlignment, {"upperLeft", 0}, {"upperCenter", 1}, {"upperRight", 2},
                {"middleLeft", 3}, {"middleCenter", 4}, {"middleRight", 5}, {"lowerLeft", 6},
                {"lowerCenter", 7}, {"lowerRight", 8});
