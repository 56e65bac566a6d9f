// Buying in the shop: the meter fills with the time she stands on an affordable item's spot and drains when
// she leaves, the purchase comes in the frame the meter is full, unaffordable items do nothing, the slots
// fill in purchase order, and two items completing together are both bought only if the coins cover both.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "tests/game/shop/shop_test_world.h"

namespace game {
namespace {

using testing::SceneJson;
using testing::Shop;

TEST(ShopItems, EachItemPutsItsMarkerAtItsSpotWithItsPrice) {
  Shop shop;
  // Item A stands at (1, 0, 1) turned a quarter to the right; its spot is half a metre before it.
  testing::ExpectNear(shop.Item("A").WorldCheckPos(), {1.5f, 0.0f, 1.0f});
  for (const char* name : {"A", "B", "C"}) {
    SCOPED_TRACE(name);
    engine::Node* marker = shop.Item(name).CoinObj();
    ASSERT_NE(marker, nullptr);
    testing::ExpectNear(marker->Position(), shop.Item(name).WorldCheckPos());
    EXPECT_EQ(marker->Child(1)->GetComponent<engine::Label>()->text,
              std::to_string(shop.Item(name).tokenVal));
    EXPECT_EQ(shop.Fill(name), 0.0f);
  }
  EXPECT_EQ(shop.CoinText(), "100");
}

TEST(ShopItems, StandingPurchaseDurBuysInTheFrameTheMeterIsFull) {
  Shop shop;
  shop.StandOn("A");
  for (int step = 1; step <= 3; ++step) {
    shop.Steps(1);
    EXPECT_FLOAT_EQ(shop.Fill("A"), static_cast<float>(step) / 4.0f);
    EXPECT_FALSE(shop.Item("A").Purchased());
  }
  shop.Steps(1);
  EXPECT_TRUE(shop.Item("A").Purchased());
  EXPECT_EQ(shop.Fill("A"), 1.0f);
  EXPECT_FALSE(shop.Item("A").CoinObj()->ActiveInHierarchy());
  EXPECT_EQ(shop.Manager().totalTokens, 40);
  EXPECT_EQ(shop.CoinText(), "40");
  EXPECT_TRUE(shop.Slot(0).GetNode()->ActiveSelf());
  EXPECT_EQ(shop.Slot(0).sprite, shop.Item("A").itemSpr);
  EXPECT_FALSE(shop.Slot(1).GetNode()->ActiveSelf());
  // Bought once: standing on it further changes nothing.
  shop.Steps(8);
  EXPECT_EQ(shop.Manager().totalTokens, 40);
  EXPECT_EQ(shop.Manager().PurchasedItems().size(), 1u);
}

TEST(ShopItems, LeavingAfterHalfTheTimeDrainsTheMeterInTheSameTime) {
  Shop shop;
  shop.StandOn("A");
  shop.Steps(2);
  EXPECT_FLOAT_EQ(shop.Fill("A"), 0.5f);
  shop.Away();
  shop.Steps(1);
  EXPECT_FLOAT_EQ(shop.Fill("A"), 0.25f);
  shop.Steps(1);
  EXPECT_EQ(shop.Fill("A"), 0.0f);
  shop.Steps(3);  // never below empty
  EXPECT_EQ(shop.Item("A").PurchaseTimer(), 0.0f);
  EXPECT_FALSE(shop.Item("A").Purchased());
  EXPECT_EQ(shop.Manager().totalTokens, 100);
}

TEST(ShopItems, AnUnaffordableItemDoesNotReactAndAHalfFilledMeterStaysOnceTheCoinsFallShort) {
  Shop shop;
  shop.StandOn("C");  // 150 coins, of 100
  shop.Steps(8);
  EXPECT_EQ(shop.Fill("C"), 0.0f);
  EXPECT_FALSE(shop.Item("C").Purchased());

  shop.StandOn("A");  // 60
  shop.Steps(2);
  EXPECT_FLOAT_EQ(shop.Fill("A"), 0.5f);
  shop.Manager().totalTokens = 50;  // as if another purchase had paid 50
  shop.Steps(1);
  shop.Away();
  shop.Steps(4);
  EXPECT_FLOAT_EQ(shop.Fill("A"), 0.5f);
  EXPECT_FLOAT_EQ(shop.Item("A").PurchaseTimer(), 0.25f);
  EXPECT_FALSE(shop.Item("A").Purchased());
}

TEST(ShopItems, ACoinTheCoinsDoNotCoverLooksItFromThePurchaseOn) {
  Shop shop;
  auto face = [&](const char* item) {
    return shop.Item(item).CoinObj()->GetComponent<engine::Image>()->color;
  };
  shop.Steps(1);
  EXPECT_EQ(face("B"), engine::Color(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(face("C"), engine::Color(0.5f, 0.5f, 0.5f));  // 150 of 100
  shop.Manager().totalTokens = 39;                        // B costs 40
  shop.Steps(1);
  EXPECT_EQ(face("B"), engine::Color(0.5f, 0.5f, 0.5f));
}

TEST(ShopItems, APriceEqualToTheCoinsIsAffordableAndLeavesNone) {
  Shop shop(
      [](SceneJson& scene) { testing::ComponentFields(scene, "Shop", "ShopManager")["totalTokens"] = 60; });
  shop.StandOn("A");
  shop.Steps(4);
  EXPECT_TRUE(shop.Item("A").Purchased());
  EXPECT_EQ(shop.Manager().totalTokens, 0);
  EXPECT_EQ(shop.CoinText(), "0");
}

TEST(ShopItems, SlotsFillInPurchaseOrderWhateverTheSceneOrder) {
  Shop shop;
  shop.StandOn("B");  // the second item in the scene, bought first
  shop.Steps(4);
  shop.StandOn("A");
  shop.Steps(4);
  ASSERT_EQ(shop.Manager().PurchasedItems().size(), 2u);
  EXPECT_EQ(shop.Manager().PurchasedItems()[0].Get(), &shop.Item("B"));
  EXPECT_EQ(shop.Slot(0).sprite, shop.Item("B").itemSpr);
  EXPECT_EQ(shop.Slot(1).sprite, shop.Item("A").itemSpr);
  EXPECT_EQ(shop.Manager().totalTokens, 0);
  EXPECT_FALSE(shop.Slot(2).GetNode()->ActiveSelf());
}

TEST(ShopItems, TwoItemsCompletingInOneFrameAreBothBoughtOnlyIfTheCoinsCoverBoth) {
  struct Case {
    int coins;
    bool bothBought;
  };
  for (Case c : {Case{80, false}, Case{100, true}}) {
    SCOPED_TRACE(c.coins);
    // B's spot moved onto A's, so she stands on both at once.
    Shop shop([&](SceneJson& scene) {
      testing::ComponentFields(scene, "Shop", "ShopManager")["totalTokens"] = c.coins;
      (*testing::FindNodeJson(scene, "B"))["position"] = {1.5, 0, 1};
    });
    shop.StandOn("A");
    shop.Steps(4);
    EXPECT_TRUE(shop.Item("A").Purchased());  // first in the scene, so first to tick
    EXPECT_EQ(shop.Item("B").Purchased(), c.bothBought);
    EXPECT_EQ(shop.Manager().totalTokens, c.bothBought ? 0 : c.coins - 60);
    // B, left short, keeps the meter it had a step before (a frame of 1/8 s is played as four steps of
    // 1/32 s: 15 of the 16 that fill the meter).
    if (!c.bothBought) {
      EXPECT_FLOAT_EQ(shop.Fill("B"), 15.0f / 16.0f);
    }
  }
}

}  // namespace
}  // namespace game
