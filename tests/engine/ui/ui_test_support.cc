/*
 * Builds UI nodes by layering: a rectangle node, then an image on it, then a button on that, each
 * helper calling the one below and returning a reference to what it added. Tests place rectangles
 * under a canvas, run a frame, then pass a node's screen centre to the tap helper and read what
 * the probe heard.
 */
#include "tests/engine/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/ui_types.h"

namespace engine::ui_test {

RectValues At(glm::vec2 lowerLeft, glm::vec2 size) {
  return {{0, 0}, {0, 0}, {0, 0}, lowerLeft, size};
}

UiRect& AddRect(Node& node, const RectValues& values) {
  UiRect& rect = *node.AddComponent<UiRect>();
  rect.anchorMin = values.anchorMin;
  rect.anchorMax = values.anchorMax;
  rect.pivot = values.pivot;
  rect.anchoredPosition = values.anchoredPosition;
  rect.sizeDelta = values.sizeDelta;
  return rect;
}

Node& AddRectNode(Node& parent, std::string name, const RectValues& values) {
  Node& node = *parent.CreateChild(std::move(name));
  AddRect(node, values);
  return node;
}

Node& AddImageNode(Node& parent, std::string name, const RectValues& values) {
  Node& node = AddRectNode(parent, std::move(name), values);
  node.AddComponent<Image>();
  return node;
}

Button& AddButtonNode(Node& parent, std::string name, const RectValues& values) {
  return *AddImageNode(parent, std::move(name), values).AddComponent<Button>();
}

Canvas& AddScreenCanvas(World& world, std::string name, int sortingOrder) {
  Node& node = *world.CreateNode(std::move(name));
  node.AddComponent<UiRect>();
  Canvas& canvas = *node.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

// A node without a rectangle or a screen centre fails the test but does not stop it: the caller
// goes on with (-1, -1).
glm::vec2 CentreOf(const Node& node) {
  const UiRect* rect = node.GetComponent<UiRect>();
  std::optional<glm::vec2> centre = rect ? rect->ScreenCenter() : std::nullopt;
  EXPECT_TRUE(centre.has_value()) << node.Name() << " is not on screen";
  return centre.value_or(glm::vec2(-1.0f));
}

// Press and release are both queued before the single frame runs.
void Tap(World& world, glm::vec2 at) {
  world.Input().QueuePointerDown(at);
  world.Input().QueuePointerUp();
  world.Frame(1.0f / 60.0f);
}

// Scene files name these operations by the strings given here, so renaming one means changing the
// scenes' "method" values too.
void RegisterTestTypes() {
  RegisterUiTypes();
  TypeRegistry::Global().AddComponent<ClickProbe>();
  UiActions::Register<ClickProbe>("Ring", &ClickProbe::Ring);
  UiActions::Register<ClickProbe>("Knock", &ClickProbe::Knock);
}

}  // namespace engine::ui_test
