/*
 * Slides a content rectangle sideways under a viewport and answers what that viewport hides.
 * Scrolling works from one measurement, the content's left and right edges in the viewport's local
 * units, taken afresh on each call from the current placements. Setting a position or dragging
 * ends in ApplyPosition, which moves the content by the difference between where it is and where
 * it belongs. The static functions instead walk up the parents of a node to find the scroll views
 * that affect it.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void ScrollView::Reflect(Visitor& v) {
  v("content", content);
  v("horizontalNormalizedPosition", horizontalNormalizedPosition);
  v("dragToScroll", dragToScroll);
  v("centerContentThatFits", centerContentThatFits);
}

void ScrollView::OnCreate() {
  ComponentList<ScrollView>::Join(*this);
}

ScrollView::~ScrollView() {
  ComponentList<ScrollView>::Leave(*this);
}

UiRect* ScrollView::Viewport() const {
  return GetNode()->GetComponent<UiRect>();
}

UiRect* ScrollView::ContentRect() const {
  Node* node = content.Get();
  return node ? node->GetComponent<UiRect>() : nullptr;
}

std::optional<glm::vec2> ScrollView::ContentSpan() const {
  const UiRect* view = Viewport();
  const UiRect* rect = ContentRect();
  if (!view || !rect) return std::nullopt;
  UiPlacement viewport = view->Placement();
  UiPlacement placement = rect->Placement();
  // Corners pass from one rectangle to the other through canvas units, so both must be on the same
  // canvas.
  if (!viewport.canvas || viewport.canvas != placement.canvas) return std::nullopt;
  // The span starts inside out so that the first corner sets both ends. Taking the extremes of the
  // corners also covers content that is turned relative to the viewport.
  glm::vec2 span{INFINITY, -INFINITY};
  for (glm::vec2 corner : placement.CanvasCorners()) {
    std::optional<glm::vec2> local = viewport.FromCanvas(corner);
    if (!local) return std::nullopt;
    span = {std::min(span.x, local->x), std::max(span.y, local->x)};
  }
  return span;
}

float ScrollView::ScrollableWidth() const {
  std::optional<glm::vec2> span = ContentSpan();
  if (!span) return 0.0f;
  // A span exists only when the viewport does, so the pointer needs no check of its own here.
  return std::max(0.0f, span->y - span->x - Viewport()->Placement().size.x);
}

bool ScrollView::MoreToTheLeft() const {
  std::optional<glm::vec2> span = ContentSpan();
  return span && span->x < Viewport()->Placement().min.x - 0.5f;
}

bool ScrollView::MoreToTheRight() const {
  std::optional<glm::vec2> span = ContentSpan();
  if (!span) return false;
  UiPlacement viewport = Viewport()->Placement();
  return span->y > viewport.min.x + viewport.size.x + 0.5f;
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
  horizontalNormalizedPosition = std::clamp(position, 0.0f, 1.0f);
  ApplyPosition();
}

void ScrollView::ApplyPosition() {
  std::optional<glm::vec2> span = ContentSpan();
  if (!span) return;
  UiRect* rect = ContentRect();
  UiPlacement viewport = Viewport()->Placement();
  float hidden = std::max(0.0f, span->y - span->x - viewport.size.x);
  float position = std::clamp(horizontalNormalizedPosition, 0.0f, 1.0f);
  float width = span->y - span->x;
  // With a viewport from -200 and 400 wide, content 1000 wide hides 600, so position 0.5 starts it
  // at -500. Content 300 wide hides nothing: it starts at -200, or at -150 when centred.
  float start = hidden > 0.0f || !centerContentThatFits ? viewport.min.x - position * hidden
                                                        : viewport.min.x + (viewport.size.x - width) * 0.5f;
  // Measured from the content's present place, so applying the same position again does not add
  // up.
  float shift = start - span->x;
  if (std::abs(shift) < 1e-6f) return;
  // The shift runs along the viewport's x; the content's anchored position is in its parent's units.
  std::optional<glm::vec2> inParent =
      rect->ParentPlacement().VectorFromCanvas(viewport.VectorToCanvas({shift, 0.0f}));
  if (inParent) rect->anchoredPosition += *inParent;
}

void ScrollView::DragBetween(glm::vec2 fromScreen, glm::vec2 toScreen) {
  const UiRect* view = Viewport();
  if (!view) return;
  std::optional<glm::vec2> from = view->ScreenToLocal(fromScreen);
  std::optional<glm::vec2> to = view->ScreenToLocal(toScreen);
  float hidden = ScrollableWidth();
  if (!from || !to || hidden <= 0.0f) return;
  // Moving the finger right lowers the position: 60 units over 600 hidden takes off 0.1. The
  // setter clamps the result, so a drag past either end stops there.
  SetHorizontalNormalizedPosition(horizontalNormalizedPosition - (to->x - from->x) / hidden);
}

bool ScrollView::ClipsOut(const Node& node, glm::vec2 screen) {
  // Starts at the parent, because a scroll view's own element is the viewport and is not clipped
  // by itself.
  for (const Node* at = node.Parent(); at; at = at->Parent()) {
    for (const ScrollView* view : at->GetComponents<ScrollView>()) {
      const UiRect* viewport = view->Viewport();
      if (view->IsActiveAndEnabled() && viewport && !viewport->ContainsScreenPoint(screen)) return true;
    }
  }
  return false;
}

std::optional<glm::vec4> ScrollView::ClipRectOf(const Node& node) {
  std::optional<glm::vec4> clip;
  for (const Node* at = node.Parent(); at; at = at->Parent()) {
    for (const ScrollView* view : at->GetComponents<ScrollView>()) {
      const UiRect* viewport = view->Viewport();
      if (!view->IsActiveAndEnabled() || !viewport) continue;
      glm::vec4 rect = viewport->ScreenRect();
      if (!clip) {
        clip = rect;
        continue;
      }
      glm::vec2 low = glm::max(glm::vec2(*clip), glm::vec2(rect));
      glm::vec2 high = glm::min(glm::vec2(*clip) + glm::vec2(clip->z, clip->w),
                                glm::vec2(rect) + glm::vec2(rect.z, rect.w));
      // Viewports that do not overlap give an empty rectangle, not a negative size: x from 0 to
      // 100 against 150 to 250 becomes 150 with width 0.
      high = glm::max(high, low);
      clip = glm::vec4(low, high - low);
    }
  }
  return clip;
}

ScrollView* ScrollView::NearestTo(const Node& node) {
  // Unlike the clipping walks, this one includes the node itself, so a scroll view's own rectangle
  // finds its view.
  for (const Node* at = &node; at; at = at->Parent()) {
    for (ScrollView* view : at->GetComponents<ScrollView>()) {
      if (view->IsActiveAndEnabled()) return view;
    }
  }
  return nullptr;
}

}  // namespace engine
