// The player's coins and what they have bought, kept in the saved values beside the level index.
//
//   "Coins"        the wallet: what the player has to spend; a new player (no key yet) has the designer's
//                  starting coins. Never below 0: a saved value below 0 reads as 0.
//   "Bought<id>"   an item of the shop bought for good: the value is its place in purchase order (1 for the
//                  first), so the slots it fills come back in the order the player filled them.
//
// Every change that moves coins is one write of the store together with what the coins paid for or came
// from: the pay of a level with the index of the next level, a price with the item it bought. A game killed
// at any moment therefore finds both or neither: it never pays twice, never loses a payment, never takes the
// coins without the item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace game {

class Wallet {
 public:
  static constexpr std::string_view kCoinsKey = "Coins";
  static constexpr std::string_view kBoughtPrefix = "Bought";

  // Works on `store`; `startingCoins` is what a player who has never had coins starts with.
  Wallet(engine::KeyValueStore& store, int32_t startingCoins);

  int32_t Coins() const;
  // Adds `pay` (0 or more; the total stops at the largest int) and stores it with `levelIndex` under
  // `levelKey`, in one write. Returns the new total.
  int32_t PayWithLevel(int32_t pay, std::string_view levelKey, int32_t levelIndex);
  // Pays `price` for the item `itemId` and stores both in one write. False, changing nothing, when the coins
  // fall short, the price is below 0 or the item is already bought.
  bool Buy(int32_t itemId, int32_t price);
  bool Owns(int32_t itemId) const;
  // The items bought, in purchase order.
  std::vector<int32_t> Bought() const;

  static std::string BoughtKey(int32_t itemId);

 private:
  engine::KeyValueStore& store_;
  int32_t startingCoins_;
};

}  // namespace game
