// The success panel's coins: the level's pay ("+40") and the wallet's total counting up from what it was to
// what it is now, a coin tick as it climbs, and, when it lands, a chime, a pop of the coin and a short burst
// of small coins flying out from it. It plays the payment the level's completion made (LevelEarnings), and
// starts when the panel shows it: its first frame is the panel's first. Without a payment its row hides.
//
// An element of its own on the panel, so the rest of the panel (its praise, the confetti) is free to change
// without it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/tasks/task.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace game {

class CoinCountUp final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CoinCountUp";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // The wallet's total, counting up.
  engine::Ref<engine::Label> totalTxt;
  // The level's pay, "+40".
  engine::Ref<engine::Label> gainTxt;
  // The coin beside the total: it pops as the count lands (optional).
  engine::Ref<engine::Node> coinIcon;
  // The burst: small coins that fly out from their place (under the coin, at its centre) and fade (optional).
  std::vector<engine::Ref<engine::UiRect>> sparks;
  // Canvas units the burst's coins fly.
  float burstDistance = 120.0f;
  // Seconds: from the panel's first frame to the count, the count itself, and the burst.
  float holdTime = 0.5f;
  float countTime = 1.0f;
  float burstTime = 0.5f;

  // The total shown now.
  int32_t Shown() const { return shown; }
  bool Landed() const { return landed; }

 private:
  void OnStart() override;
  engine::Task Count(int32_t before, int32_t after);
  engine::Task Burst();
  void Show(int32_t total);

  int32_t shown = 0;
  bool landed = false;
};

}  // namespace game
