/*
 * Works out what a completed level pays and moves it into the wallet together with the next
 * level's index. A level's own amount wins over the rule built from the loaded fields. PayAndSave
 * keeps the result in lastPayment and sets paid, which the accessors and the dump read back.
 */
#include "game/flow/level_earnings.h"

#include <algorithm>
#include <limits>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "game/flow/wallet.h"

namespace game {

void LevelEarnings::Reflect(engine::Visitor& v) {
  v("startingCoins", startingCoins);
  v("coinsPerLevel", coinsPerLevel);
  v("coinsPerStep", coinsPerStep);
  if (v.Dumping()) {
    v("paid", paid);
    v("paidBefore", lastPayment.before);
    v("paidCoins", lastPayment.paid);
    v("paidAfter", lastPayment.after);
  }
}

void LevelEarnings::CheckLoaded(engine::LoadCheck& check) const {
  // A wallet only ever gains from a level: a rule below 0 would take coins away.
  check.Require(startingCoins >= 0, "startingCoins", "a number of coins, 0 or more");
  check.Require(coinsPerLevel >= 0, "coinsPerLevel", "a number of coins, 0 or more");
  check.Require(coinsPerStep >= 0, "coinsPerStep", "a number of coins, 0 or more");
}

void LevelEarnings::OnCreate() {
  RegisterService(this);
}

int32_t LevelEarnings::PayFor(const LevelDIYHandler& level) const {
  if (level.coins >= 0) return level.coins;
  // Summed in 64 bits, then clamped, so large data ends at the int32 maximum instead of
  // overflowing. With 50 per level, 10 per step and 3 steps this gives 80.
  const int64_t pay = static_cast<int64_t>(coinsPerLevel) +
                      static_cast<int64_t>(coinsPerStep) * static_cast<int64_t>(level.dIYDatas.size());
  return static_cast<int32_t>(std::clamp<int64_t>(pay, 0, std::numeric_limits<int32_t>::max()));
}

LevelEarnings::Payment LevelEarnings::PayAndSave(const LevelDIYHandler& level, std::string_view levelKey,
                                                 int32_t nextIndex) {
  Wallet wallet(GetWorld().Prefs(), startingCoins);
  Payment payment;
  payment.before = wallet.Coins();
  payment.after = wallet.PayWithLevel(PayFor(level), levelKey, nextIndex);
  // Taken from the two balances, not from PayFor, so it stays true when the wallet caps the total.
  payment.paid = payment.after - payment.before;
  lastPayment = payment;
  paid = true;
  return payment;
}

}  // namespace game
