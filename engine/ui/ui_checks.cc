/*
 * Checks a scene's places to tap: nodes under a screen-space canvas whose own enabled components
 * include a button, scroll view or touch stick. CheckTapTargetsApart first gathers them, each with
 * the panel it belongs to, then works through that list twice. The first pass checks each
 * rectangle alone for a positive size and a middle on the screen; the second compares pairs within
 * one panel for overlap. Both repeat the placement for every size in kCheckedScreens, measure in
 * canvas units and report through the scene check.
 */
#include "engine/ui/ui_checks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// Both pointers are borrowed from the scene, so a target must not outlive it.
struct Target {
  const UiRect* rect;
  const Node* panel;  // the nearest PanelGroup's node above it, or its canvas's
};

// Strict: the walk starts at the parent, so a node is not inside itself.
bool Inside(const Node& node, const Node& ancestor) {
  for (const Node* at = node.Parent(); at; at = at->Parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

// The rectangle's box in canvas units: {min, max}.
std::pair<glm::vec2, glm::vec2> BoxOf(const UiPlacement& placement) {
  // The bounds start inside out, so the first corner replaces both. A turned rectangle yields its
  // upright bounding box, which is larger than the shape itself.
  glm::vec2 low(1e30f), high(-1e30f);
  for (glm::vec2 corner : placement.CanvasCorners()) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {low, high};
}

// For messages only: the casts drop fractions, so (12.7, 40.2) reads as (12, 40).
std::string Box(const std::pair<glm::vec2, glm::vec2>& box) {
  std::string text;
  for (glm::vec2 corner : {box.first, box.second}) {
    text.append(text.empty() ? "(" : " to (")
        .append(std::to_string(static_cast<int>(corner.x)))
        .append(", ")
        .append(std::to_string(static_cast<int>(corner.y)))
        .append(")");
  }
  return text;
}

}  // namespace

// Looks at this node alone, not its ancestors, and returns the first match in component order. A
// node whose only such component is disabled gives null.
const Component* TapPlaceOn(const Node& node) {
  for (const std::unique_ptr<Component>& owned : node.Components()) {
    const Component* component = owned.get();
    if (!component->Enabled()) continue;
    if (dynamic_cast<const Button*>(component) || dynamic_cast<const ScrollView*>(component) ||
        dynamic_cast<const TouchStick*>(component))
      return component;
  }
  return nullptr;
}

void CheckTapTargetsApart(const SceneCheck& scene) {
  std::vector<Target> targets;
  for (const UiRect* rect : scene.All<UiRect>()) {
    const Node& node = *rect->GetNode();
    const Canvas* canvas = Canvas::Of(node);
    if (!canvas || !canvas->IsScreenSpace() || canvas->GetNode() == &node || !TapPlaceOn(node)) continue;
    const Node* panel = canvas->GetNode();
    // Starts above the node, so a group on the node itself does not change its panel; with no
    // group below the canvas, the canvas's node stands in.
    for (const Node* at = node.Parent(); at && at != canvas->GetNode(); at = at->Parent()) {
      if (at->GetComponent<PanelGroup>()) {
        panel = at;
        break;
      }
    }
    targets.push_back({rect, panel});
  }
  // Each is a rectangle the right way round, and lies on the screen: at least its middle, where the finger
  // goes.
  for (const Target& target : targets) {
    for (glm::vec2 screen : kCheckedScreens) {
      const UiPlacement placement = target.rect->PlacementOn(screen);
      // Zero fails as well as a negative size.
      if (!(placement.size.x > 0.0f && placement.size.y > 0.0f)) {
        scene.At(*target.rect)
            .Require(false, "",
                     "a place to tap of a positive width and height, but on a " +
                         std::to_string(static_cast<int>(screen.x)) + " x " +
                         std::to_string(static_cast<int>(screen.y)) + " screen it is " +
                         std::to_string(static_cast<int>(placement.size.x)) + " x " +
                         std::to_string(static_cast<int>(placement.size.y)));
      }
      const auto box = BoxOf(placement);
      const glm::vec2 middle = (box.first + box.second) * 0.5f;
      const glm::vec2 size = placement.canvas->RootPlacementOn(screen).size;
      // The edges count as on screen, and a rectangle may hang partly outside: one from x = -40 to
      // 100 has its middle at 30 and passes.
      if (middle.x >= 0.0f && middle.y >= 0.0f && middle.x <= size.x && middle.y <= size.y) continue;
      scene.At(*target.rect)
          .Require(false, "",
                   "a place to tap with its middle on the screen, but on a " +
                       std::to_string(static_cast<int>(screen.x)) + " x " +
                       std::to_string(static_cast<int>(screen.y)) + " screen it covers " + Box(box) +
                       " in canvas units and the screen " + Box({glm::vec2(0.0f), size}));
    }
  }
  // A rectangle that shares only an edge with another does not overlap it.
  constexpr float kTouch = 0.5f;
  for (size_t i = 0; i < targets.size(); ++i) {
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const Node& a = *targets[i].rect->GetNode();
      const Node& b = *targets[j].rect->GetNode();
      // Nested places are allowed to overlap, such as a button within a scroll view.
      if (targets[i].panel != targets[j].panel || Inside(a, b) || Inside(b, a)) continue;
      for (glm::vec2 screen : kCheckedScreens) {
        const auto boxA = BoxOf(targets[i].rect->PlacementOn(screen));
        const auto boxB = BoxOf(targets[j].rect->PlacementOn(screen));
        // Spans of 0 to 100 and 90 to 200 overlap by 100 - 90 = 10; a gap comes out negative. Both
        // axes must exceed kTouch for the boxes to collide.
        const glm::vec2 overlap = glm::min(boxA.second, boxB.second) - glm::max(boxA.first, boxB.first);
        if (!(overlap.x > kTouch && overlap.y > kTouch)) continue;
        scene.At(*targets[j].rect)
            .Require(false, "",
                     "a place to tap that lies apart from the others, but on a " +
                         std::to_string(static_cast<int>(screen.x)) + " x " +
                         std::to_string(static_cast<int>(screen.y)) + " screen it covers " + Box(boxB) +
                         " in canvas units and \"" + scene.PathOf(a) + "\" covers " + Box(boxA));
      }
    }
  }
}

}  // namespace engine
