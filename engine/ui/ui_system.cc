/*
 * Runs layout and turns pointer state into clicks, scroll drags and stick movement. Within the
 * UI-events phase layout comes first, so the hit test sees current rectangles. A press fixes the
 * button, scroll view and stick concerned; later frames act on those remembered targets until the
 * release clears them. They are held as Ref, since any of them may be destroyed while the finger
 * is down.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

int Depth(const Node& node) {
  int depth = 0;
  for (const Node* at = node.Parent(); at; at = at->Parent()) ++depth;
  return depth;
}

// Returns a copy, so a change to the component list while the caller works through the members
// does not disturb its loop.
template <class T>
std::vector<T*> LiveMembers(const World& world) {
  std::vector<T*> live;
  for (T* member : ComponentList<T>::Of(world)) {
    if (member->IsActiveAndEnabled()) live.push_back(member);
  }
  return live;
}

// The topmost hit decides: its nearest button, when that one takes taps now.
Button* InteractableButtonOf(const std::vector<UiGraphic*>& hits) {
  if (hits.empty()) return nullptr;
  // Only the front hit is asked, so an element with no button above it in the tree blocks the
  // buttons it covers.
  Button* button = Button::NearestTo(*hits.front()->GetNode());
  return button && button->IsInteractable() ? button : nullptr;
}

}  // namespace

void UiSystem::RunPhase(World& world, FramePhase phase) {
  if (phase == FramePhase::UiEvents) {
    Layout(world);
    HandlePointer(world);
  } else if (phase == FramePhase::Render) {
    Layout(world);
  }
}

void UiSystem::Layout(World& world) {
  // Inner rows first: an outer row sizes itself from its children's final widths.
  std::vector<HorizontalLayout*> layouts = LiveMembers<HorizontalLayout>(world);
  std::vector<std::pair<int, HorizontalLayout*>> byDepth;
  // Depths are worked out once here, so the sort does not climb the tree at each comparison.
  for (HorizontalLayout* layout : layouts) byDepth.emplace_back(Depth(*layout->GetNode()), layout);
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, layout] : byDepth) layout->Layout();
  // Comes after the rows, so content is positioned once their sizes are settled.
  for (ScrollView* view : LiveMembers<ScrollView>(world)) view->ApplyPosition();
}

std::vector<Canvas*> UiSystem::CanvasesTopmostFirst(const World& world) {
  std::vector<Canvas*> canvases;
  const std::vector<Canvas*>& all = Canvas::All(world);
  // Later-created first, so that the stable sort keeps them above earlier ones of the same rank.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->IsActiveAndEnabled() && (*it)->IsRoot()) canvases.push_back(*it);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    // The kind of canvas outranks sortingOrder: a screen canvas at 0 is above a world-space one at
    // 5.
    if (a->IsScreenSpace() != b->IsScreenSpace()) return a->IsScreenSpace();
    return a->sortingOrder > b->sortingOrder;
  });
  return canvases;
}

std::vector<UiGraphic*> UiSystem::RaycastAll(const World& world, glm::vec2 screen) {
  std::vector<UiGraphic*> hits;
  for (const Canvas* canvas : CanvasesTopmostFirst(world)) {
    std::vector<UiGraphic*> graphics = canvas->GraphicsInTreeOrder();
    // Walked backwards because later elements in tree order are drawn over earlier ones.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      UiGraphic* graphic = *it;
      if (!graphic->IsHitTestable()) continue;
      if (!graphic->Rect()->ContainsScreenPoint(screen)) continue;
      if (ScrollView::ClipsOut(*graphic->GetNode(), screen)) continue;
      hits.push_back(graphic);
    }
  }
  return hits;
}

Button* UiSystem::ButtonAt(const World& world, glm::vec2 screen) {
  return InteractableButtonOf(RaycastAll(world, screen));
}

void UiSystem::HandlePointer(World& world) {
  const Pointer& pointer = world.Input().Pointer();
  glm::vec2 position = pointer.Position();

  std::vector<UiGraphic*> hits;
  // One hit test serves the stick, the button and the scroll view, so all three agree on what was
  // pressed.
  if (pointer.Pressed()) hits = RaycastAll(world, position);
  // Runs every frame, not just on a press, so a held stick keeps following the finger and one that
  // vanished is let go. Null means no press in this frame.
  HandleStick(world, pointer.Pressed() ? &hits : nullptr);

  if (pointer.Pressed()) {
    pressed_ = InteractableButtonOf(hits);
    ScrollView* view = hits.empty() ? nullptr : ScrollView::NearestTo(*hits.front()->GetNode());
    // Only the nearest scroll view counts: if it does not take drags, no outer one is tried.
    dragView_ = view && view->dragToScroll ? view : nullptr;
    dragging_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
  }

  if ((pointer.Held() || pointer.Released()) && dragView_) {
    // At the default threshold of 10, a finger that went down at x 100 is not dragging at 110. At
    // 112 it is, and the view is given the full 12 pixels.
    if (!dragging_ && glm::length(position - pressPosition_) > dragThreshold) {
      // From here on the finger scrolls: the press will not click.
      dragging_ = true;
      pressed_ = nullptr;
      lastPosition_ = pressPosition_;  // the content follows the finger from where it went down
    }
    if (dragging_ && position != lastPosition_) dragView_->DragBetween(lastPosition_, position);
    lastPosition_ = position;
  }

  if (pointer.Released()) {
    Button* pressed = pressed_.Get();
    // The press is cleared before the observer and the button's handlers run, so whatever they do,
    // they find it already finished.
    pressed_ = nullptr;
    dragView_ = nullptr;
    dragging_ = false;
    // Tests again at the release point, so sliding off the button, or something now covering it,
    // cancels the click.
    if (pressed && ButtonAt(world, position) == pressed && pressed->IsInteractable()) {
      // The observer is optional, and calling an empty std::function would throw.
      if (clickObserver) clickObserver(*pressed);
      pressed->Click();
    }
  }
}

// Drops a stick that can no longer be used, then takes up a new press, then moves or releases the
// current stick. A press and release in one frame therefore still run Press, Drag and Release in
// that order.
void UiSystem::HandleStick(World& world, const std::vector<UiGraphic*>* pressHits) {
  const Pointer& pointer = world.Input().Pointer();
  TouchStick* stick = stick_.Get();
  // A Ref that is set but yields null tells a destroyed stick from no stick at all.
  if (stick_.IsSet() && (!stick || !stick->IsActiveAndEnabled())) {
    // Hidden, disabled or destroyed while held: its axes must not stay pushed.
    if (stick) stick->Release();
    for (const std::string& axis : stickAxes_) world.Input().SetTouchAxis(axis, 0.0f);
    stick_ = nullptr;
    stick = nullptr;
  }
  if (pressHits && !pressHits->empty()) {
    // A new press on any element ends the stick already held, even when that element belongs to no
    // stick. A press that hits nothing leaves it alone.
    if (stick) stick->Release();
    stick = TouchStick::NearestTo(*pressHits->front()->GetNode());
    stick_ = stick;
    if (stick) {
      // The names are copied at the press, so the axes can be zeroed later without the stick.
      stickAxes_[0] = stick->horizontalAxis;
      stickAxes_[1] = stick->verticalAxis;
      stick->Press(pointer.Position());
    }
  }
  if (!stick) return;
  if (pointer.Held() || pointer.Released()) stick->Drag(pointer.Position());
  if (pointer.Released()) {
    stick->Release();
    stick_ = nullptr;
  }
}

}  // namespace engine
