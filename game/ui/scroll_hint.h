// ScrollHint: shows that the choice strip scrolls. While the strip holds more buttons than its viewport
// shows, a marker at the edge where more are hidden (`moreLeft`, `moreRight`: chevrons, say) is shown and
// nudges outwards now and then, the way a finger would pull the strip; when every button fits, both are
// hidden.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/scroll_view.h"

namespace game {

class ScrollHint final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ScrollHint";

  void Reflect(engine::Visitor& v) override;

  engine::Ref<engine::ScrollView> view;
  engine::Ref<engine::Node> moreLeft;
  engine::Ref<engine::Node> moreRight;
  // How far the markers nudge outwards, in canvas units, and how often (seconds between nudges).
  float nudge = 14.0f;
  float period = 1.6f;

 private:
  void OnStart() override;
  void OnTick(float dt) override;
  void Place(engine::Node* marker, glm::vec2 rest, bool shown, float outwards, float offset);

  glm::vec2 leftRest_{0.0f};
  glm::vec2 rightRest_{0.0f};
};

}  // namespace game
