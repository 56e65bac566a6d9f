// ScrollView: a horizontal strip that shows part of a wider content. The viewport is the scroll view's own
// rectangle; `content` (a node with a UiRect, usually laid out by a HorizontalLayout) slides inside it.
//
// horizontalNormalizedPosition 0 puts the content's left edge on the viewport's left edge, 1 its right edge
// on the viewport's right edge; between, it slides linearly. Content no wider than the viewport stays at the
// start, or sits in the middle of the viewport with centerContentThatFits. The position is applied at every
// UI layout (UiSystem), so it holds while the content grows or shrinks. With dragToScroll, a finger that goes
// down on the view and moves drags the content (UiSystem). Everything under the scroll view is drawn and hit
// only inside the viewport.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class UiRect;

class ScrollView final : public Component {
 public:
  static constexpr std::string_view kTypeName = "ScrollView";

  ~ScrollView() override;
  void Reflect(Visitor& v) override;

  Ref<Node> content;
  float horizontalNormalizedPosition = 0.0f;
  bool dragToScroll = true;
  bool centerContentThatFits = false;

  // Sets the position (clamped to [0, 1]) and moves the content at once.
  void SetHorizontalNormalizedPosition(float position);
  // Moves the content to the current position.
  void ApplyPosition();
  // How much wider the content is than the viewport, in the viewport's units (0 when it fits).
  float ScrollableWidth() const;
  // Whether there is content hidden past the viewport's left or right edge (more than half a unit of it).
  bool MoreToTheLeft() const;
  bool MoreToTheRight() const;
  // Scrolls by the pointer's move from one screen point to another (the content follows the finger).
  void DragBetween(glm::vec2 fromScreen, glm::vec2 toScreen);

  UiRect* Viewport() const;
  UiRect* ContentRect() const;

  // Whether some scroll view above `node` hides this screen point of it (the point is outside that viewport).
  static bool ClipsOut(const Node& node, glm::vec2 screen);
  // The screen rectangle (x, y, w, h) the scroll views above `node` leave visible; nullopt when none clips
  // it.
  static std::optional<glm::vec4> ClipRectOf(const Node& node);
  // The nearest active, enabled scroll view on `node` or its ancestors, or null.
  static ScrollView* NearestTo(const Node& node);

 private:
  void OnCreate() override;
  // The content's left and right edges in the viewport's local units.
  std::optional<glm::vec2> ContentSpan() const;
};

}  // namespace engine
