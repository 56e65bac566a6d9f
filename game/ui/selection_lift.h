// SelectionLift: tells the selected choice button (or the current progress marker) apart by more than its
// yellow. While the Image on its node shows the game's highlight colour, the element grows to `liftScale` and
// shows its `outline` (a ring child, never the first child: the strip and the bar use that one); otherwise it
// eases back to its own size and hides the ring. The step UI sets only the colour; this follows it.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace game {

class SelectionLift final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SelectionLift";

  void Reflect(engine::Visitor& v) override;

  engine::Ref<engine::Node> outline;
  float liftScale = 1.1f;
  // How quickly the size follows, per second.
  float easeRate = 14.0f;

  bool Selected() const;

 private:
  void OnTick(float dt) override;
};

}  // namespace game
