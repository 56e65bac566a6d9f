/*
 * Resolves a rectangle's place on its canvas by recursion up the tree, and answers the size and
 * screen queries from that result. PlacementFor asks ParentPlacementFor for the enclosing
 * rectangle, which calls PlacementFor on the nearest ancestor that has one, until a root canvas
 * ends the climb. No result is kept, so each query sees the current values and pays for the walk
 * again. Pointer queries run the chain backwards, from pixels to canvas units to local units.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_group.h"

namespace engine {
namespace {

// The root canvas on `node` itself, if it carries one.
const Canvas* RootCanvasOn(const Node& node) {
  const Canvas* canvas = node.GetComponent<Canvas>();
  return canvas && canvas->IsRoot() ? canvas : nullptr;
}

}  // namespace

void UiRect::Reflect(Visitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchoredPosition);
  v("sizeDelta", sizeDelta);
  // Derived from the layout, so it goes into dumps and is not a field to load.
  if (v.Dumping()) {
    glm::vec4 rect = ScreenRect();
    v("screenRect", rect);
  }
}

void UiRect::OnCreate() {
  ComponentList<UiRect>::Join(*this);
}

UiRect::~UiRect() {
  ComponentList<UiRect>::Leave(*this);
}

UiPlacement UiRect::ParentPlacement() const {
  return ParentPlacementFor(nullptr);
}

UiPlacement UiRect::Placement() const {
  return PlacementFor(nullptr);
}

namespace {

UiPlacement RootOf(const Canvas& canvas, const glm::vec2* screen) {
  return screen ? canvas.RootPlacementOn(*screen) : canvas.RootPlacement();
}

}  // namespace

// Nodes with neither a root canvas nor a rectangle are skipped, so their own rotation and scale
// don't reach the rectangles below. With nothing found, the parent has zero size and a child's
// size is just its sizeDelta.
UiPlacement UiRect::ParentPlacementFor(const glm::vec2* screen) const {
  for (const Node* node = GetNode()->Parent(); node; node = node->Parent()) {
    if (const Canvas* canvas = RootCanvasOn(*node)) return RootOf(*canvas, screen);
    if (const UiRect* rect = node->GetComponent<UiRect>()) return rect->PlacementFor(screen);
  }
  return {};  // under no canvas
}

UiPlacement UiRect::PlacementFor(const glm::vec2* screen) const {
  const Node& node = *GetNode();
  // A canvas's own rectangle is the canvas's: it is driven, not laid out.
  if (const Canvas* canvas = RootCanvasOn(node)) return RootOf(*canvas, screen);

  UiPlacement parent = ParentPlacementFor(screen);
  // In a parent 1080 wide with min.x 0, anchors 0 and 1, sizeDelta -40 and pivot 0.5 give a width
  // of 1040, a pivot at 540 and a min.x of -520.
  glm::vec2 anchorLow = parent.min + anchorMin * parent.size;
  glm::vec2 anchorHigh = parent.min + anchorMax * parent.size;
  glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
  glm::vec2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;

  // The node's rotation and scale about the pivot, seen in the parent's plane.
  glm::quat rotation = node.LocalRotation();
  glm::vec3 scale = node.LocalScale();
  // Dropping z flattens a tilt: 60 degrees about y halves localX.
  glm::vec2 localX = glm::vec2(rotation * glm::vec3(scale.x, 0.0f, 0.0f));
  glm::vec2 localY = glm::vec2(rotation * glm::vec3(0.0f, scale.y, 0.0f));

  UiPlacement placement;
  placement.canvas = parent.canvas;
  placement.origin = parent.ToCanvas(pivotInParent);
  placement.axisX = parent.VectorToCanvas(localX);
  placement.axisY = parent.VectorToCanvas(localY);
  placement.size = size;
  placement.min = -pivot * size;
  return placement;
}

// Inverts the size sum in PlacementFor, so set the anchors first: changing them, or the parent's
// size, afterwards changes the resulting size.
void UiRect::SetSize(glm::vec2 size) {
  UiPlacement parent = ParentPlacement();
  sizeDelta = size - (anchorMax - anchorMin) * parent.size;
}

Canvas* UiRect::GetCanvas() const {
  return Canvas::Of(*GetNode());
}

std::optional<std::array<glm::vec2, 4>> UiRect::ScreenCorners() const {
  UiPlacement placement = Placement();
  if (!placement.canvas) return std::nullopt;
  std::array<glm::vec2, 4> corners = placement.CanvasCorners();
  for (glm::vec2& corner : corners) {
    std::optional<glm::vec2> screen = placement.canvas->CanvasToScreen(corner);
    if (!screen) return std::nullopt;
    corner = *screen;
  }
  return corners;
}

glm::vec4 UiRect::ScreenRect() const {
  std::optional<std::array<glm::vec2, 4>> corners = ScreenCorners();
  if (!corners) return glm::vec4(0.0f);
  // In a turned rectangle any corner can be the lowest or leftmost, so all four are folded in.
  glm::vec2 low = (*corners)[0];
  glm::vec2 high = (*corners)[0];
  for (glm::vec2 corner : *corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

std::optional<glm::vec2> UiRect::ScreenCenter() const {
  UiPlacement placement = Placement();
  if (!placement.canvas) return std::nullopt;
  return placement.canvas->CanvasToScreen(placement.ToCanvas(placement.Center()));
}

std::optional<glm::vec2> UiRect::ScreenToLocal(glm::vec2 screen) const {
  UiPlacement placement = Placement();
  if (!placement.canvas) return std::nullopt;
  std::optional<glm::vec2> onCanvas = placement.canvas->ScreenToCanvas(screen);
  if (!onCanvas) return std::nullopt;
  return placement.FromCanvas(*onCanvas);
}

bool UiRect::ContainsScreenPoint(glm::vec2 screen) const {
  UiPlacement placement = Placement();
  if (!placement.canvas) return false;
  std::optional<glm::vec2> onCanvas = placement.canvas->ScreenToCanvas(screen);
  if (!onCanvas) return false;
  std::optional<glm::vec2> local = placement.FromCanvas(*onCanvas);
  // A rectangle squashed flat has no local point, so it contains nothing.
  return local && placement.Contains(*local);
}

float UiRect::EffectiveAlpha() const {
  return PanelGroup::AlphaAt(*GetNode());
}

}  // namespace engine
