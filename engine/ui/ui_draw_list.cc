/*
 * Flattens the canvases' graphics into one list of screen quads. It takes its canvas order from
 * the function the hit test uses and walks it backwards, so what is painted last is also what is
 * hit first.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

std::vector<UiDrawItem> CollectUiDrawItems(const World& world) {
  std::vector<UiDrawItem> items;
  std::vector<Canvas*> canvases = UiSystem::CanvasesTopmostFirst(world);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    for (const UiGraphic* graphic : (*canvas)->GraphicsInTreeOrder()) {
      if (!graphic->Drawn()) continue;
      const UiRect* rect = graphic->Rect();
      std::optional<std::array<glm::vec2, 4>> corners = rect ? rect->ScreenCorners() : std::nullopt;
      // An element with no rectangle, or with even one corner that cannot be put on screen, is
      // dropped whole rather than drawn in part.
      if (!corners) continue;
      items.push_back({graphic, *corners, graphic->DrawColor(), ScrollView::ClipRectOf(*graphic->GetNode())});
    }
  }
  return items;
}

}  // namespace engine
