// UiSystem: the UI's part in the frame, and the UI hit test.
//
// The world's one UiSystem is made with its first canvas. In the UI-events phase it lays the UI out, then
// turns the pointer into clicks: on a press it remembers the button under the pointer (the topmost hit
// element's nearest button; none when that button is not interactable); on the release, if the button under
// the pointer is the same one and still interactable, it is clicked there and then, in this phase. A press
// and a release in one frame click too. The UI never swallows the pointer: game code reads it as if there
// were no UI. A press that starts on a scroll view and moves further than dragThreshold pixels drags the view
// instead, and that press no longer clicks. In the render phase it lays the UI out again, so what a frame's
// ticks and tasks changed is in place when the frame is drawn and when its end-of-frame waits resume.
//
// A press whose topmost hit belongs to a TouchStick starts that stick; the stick follows the finger until the
// release (or until it is hidden, disabled or destroyed, which lets its axes go).
//
// The hit test, RaycastAll, lists every hit-testable element under a screen point, topmost first: screen
// canvases above world-space ones, higher sortingOrder first (a later-created canvas first among equals), and
// within a canvas the later element in tree order first. Elements under a scroll view are hit only inside its
// viewport.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Button;
class Canvas;
class ScrollView;
class TouchStick;
class UiGraphic;

class UiSystem final : public WorldService, public FrameSystem {
 public:
  void RunPhase(World& world, FramePhase phase) override;

  // Runs every horizontal layout (deepest first), then puts every scroll view's content at its position.
  static void Layout(World& world);
  static std::vector<UiGraphic*> RaycastAll(const World& world, glm::vec2 screen);
  // The button a tap at `screen` would click: the topmost hit's nearest button, if interactable; else null.
  static Button* ButtonAt(const World& world, glm::vec2 screen);
  // Root canvases that are active and enabled, topmost first.
  static std::vector<Canvas*> CanvasesTopmostFirst(const World& world);

  // How far (pixels) a press on a scroll view must move before it becomes a drag.
  float dragThreshold = 10.0f;
  // Told of every click the pointer makes, just before the button's handlers run (the game's tap sound).
  std::function<void(Button&)> clickObserver;

 private:
  void HandlePointer(World& world);
  void HandleStick(World& world, const std::vector<UiGraphic*>* pressHits);

  Ref<Button> pressed_;
  Ref<ScrollView> dragView_;
  Ref<TouchStick> stick_;
  // The axes the held stick feeds, to let go of them even if the stick itself is gone.
  std::string stickAxes_[2];
  bool dragging_ = false;
  glm::vec2 pressPosition_{0.0f};
  glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine
