// Canvas: the root of a UI tree. A screen canvas covers the screen and scales its reference resolution to it;
// a world-space canvas stands in the scene, placed by its node's world transform (a coin marker over a shop
// item).
//
// Screen canvases scale by their screenMatchMode. matchWidthOrHeight: exp(mix(log(screenW / refW),
// log(screenH / refH), matchWidthOrHeight)), where 0 keeps the reference width across the screen and 1 the
// reference height; on a screen of another aspect part of the reference rectangle falls off it. expand: the
// smaller of screenW / refW and screenH / refH, so the whole reference rectangle is on screen at any size and
// aspect (a canvas on a wide screen matches the height, on a tall one the width), and elements anchored to
// the edges follow them. Their rectangle, in canvas units, is the
// screen size divided by that scale, with the origin at the lower-left corner of the screen; the canvas
// node's own transform plays no part. On a screen with safe-area insets (World::SafeInsets: a notch, the
// system's gesture bar) "the screen" is the part inside them: the scale matches it, and the rectangle is it,
// so every element anchored to an edge stays clear of what covers the screen there. A world-space canvas's rectangle is the size and pivot of the UiRect on
// its node (none: a point), in the node's local units, so one canvas unit is one world unit before the node's
// scale.
//
// A canvas inside another canvas's subtree adds nothing of its own: its elements belong to the outer canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_placement.h"

namespace engine {

class UiGraphic;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Canvas";

  ~Canvas() override;
  void Reflect(Visitor& v) override;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 = match the width, 1 = the height
  int32_t sortingOrder = 0;         // higher draws above and is hit first

  bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }
  // Screen pixels per canvas unit (1 for world-space canvases, whose units are projected instead).
  float ScaleFactor() const;
  // The same on a screen (its safe area) of `screen` pixels, whatever the world's: for checks that lay the
  // UI out on the screens it must fit.
  float ScaleFactorOn(glm::vec2 screen) const;
  // The canvas's rectangle in canvas units, as seen by its top-level rectangles.
  UiPlacement RootPlacement() const;
  // A screen canvas's rectangle on a screen (its safe area) of `screen` pixels.
  UiPlacement RootPlacementOn(glm::vec2 screen) const;
  // Whether no other canvas stands above this one; only such canvases order and hit their elements.
  bool IsRoot() const;

  // Canvas units to screen pixels; nullopt for a world-space canvas with no main camera, or a point behind
  // it.
  std::optional<glm::vec2> CanvasToScreen(glm::vec2 point) const;
  // Screen pixels to canvas units on the canvas's plane; nullopt when the pointer's ray misses the plane.
  std::optional<glm::vec2> ScreenToCanvas(glm::vec2 screen) const;

  // The hit-testable and drawable elements under this canvas, in tree order (later = on top); inactive
  // subtrees and disabled elements are left out.
  std::vector<UiGraphic*> GraphicsInTreeOrder() const;

  // The root canvas `node` belongs to (the topmost canvas on it or its ancestors), or null.
  static Canvas* Of(const Node& node);
  // Every created canvas, in creation order.
  static const std::vector<Canvas*>& All(const World& world);

 private:
  void OnCreate() override;
};

}  // namespace engine

SNIP_ENUM_NAMES(engine::CanvasRenderMode, {"screenSpace", 0}, {"worldSpace", 1});
SNIP_ENUM_NAMES(engine::ScreenMatchMode, {"matchWidthOrHeight", 0}, {"expand", 1});
