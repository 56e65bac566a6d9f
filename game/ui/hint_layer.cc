#include "game/ui/hint_layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/screen_point.h"
#include "engine/ui/ui_checks.h"
#include "engine/ui/ui_rect.h"

namespace game {
namespace {

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// 0 at rest, 1 fully pressed, through one round of the gesture.
float PressAt(HintGesture gesture, float phase) {
  switch (gesture) {
    case HintGesture::Press:  // a tap: down and up again, then a pause
      return std::sin(3.14159265f * std::clamp((phase - 0.2f) / 0.35f, 0.0f, 1.0f));
    case HintGesture::Hold:  // down, held a long moment, up
      return Smooth(phase / 0.25f) * (1.0f - Smooth((phase - 0.85f) / 0.15f));
    case HintGesture::Drag:  // down, along, up
      return Smooth(phase / 0.15f) * (1.0f - Smooth((phase - 0.85f) / 0.15f));
  }
  return 0.0f;
}

std::string SeenKey(std::string_view key) {
  return std::string(HintLayer::kSeenPrefix) + std::string(key);
}

}  // namespace

namespace {

// A place to tap on `node` or under it, or null.
const engine::Component* TapPlaceIn(const engine::Node& node) {
  if (const engine::Component* tap = engine::TapPlaceOn(node)) return tap;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (const engine::Component* found = TapPlaceIn(*node.Child(i))) return found;
  }
  return nullptr;
}

}  // namespace

void HintLayer::CheckLoaded(engine::LoadCheck& check) const {
  for (const auto& [field, node] : {std::pair{"bubble", bubble.Get()}, std::pair{"hand", hand.Get()}}) {
    bool own = false;
    for (const engine::Node* at = node ? node->Parent() : nullptr; at && !own; at = at->Parent()) {
      own = at == GetNode();
    }
    check.Require(!node || own, field,
                  "a node under the hint layer's own (\"" + GetNode()->Name() +
                      "\"): it shows, hides and moves it with each hint");
    const engine::Component* tap = node ? TapPlaceIn(*node) : nullptr;
    check.Require(tap == nullptr, field,
                  "a node of the hint's own, but it holds a " + std::string(tap ? tap->TypeName() : "") +
                      " (the hint layer shows, hides and moves it with each hint)");
  }
}

void HintLayer::Reflect(engine::Visitor& v) {
  v("bubble", bubble);
  v("bubbleText", bubbleText);
  v("hand", hand);
  v("handOffset", handOffset);
  v("handOffsetOnUi", handOffsetOnUi);
  v("delay", delay);
  v("period", period);
  v("heldShow", heldShow);
  if (v.Reading() && !(period > 0.0f)) v.Fail("a period above 0 seconds");
  if (v.Dumping()) {
    v("showing", showing_);
    v("currentKey", current_.key);
  }
}

void HintLayer::OnCreate() {
  RegisterService(this);
  Hide();
}

bool HintLayer::Seen(engine::World& world, std::string_view key) {
  return world.Prefs().GetInt(SeenKey(key), 0) != 0;
}

bool HintLayer::Offer(engine::World& world, Hint hint, bool evenIfSeen) {
  HintLayer* layer = Of(world);
  if (!layer || hint.key.empty() || (!evenIfSeen && Seen(layer->GetWorld(), hint.key))) return false;
  return layer->Show(std::move(hint));
}

void HintLayer::Dismiss(engine::World& world, std::string_view key) {
  HintLayer* layer = Of(world);
  if (layer && layer->showing_ && (key.empty() || key == layer->current_.key)) layer->Hide();
}

bool HintLayer::Show(Hint hint) {
  // Remembered at once, saved with the level (a kill before then shows the hint once more).
  GetWorld().Prefs().SetIntLater(SeenKey(hint.key), 1);
  current_ = std::move(hint);
  showing_ = true;
  offeredAt_ = GetWorld().Time();
  offeredFrame_ = GetWorld().Clock().frame;
  offeredHeld_ = GetWorld().Input().Pointer().Held();
  if (bubbleText) bubbleText->text = current_.text;
  return true;
}

