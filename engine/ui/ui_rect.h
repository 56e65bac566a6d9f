// UiRect: the rectangle of a UI element, laid out inside its parent's rectangle (the canvas's for the top
// level).
//
// The anchors are fractions of the parent's rectangle: anchorMin and anchorMax mark a box in it (equal
// anchors make a point). The element's size is the anchor box's size plus sizeDelta; its pivot (fractions of
// its own size) sits at the point the pivot marks in the anchor box, moved by anchoredPosition. The node's
// local rotation and scale turn and scale the rectangle about the pivot; its local position plays no part
// (the rectangle places the node). Plain nodes between two UI rectangles are passed through.
//
// Screen queries work on every canvas: a screen canvas scales canvas units to pixels, a world-space canvas
// projects its corners through the main camera.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_placement.h"

namespace engine {

class Canvas;

class UiRect final : public Component {
 public:
  static constexpr std::string_view kTypeName = "UiRect";

  ~UiRect() override;
  void Reflect(Visitor& v) override;

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Where the rectangle lies on its canvas (recomputed on each call from the current values up the tree).
  UiPlacement Placement() const;
  // The rectangle its anchors refer to: its parent's, the canvas's, or an empty one outside any canvas.
  UiPlacement ParentPlacement() const;
  // Where it would lie with its screen canvas on a screen (its safe area) of `screen` pixels.
  UiPlacement PlacementOn(glm::vec2 screen) const { return PlacementFor(&screen); }
  // Width and height in its own units.
  glm::vec2 Size() const { return Placement().size; }
  // Sets sizeDelta so that the rectangle has this size under its current anchors.
  void SetSize(glm::vec2 size);
  Canvas* GetCanvas() const;

  // Lower-left, upper-left, upper-right, lower-right corners in screen pixels; nullopt outside any canvas, or
  // on a world-space canvas with no main camera or with a corner behind it.
  std::optional<std::array<glm::vec2, 4>> ScreenCorners() const;
  // The bounding box of the corners on screen: (x, y, width, height) in pixels from the lower-left corner;
  // all zero when the corners are not on screen.
  glm::vec4 ScreenRect() const;
  // The rectangle's centre on screen.
  std::optional<glm::vec2> ScreenCenter() const;
  // A screen point in the rectangle's local units (pivot at the origin), on its plane.
  std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;

  // The product of the alphas of the panel groups on this node and its ancestors.
  float EffectiveAlpha() const;

 private:
  // On the world's screen (null), or on one of that many pixels.
  UiPlacement PlacementFor(const glm::vec2* screen) const;
  UiPlacement ParentPlacementFor(const glm::vec2* screen) const;
  void OnCreate() override;
};

}  // namespace engine
