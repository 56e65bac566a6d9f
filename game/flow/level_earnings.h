// What a completed level pays into the player's wallet (wallet.h), as designer data: a rule for every level
// (`coinsPerLevel`, plus `coinsPerStep` for each of its steps) and, where a level says so, its own pay
// (LevelDIYHandler.coins). A game scene without this component pays nothing and stores the level index
// alone.
//
// The game manager's completion calls PayAndSave in place of storing the next level's index: the index and
// the new total go to the saved values in one write, so a kill at any moment either finds the level done and
// paid or neither. Replaying a level after the levels wrap round pays again, since it is a new completion; a
// reload does not, since the index has moved on with the payment. The success panel's count-up (CoinCountUp)
// reads the payment back.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "game/flow/game_service.h"
#include "game/flow/level_diy_handler.h"

namespace game {

class LevelEarnings final : public engine::Component, public GameService<LevelEarnings> {
 public:
  static constexpr std::string_view kTypeName = "LevelEarnings";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  // A new player's coins (the shop's starting coins).
  int32_t startingCoins = 0;
  int32_t coinsPerLevel = 0;
  int32_t coinsPerStep = 0;

  // The completion's payment of one level.
  struct Payment {
    int32_t before = 0;
    int32_t paid = 0;
    int32_t after = 0;
  };

  // What completing `level` pays: its own `coins` when 0 or more, else the rule.
  int32_t PayFor(const LevelDIYHandler& level) const;
  // Pays `level` into the wallet and stores `nextIndex` under `levelKey` with it, in one write.
  Payment PayAndSave(const LevelDIYHandler& level, std::string_view levelKey, int32_t nextIndex);
  // The payment of this scene's completion; none (all zero) before it.
  const Payment& LastPayment() const { return lastPayment; }
  bool Paid() const { return paid; }

 private:
  void OnCreate() override;

  Payment lastPayment;
  bool paid = false;
};

}  // namespace game
