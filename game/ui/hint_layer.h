// HintLayer: the first-time hints every station can give. A hint is a short text on a bubble and an animated
// hand showing the gesture (a press, a hold, a drag) near what it is about; it is shown the first time its
// key is offered (or whenever its station offers it again, as the step that opens a level does), remembered in
// the saved values ("Hint" + key = 1), and goes at the player's next press (or when the station takes it away;
// a hint that `stays` goes only then). A step that begins under a finger already held still shows its hint
// for `heldShow` seconds before the hold takes it away. It never covers the tool: the hand's fingertip rests beside its target
// with the hand away from it, and the bubble sits at a height of the screen the station picks, clear of its
// working area. Nothing of it takes a touch; the game sees every press as before.
//
//   Hint hint = playHint;    // designer data: {"key": "Cutting", "text": "Hold to cut the dress",
//   hint.target = knife;     //                  "gesture": "hold", "bubbleHeight": 0.1}
//   HintLayer::Offer(GetWorld(), std::move(hint));
//
// Designer data: the bubble (a panel), its label and the hand (an Image, pivoted at the fingertip), under one
// full-screen UI rectangle; the hand's offset from the target and the timing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/reflect.h"
#include "engine/ui/label.h"
#include "game/flow/game_service.h"

namespace game {
enum class HintGesture { Press, Hold, Drag };
}  // namespace game

SNIP_ENUM_NAMES(game::HintGesture, {"press", 0}, {"hold", 1}, {"drag", 2});

namespace game {

// Designer data except the target, which the station sets when it offers the hint.
struct Hint {
  // Says which hint this is in the saved values: one per step kind or phase ("DressChoice", "Cutting").
  std::string key;
  std::string text;
  HintGesture gesture = HintGesture::Press;
  // What the hand points at: a world node (where the main camera shows it) or a UI node (its centre).
  engine::Ref<engine::Node> target;
  // Drag: where the hand travels, from the target, in canvas units.
  glm::vec2 dragBy{0.0f};
  // Drag: a node the hand travels to instead (set by the station, as the target is), followed as it moves.
  engine::Ref<engine::Node> dragTo;
  // Not taken away by the player's next press: the station dismisses it when its gesture is done.
  bool stays = false;
  // The bubble's centre, as a share of the screen's height from the bottom.
  float bubbleHeight = 0.12f;

  void Reflect(engine::Visitor& v) {
    v("key", key);
    v("text", text);
    v("gesture", gesture);
    v("dragBy", dragBy);
    v("stays", stays);
    v("bubbleHeight", bubbleHeight);
  }
};

class HintLayer final : public engine::Component, public GameService<HintLayer> {
 public:
  static constexpr std::string_view kTypeName = "HintLayer";
  static constexpr std::string_view kSeenPrefix = "Hint";

  void Reflect(engine::Visitor& v) override;
  // The bubble and the hand come and go and move with each hint: neither may be, or hold, a place to tap.
  void CheckLoaded(engine::LoadCheck& check) const override;

  engine::Ref<engine::Node> bubble;
  engine::Ref<engine::Label> bubbleText;
  engine::Ref<engine::Node> hand;
  // From the target to the fingertip, in canvas units: down and to the right keeps the hand off a tool held
  // from the upper left.
  glm::vec2 handOffset{70.0f, -70.0f};
  // The same for a UI target (a button): the fingertip on it, just off its centre.
  glm::vec2 handOffsetOnUi{20.0f, -24.0f};
  // Seconds from the offer to the hint showing, and of one round of the hand's gesture.
  float delay = 0.35f;
  float period = 1.4f;
  // Seconds a hint offered under a finger already down stays before that hold takes it away.
  float heldShow = 1.2f;

  // Shows `hint` on `world`'s hint layer unless its key was seen before and `evenIfSeen` is false (then
  // nothing happens and it returns false). A hint already showing gives way to the new one. Without a hint
  // layer in the scene (it is optional), nothing is shown.
  static bool Offer(engine::World& world, Hint hint, bool evenIfSeen = false);
  // Takes the hint with this key away if it is showing (any hint when the key is empty).
  static void Dismiss(engine::World& world, std::string_view key = {});
  static bool Seen(engine::World& world, std::string_view key);

  bool Showing() const { return showing_; }
  const std::string& CurrentKey() const { return current_.key; }

 private:
  void OnCreate() override;
  void OnTick(float dt) override;
  bool Show(Hint hint);
  // The hint's gesture point in the layer's own units, where the target shows on screen.
  std::optional<glm::vec2> LocalOf(const engine::Node& node) const;
  void Hide();
  // Places the hand at its target, moved by the gesture at `phase` (0 to 1 through one round).
  void PlaceHand(float phase);
  void PlaceBubble();

  Hint current_;
  bool showing_ = false;
  double offeredAt_ = 0.0;
  int64_t offeredFrame_ = 0;
  // The finger was already down when the hint came: it shows at once and for heldShow seconds at least.
  bool offeredHeld_ = false;
};

}  // namespace game
