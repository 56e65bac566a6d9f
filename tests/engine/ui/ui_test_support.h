// Small UI worlds for the UI tests: a screen of a chosen size, a canvas, rectangles placed by hand, taps
// through the world's input, and a component whose operations buttons can be bound to.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui_test {

// Rectangle values, in the order UiRect declares them.
struct RectValues {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
};

// A rectangle at a fixed point of the parent: anchors and pivot at the lower-left corner, so anchoredPosition
// is the lower-left corner of the rectangle in the parent's units.
RectValues At(glm::vec2 lowerLeft, glm::vec2 size);

UiRect& AddRect(Node& node, const RectValues& values);
// A child node with a rectangle.
Node& AddRectNode(Node& parent, std::string name, const RectValues& values);
// A child node with a rectangle and an image (hit-testable).
Node& AddImageNode(Node& parent, std::string name, const RectValues& values);
// A child node with a rectangle, an image and a button.
Button& AddButtonNode(Node& parent, std::string name, const RectValues& values);

// A top-level node with a screen canvas.
Canvas& AddScreenCanvas(World& world, std::string name = "Canvas", int sortingOrder = 0);

// The centre of a node's rectangle on screen (fails the test when it is not on screen).
glm::vec2 CentreOf(const Node& node);

// Queues a press and a release at `at` and runs one frame.
void Tap(World& world, glm::vec2 at);

// A component for buttons to call: counts its actions and notes the phase each ran in.
class ClickProbe : public Component {
 public:
  static constexpr std::string_view kTypeName = "ClickProbe";

  void Reflect(Visitor& v) override { v("label", label); }
  void Ring() { Note("ring"); }
  void Knock() { Note("knock"); }

  std::string label;
  std::vector<std::string> heard;
  std::vector<FramePhase> phases;

 private:
  void Note(std::string what) {
    heard.push_back(std::move(what));
    phases.push_back(GetWorld().Phase());
  }
};

// Registers the UI's types, the probe and its actions (idempotent).
void RegisterTestTypes();

}  // namespace engine::ui_test
