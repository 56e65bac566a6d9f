// Keeps a coin marker from hiding the character. The UI draws over the world, so a marker on the floor
// behind her would cover her on screen where it should be hidden by her: while she stands nearer the camera
// than the marker by more than `margin` and the marker overlaps her on screen (standing on it is not in
// front of it: its meter shows while she buys), its panel group fades to `hiddenAlpha`, and back
// to full when she is clear. It ticks after the camera has moved.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace game {

class MarkerFade final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MarkerFade";
  static constexpr int kOrder = 20;

  void Reflect(engine::Visitor& v) override;

  // The character, and her size: the screen rectangle from her feet to `height` above them, `width` wide.
  engine::Ref<engine::Node> character;
  float height = 1.6f;
  float width = 0.6f;
  // The marker's radius in world units.
  float radius = 0.24f;
  float margin = 0.5f;
  float hiddenAlpha = 0.2f;

  // Whether the marker lies behind the character and overlaps her on screen now.
  bool BehindCharacter() const;

 private:
  void OnTick(float dt) override;
};

}  // namespace game
