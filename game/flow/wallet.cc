/*
 * Keeps coins and purchases in the key-value store, with one key for the coins and one per bought
 * item, whose value is its place in the buying order. No balance is cached, so Coins reads the
 * store afresh. PayWithLevel and Buy work out their values first and then store both in a single
 * SetInts, so the two are handed over together.
 */
#include "game/flow/wallet.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "engine/storage/key_value_store.h"

namespace game {

Wallet::Wallet(engine::KeyValueStore& store, int32_t startingCoins)
    : store_(store), startingCoins_(std::max(startingCoins, 0)) {}

int32_t Wallet::Coins() const {
  // The starting coins count until a payment or purchase stores a total. A negative stored value
  // reads as 0.
  return std::max(store_.GetInt(kCoinsKey, startingCoins_), 0);
}

int32_t Wallet::PayWithLevel(int32_t pay, std::string_view levelKey, int32_t levelIndex) {
  // A negative pay counts as 0, and the 64-bit sum lets the cap below work: 2147483640 coins plus
  // 100 ends at 2147483647.
  const int64_t sum = static_cast<int64_t>(Coins()) + std::max(pay, 0);
  const auto total = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  store_.SetInts({{levelKey, levelIndex}, {kCoinsKey, total}});
  return total;
}

bool Wallet::Buy(int32_t itemId, int32_t price) {
  const int32_t coins = Coins();
  // Refusals write nothing. A price of 0 is accepted, and so is one equal to the balance, which
  // leaves 0.
  if (price < 0 || price > coins || Owns(itemId)) return false;
  // After the last purchase in order, whatever gaps a hand-edited file has.
  int32_t order = 1;
  // Items with orders 1 and 4 give the new one 5; a first purchase gets 1.
  for (int32_t id : Bought()) order = std::max(order, store_.GetInt(BoughtKey(id)) + 1);
  const std::string key = BoughtKey(itemId);
  store_.SetInts({{kCoinsKey, coins - price}, {key, order}});
  return true;
}

bool Wallet::Owns(int32_t itemId) const {
  return store_.GetInt(BoughtKey(itemId), 0) > 0;
}

std::vector<int32_t> Wallet::Bought() const {
  // (order, id): a value of 0 or below is no purchase; equal orders (a hand-edited file) keep id order.
  std::vector<std::pair<int32_t, int32_t>> bought;
  for (const auto& [key, order] : store_.All()) {
    if (order <= 0 || key.rfind(kBoughtPrefix, 0) != 0) continue;
    const std::string_view digits = std::string_view(key).substr(kBoughtPrefix.size());
    int32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest of the key must be a number: 12x stops at the x and is skipped, as is a bare
    // prefix.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) continue;
    bought.emplace_back(order, id);
  }
  std::sort(bought.begin(), bought.end());
  std::vector<int32_t> ids;
  ids.reserve(bought.size());
  for (const auto& [order, id] : bought) ids.push_back(id);
  return ids;
}

std::string Wallet::BoughtKey(int32_t itemId) {
  return std::string(kBoughtPrefix) + std::to_string(itemId);
}

}  // namespace game
