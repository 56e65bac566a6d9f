/*
 * Finds where a finger could go on the screen as it stands at the moment of the call. Taps and
 * holds put opposite questions to the UI hit test: a tap point counts when the test finds the
 * wanted button there, a hold point when it finds no button at all. No state is kept between
 * calls.
 */
#include "game/autoplay/bot_view.h"

#include "engine/ui/button.h"
#include "engine/ui/screen_point.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace game {

bool BotView::Shown(const engine::Node* node) {
  return node && node->ActiveInHierarchy();
}

// The lower edges are inside and the upper ones outside: on a 1080 wide screen x = 0 counts and x
// = 1080 does not.
bool BotView::OnScreen(const engine::World& world, glm::vec2 point) {
  glm::vec2 size(world.ScreenSize());
  return point.x >= 0.0f && point.y >= 0.0f && point.x < size.x && point.y < size.y;
}

std::optional<glm::vec2> BotView::TapPointOf(const engine::World& world, const engine::Node& node,
                                             float minAlpha) {
  if (!Shown(&node)) return std::nullopt;
  engine::Button* wanted = engine::Button::NearestTo(node);
  if (!wanted || !wanted->IsInteractable()) return std::nullopt;
  // A node without a UiRect skips the opacity test and goes on to the hit test.
  if (const auto* rect = node.GetComponent<engine::UiRect>(); rect && rect->EffectiveAlpha() < minAlpha) {
    return std::nullopt;
  }
  std::optional<glm::vec2> point = engine::ScreenPointOf(node);
  if (!point || !OnScreen(world, *point)) return std::nullopt;
  if (engine::UiSystem::ButtonAt(world, *point) != wanted) return std::nullopt;
  return point;
}

engine::Node* BotView::FirstButtonUnder(engine::Node& node) {
  if (!node.ActiveInHierarchy()) return nullptr;
  // The node is tested before its children, so an outer button wins over one nested in it.
  if (auto* button = node.GetComponent<engine::Button>(); button && button->IsActiveAndEnabled())
    return &node;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (engine::Node* found = FirstButtonUnder(*node.Child(i))) return found;
  }
  return nullptr;
}

std::optional<glm::vec2> BotView::HoldPointOn(const engine::World& world, const engine::Node* node,
                                              glm::vec2 fallback) {
  auto free = [&](glm::vec2 point) {
    return OnScreen(world, point) && !engine::UiSystem::ButtonAt(world, point);
  };
  if (Shown(node)) {
    if (std::optional<glm::vec2> point = engine::ScreenPointOf(*node); point && free(*point)) return point;
  }
  if (free(fallback)) return fallback;
  return std::nullopt;
}

}  // namespace game
