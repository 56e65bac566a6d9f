// What the UI renderer draws, resolved from the UI components: every visible image and label, back to front,
// as a quad on screen with its final colour and the scroll-view clip it is drawn inside.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace engine {

class UiGraphic;
class World;

struct UiDrawItem {
  const UiGraphic* graphic = nullptr;  // an Image or a Label
  // Lower-left, upper-left, upper-right, lower-right, in screen pixels from the lower-left corner.
  std::array<glm::vec2, 4> corners{};
  Color color;                    // the element's colour with the panel groups' alpha multiplied in
  std::optional<glm::vec4> clip;  // (x, y, w, h) on screen, when scroll views clip it
};

// Back to front: world-space canvases, then screen canvases by sortingOrder, each canvas in tree order.
// Elements off screen (no main camera for a world-space canvas, a corner behind the camera) are left out.
std::vector<UiDrawItem> CollectUiDrawItems(const World& world);

}  // namespace engine