void HintLayer::Hide() {
  showing_ = false;
  if (bubble) bubble->SetActive(false);
  if (hand) hand->SetActive(false);
}

void HintLayer::OnTick(float /*dt*/) {
  if (!showing_) return;
  const engine::Pointer& pointer = GetWorld().Input().Pointer();
  float elapsed = static_cast<float>(GetWorld().Time() - offeredAt_);
  // The player's next press (or, for a hold, holding on) is the player doing it: the hint has done its job.
  // A hold that carried over from the step before has not seen it yet: it goes after heldShow seconds.
  bool holding = current_.gesture == HintGesture::Hold && pointer.Held();
  if (holding && offeredHeld_ && elapsed < heldShow) holding = false;
  bool acting = pointer.Pressed() || holding;
  if (acting && !current_.stays && GetWorld().Clock().frame > offeredFrame_) {
    Hide();
    return;
  }
  if (!pointer.Held()) offeredHeld_ = false;
  bool visible = elapsed >= delay || offeredHeld_;
  if (bubble) bubble->SetActive(visible);
  if (hand) hand->SetActive(visible && current_.target);
  if (!visible) return;
  PlaceBubble();
  PlaceHand(std::fmod(elapsed - delay, period) / period);
}

void HintLayer::PlaceBubble() {
  auto* layerRect = GetNode()->GetComponent<engine::UiRect>();
  auto* rect = bubble ? bubble->GetComponent<engine::UiRect>() : nullptr;
  if (!layerRect || !rect) return;
  rect->anchoredPosition.y = current_.bubbleHeight * layerRect->Size().y;
}

std::optional<glm::vec2> HintLayer::LocalOf(const engine::Node& node) const {
  auto* layerRect = GetNode()->GetComponent<engine::UiRect>();
  std::optional<glm::vec2> screen = engine::ScreenPointOf(node);
  if (!layerRect || !screen) return std::nullopt;
  return layerRect->ScreenToLocal(*screen);
}

void HintLayer::PlaceHand(float phase) {
  auto* layerRect = GetNode()->GetComponent<engine::UiRect>();
  auto* rect = hand ? hand->GetComponent<engine::UiRect>() : nullptr;
  std::optional<glm::vec2> at = current_.target ? LocalOf(*current_.target) : std::nullopt;
  if (!rect || !at || !layerRect) {
    if (hand) hand->SetActive(false);
    return;
  }
  float press = PressAt(current_.gesture, phase);
  // Raised, the hand hovers a little further off; pressed, the fingertip sits at its offset.
  bool onUi = current_.target->GetComponent<engine::UiRect>() != nullptr;
  glm::vec2 offset = (onUi ? handOffsetOnUi : handOffset) * (1.0f + 0.35f * (1.0f - press));
  if (current_.gesture == HintGesture::Drag) {
    glm::vec2 by = current_.dragBy;
    if (current_.dragTo) {
      if (std::optional<glm::vec2> to = LocalOf(*current_.dragTo)) by = *to - *at;
    }
    offset += by * Smooth((phase - 0.15f) / 0.7f);
  }
  glm::vec2 fingertip = *at + offset;
  // The whole hand stays on screen: near an edge (a button low on the screen, say) it slides inwards.
  glm::vec2 half = layerRect->Size() * 0.5f;
  glm::vec2 size = rect->Size();
  fingertip.x =
      std::clamp(fingertip.x, -half.x + rect->pivot.x * size.x, half.x - (1.0f - rect->pivot.x) * size.x);
  fingertip.y =
      std::clamp(fingertip.y, -half.y + rect->pivot.y * size.y, half.y - (1.0f - rect->pivot.y) * size.y);
  rect->anchoredPosition = fingertip;
  float scale = 1.0f - 0.12f * press;
  hand->SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace game
