#include "game/ui/hold_progress.h"

#include <algorithm>
#include <optional>

#include "engine/core/world.h"
#include "engine/ui/screen_point.h"
#include "engine/ui/ui_rect.h"

namespace game {

void HoldProgress::Reflect(engine::Visitor& v) {
  v("ring", ring);
  v("fill", fill);
  v("offset", offset);
  if (v.Dumping()) {
    v("share", share_);
  }
}

void HoldProgress::OnCreate() {
  RegisterService(this);
  if (ring) ring->SetActive(false);
}

void HoldProgress::Report(const engine::Node& tool, float share) {
  HoldProgress* progress = tool.GetWorld() ? Of(*tool.GetWorld()) : nullptr;
  if (!progress) return;
  progress->share_ = std::clamp(share, 0.0f, 1.0f);
  progress->reportedFrame_ = progress->GetWorld().Clock().frame;
  if (progress->fill) progress->fill->fillAmount = progress->share_;
  progress->Place(tool);
}

void HoldProgress::OnTick(float /*dt*/) {
  // Reported in this frame or the one before (the stations may tick before or after the ring).
  if (ring && reportedFrame_ < GetWorld().Clock().frame - 1) ring->SetActive(false);
}

void HoldProgress::Place(const engine::Node& tool) {
  auto* layerRect = GetNode()->GetComponent<engine::UiRect>();
  auto* rect = ring ? ring->GetComponent<engine::UiRect>() : nullptr;
  std::optional<glm::vec2> screen = engine::ScreenPointOf(tool);
  std::optional<glm::vec2> at = screen && layerRect ? layerRect->ScreenToLocal(*screen) : std::nullopt;
  if (!rect || !at) {
    if (ring) ring->SetActive(false);
    return;
  }
  // Beside the tool, and wholly on screen: near an edge it slides inwards (to the other side when the offset
  // would put it off the screen).
  glm::vec2 centre = *at + offset;
  const glm::vec2 half = layerRect->Size() * 0.5f;
  const glm::vec2 size = rect->Size() * 0.5f;
  if (centre.x - size.x < -half.x || centre.x + size.x > half.x) centre.x = at->x - offset.x;
  centre = glm::clamp(centre, -half + size, half - size);
  rect->anchoredPosition = centre;
  ring->SetActive(true);
}

}  // namespace game
