/*
 * Fits a UI tree to the screen or into the scene and converts points between canvas units and
 * screen pixels. For a screen canvas everything rests on ScaleFactor: RootPlacement divides the
 * safe area by it, CanvasToScreen multiplies by it and ScreenToCanvas divides by it, so the three
 * must keep using the same scale. A world-space canvas goes through its node's transform and the
 * main camera instead. OnCreate enters the canvas in its world's list and the destructor takes it
 * out.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Visits a node before its children, so a child lands later in the list and on top. An inactive
// node cuts off its whole subtree, while a disabled graphic drops only itself.
void CollectGraphics(const Node& node, std::vector<UiGraphic*>& out) {
  if (!node.ActiveInHierarchy()) return;
  for (UiGraphic* graphic : node.GetComponents<UiGraphic>()) {
    if (graphic->Enabled()) out.push_back(graphic);
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) CollectGraphics(*node.Child(i), out);
}

}  // namespace

void Canvas::Reflect(Visitor& v) {
  v("renderMode", renderMode);
  v("referenceResolution", referenceResolution);
  v("screenMatchMode", screenMatchMode);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("sortingOrder", sortingOrder);
  if (v.Dumping()) {
    float scale = ScaleFactor();
    v("scaleFactor", scale);
  }
}

void Canvas::OnCreate() {
  ComponentList<Canvas>::Join(*this);
  // The first canvas brings the UI into the frame.
  GetWorld().Service<UiSystem>();
}

Canvas::~Canvas() {
  // The list holds raw pointers, so the canvas has to leave before its memory goes.
  ComponentList<Canvas>::Leave(*this);
}

const std::vector<Canvas*>& Canvas::All(const World& world) {
  return ComponentList<Canvas>::Of(world);
}

float Canvas::ScaleFactor() const {
  if (!IsScreenSpace()) return 1.0f;
  const Node* node = GetNode();
  if (!node || !node->GetWorld()) return 1.0f;
  // The safe area is what the reference resolution is matched to (the screen itself without insets).
  const World& world = *node->GetWorld();
  glm::vec4 insets = world.SafeInsets();
  return ScaleFactorOn(glm::vec2(world.ScreenSize()) - glm::vec2(insets.x + insets.z, insets.y + insets.w));
}

float Canvas::ScaleFactorOn(glm::vec2 screen) const {
  if (!IsScreenSpace()) return 1.0f;
  // Keeps zero and negative sizes out of the logarithms below.
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  float byWidth = std::log(screen.x / referenceResolution.x);
  float byHeight = std::log(screen.y / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp(std::min(byWidth, byHeight));
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving alike. A 2160x1920 screen on a 1080x1920
  // reference gives ratios 2 and 1: match 0.5 yields about 1.41, while Expand yields 1.
  return std::exp(byWidth + (byHeight - byWidth) * match);
}

UiPlacement Canvas::RootPlacement() const {
  UiPlacement root;
  root.canvas = this;
  if (IsScreenSpace()) {
    const World* world = GetNode()->GetWorld();
    if (world) {
      // The safe area, in canvas units from the screen's lower-left corner.
      glm::vec4 insets = world->SafeInsets();
      float scale = ScaleFactor();
      root.min = glm::vec2(insets.x, insets.y) / scale;
      root.size =
          (glm::vec2(world->ScreenSize()) - glm::vec2(insets.x + insets.z, insets.y + insets.w)) / scale;
    } else {
      root.size = referenceResolution;
    }
  } else if (const UiRect* rect = GetNode()->GetComponent<UiRect>()) {
    root.size = rect->sizeDelta;
    // Puts the pivot on the node's origin: size 200x100 with pivot (0.5, 0.5) starts at (-100,
    // -50).
    root.min = -rect->pivot * rect->sizeDelta;
  }
  return root;
}

UiPlacement Canvas::RootPlacementOn(glm::vec2 screen) const {
  if (!IsScreenSpace()) return RootPlacement();
  UiPlacement root;
  root.canvas = this;
  root.size = screen / ScaleFactorOn(screen);
  return root;
}

bool Canvas::IsRoot() const {
  for (const Node* node = GetNode()->Parent(); node; node = node->Parent()) {
    if (node->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::Of(const Node& node) {
  Canvas* found = nullptr;
  for (const Node* at = &node; at; at = at->Parent()) {
    // Overwritten on the way up, so the topmost canvas wins.
    if (Canvas* canvas = at->GetComponent<Canvas>()) found = canvas;
  }
  return found;
}

std::optional<glm::vec2> Canvas::CanvasToScreen(glm::vec2 point) const {
  if (IsScreenSpace()) return point * ScaleFactor();
  const World* world = GetNode()->GetWorld();
  const Camera* camera = world ? Camera::Main(*world) : nullptr;
  if (!camera) return std::nullopt;
  glm::vec3 screen = camera->WorldToScreen(GetNode()->TransformPoint(glm::vec3(point, 0.0f)));
  // The negated test also turns away a NaN depth.
  if (!(screen.z > 0.0f)) return std::nullopt;
  return glm::vec2(screen);
}

std::optional<glm::vec2> Canvas::ScreenToCanvas(glm::vec2 screen) const {
  if (IsScreenSpace()) return screen / ScaleFactor();
  const World* world = GetNode()->GetWorld();
  const Camera* camera = world ? Camera::Main(*world) : nullptr;
  if (!camera) return std::nullopt;
  const Node& node = *GetNode();
  // The normal is not unit length; its length cancels out in the distance below.
  glm::vec3 normal =
      glm::cross(node.TransformVector({1.0f, 0.0f, 0.0f}), node.TransformVector({0.0f, 1.0f, 0.0f}));
  Ray ray = camera->ScreenPointToRay(screen);
  float facing = glm::dot(normal, ray.direction);
  // The ray runs along the plane, and the division would blow up.
  if (std::abs(facing) < 1e-9f) return std::nullopt;
  float distance = glm::dot(node.Position() - ray.origin, normal) / facing;
  // The plane lies behind the ray's origin.
  if (distance < 0.0f) return std::nullopt;
  return glm::vec2(node.InverseTransformPoint(ray.At(distance)));
}

std::vector<UiGraphic*> Canvas::GraphicsInTreeOrder() const {
  std::vector<UiGraphic*> graphics;
  // The walk does not stop at nested canvases, so their graphics are included.
  CollectGraphics(*GetNode(), graphics);
  return graphics;
}

}  // namespace engine
