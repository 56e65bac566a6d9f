/*
 * Turns the active children of a node into one row, working only on their rectangles. A pass first
 * gives each child point anchors so that its sizeDelta is its size, then sums the widths, adjusts
 * the node's own width if asked, and last places the children by a running x. The order matters,
 * since alignment uses the final width.
 */
#include "engine/ui/horizontal_layout.h"

#include <vector>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

constexpr glm::vec2 kUpperLeft{0.0f, 1.0f};

// Moves the child's anchors to the content's upper-left corner, keeping its current size.
void TakeOver(UiRect& child) {
  if (child.anchorMin == kUpperLeft && child.anchorMax == kUpperLeft) return;
  // With split anchors sizeDelta is not the whole size, so the real size is read before the
  // anchors change.
  if (child.anchorMin != child.anchorMax) child.sizeDelta = child.Size();
  child.anchorMin = kUpperLeft;
  child.anchorMax = kUpperLeft;
}

}  // namespace

void HorizontalLayout::Reflect(Visitor& v) {
  v("padding", padding);
  v("spacing", spacing);
  v("childAlignment", childAlignment);
  v("fitContentWidth", fitContentWidth);
}

void HorizontalLayout::OnCreate() {
  ComponentList<HorizontalLayout>::Join(*this);
}

HorizontalLayout::~HorizontalLayout() {
  ComponentList<HorizontalLayout>::Leave(*this);
}

void HorizontalLayout::Layout() {
  UiRect* rect = GetComponent<UiRect>();
  if (!rect) return;

  std::vector<UiRect*> row;
  for (Node* child : GetNode()->Children()) {
    UiRect* childRect = child->ActiveSelf() ? child->GetComponent<UiRect>() : nullptr;
    if (!childRect || childRect->IsDestroyed()) continue;
    TakeOver(*childRect);
    row.push_back(childRect);
  }

  float rowWidth = 0.0f;
  for (const UiRect* child : row) rowWidth += child->sizeDelta.x;
  // Gaps lie only between children; the empty check keeps the unsigned size() - 1 from wrapping
  // round.
  if (!row.empty()) rowWidth += spacing * static_cast<float>(row.size() - 1);

  glm::vec2 size = rect->Size();
  float fitted = padding.left + rowWidth + padding.right;
  if (fitContentWidth && size.x != fitted) {
    rect->sizeDelta.x += fitted - size.x;
    size.x = fitted;
  }

  // With point anchors at the upper-left corner, positions are offsets from that corner.
  float slack = size.x - fitted;
  float x = padding.left + slack * HorizontalFraction(childAlignment);
  float innerHeight = size.y - padding.top - padding.bottom;
  for (UiRect* child : row) {
    glm::vec2 childSize = child->sizeDelta;
    float top = padding.top + (innerHeight - childSize.y) * VerticalFractionFromTop(childAlignment);
    // The pivot sits inside the child: at x 10, a child 100 wide with pivot 0.5 goes to 60. Y is
    // negated because it runs up from the top edge.
    child->anchoredPosition = {x + child->pivot.x * childSize.x,
                               -(top + (1.0f - child->pivot.y) * childSize.y)};
    x += childSize.x + spacing;
  }
}

}  // namespace engine
