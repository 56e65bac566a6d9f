// The shop with the player's wallet (ShopManager.useWallet): the coins come from the saved values and go back
// to them in the same write as the purchase, a purchase stays bought across visits and restarts, a broken save
// starts a new player without losing the file, and with the switch off the shop keeps nothing at all.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/storage/key_value_store.h"
#include "game/flow/wallet.h"
#include "tests/game/shop/shop_test_world.h"
#include "tests/support/log_expect.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::Saved;
using testing::SavedFile;
using testing::SceneJson;
using testing::Shop;

// The fixture's shop keeping its purchases: items A, B, C are wardrobe items 1, 2, 3; each has a display
// (its dress on a stand), and she wears what she buys on a garment of her own.
void KeepPurchases(SceneJson& scene) {
  testing::ComponentFields(scene, "Shop", "ShopManager")["useWallet"] = true;
  testing::ComponentFields(scene, "Shop", "ShopManager")["wearer"] = "Walker/Garment";
  scene["assets"].push_back(
      {{"type", "Mesh"}, {"name", "Gown"}, {"fields", {{"recipe", {{"$type", "Garment"}}}}}});
  int id = 1;
  for (const char* name : {"A", "B", "C"}) {
    SceneJson& item = *testing::FindNodeJson(scene, name);
    item["components"][0]["fields"]["itemId"] = id;
    item["components"][0]["fields"]["look"] = {{{"id", id}, {"color", "#c9e4ff"}, {"tiers", id}}};
    item["components"][0]["fields"]["display"] = std::string("Items/") + name + "/Display";
    item["children"] = {{{"name", "Display"}}};
    ++id;
  }
  SceneJson& walker = *testing::FindNodeJson(scene, "Walker");
  walker["children"] = {
      {{"name", "Garment"},
       {"active", false},
       {"children",
        {{{"name", "Dress"},
          {"components", {{{"type", "SkinnedMeshRenderer"}, {"fields", {{"mesh", "Gown"}}}}}}}}}}};
}

struct BuyCase {
  std::string name;
  Saved before;
  std::vector<std::string> standOn;  // each for the whole purchase time, one after another
  int coins;                         // shown after
  std::vector<std::string> bought;   // in slot order
  Saved after;
};

class ShopWallet : public ::testing::TestWithParam<BuyCase> {};

TEST_P(ShopWallet, PaysFromTheSavedCoinsAndSavesWhatItBought) {
  const BuyCase& c = GetParam();
  engine::KeyValueStore prefs("");
  for (const auto& [key, value] : c.before) prefs.SetInt(key, value);
  Shop shop(KeepPurchases, &prefs);
  for (const std::string& item : c.standOn) {
    shop.StandOn(item);
    shop.Steps(4);
  }
  EXPECT_EQ(shop.Manager().totalTokens, c.coins);
  EXPECT_EQ(shop.CoinText(), std::to_string(c.coins));
  ASSERT_EQ(shop.Manager().PurchasedItems().size(), c.bought.size());
  for (size_t i = 0; i < c.bought.size(); ++i) {
    EXPECT_EQ(shop.Manager().PurchasedItems()[i].Get(), &shop.Item(c.bought[i])) << i;
    EXPECT_EQ(shop.Slot(static_cast<int>(i)).sprite, shop.Item(c.bought[i]).itemSpr) << i;
    EXPECT_FALSE(shop.Item(c.bought[i]).CoinObj()->ActiveSelf()) << c.bought[i];
  }
  EXPECT_EQ(prefs.All(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShopWallet,
    ::testing::Values(
        // A new player has the scene's coins, and nothing is written until something is bought.
        BuyCase{"FirstVisit", {}, {}, 100, {}, {}},
        BuyCase{"APurchase", {}, {"A"}, 40, {"A"}, {{"Coins", 40}, {"Bought1", 1}}},
        BuyCase{
            "SavedCoinsNotTheScenes", {{"Coins", 250}}, {"C"}, 100, {"C"}, {{"Coins", 100}, {"Bought3", 1}}},
        // 30 coins cover neither A (60) nor B (40): standing there does nothing and writes nothing.
        BuyCase{"Unaffordable", {{"Coins", 30}}, {"A", "B"}, 30, {}, {{"Coins", 30}}},
        BuyCase{"PriceEqualToTheCoins", {{"Coins", 40}}, {"B"}, 0, {"B"}, {{"Coins", 0}, {"Bought2", 1}}},
        // Bought on an earlier visit: still bought, its slot first, the new purchase after it.
        BuyCase{"EarlierPurchaseKept",
                {{"Coins", 100}, {"Bought3", 1}},
                {"B", "C"},
                60,
                {"C", "B"},
                {{"Coins", 60}, {"Bought2", 2}, {"Bought3", 1}}},
        // Saved values below nothing, or that are no purchase, are read as none.
        BuyCase{"NegativeCoinsReadAsNone",
                {{"Coins", -50}, {"Bought2", 0}},
                {"B"},
                0,
                {},
                {{"Coins", -50}, {"Bought2", 0}}}),
    [](const ::testing::TestParamInfo<BuyCase>& param) { return param.param.name; });

TEST(ShopWalletOneFrame, TwoPurchasesInOneFramePayOneAfterTheOtherAndSaveBoth) {
  struct Case {
    int coins;
    bool bothBought;
  };
  for (Case c : {Case{80, false}, Case{100, true}}) {
    SCOPED_TRACE(c.coins);
    engine::KeyValueStore prefs("");
    prefs.SetInt("Coins", c.coins);
    // B's spot moved onto A's, so she stands on both at once.
    Shop shop(
        [](SceneJson& scene) {
          KeepPurchases(scene);
          (*testing::FindNodeJson(scene, "B"))["position"] = {1.5, 0, 1};
        },
        &prefs);
    shop.StandOn("A");
    shop.Steps(4);
    EXPECT_TRUE(shop.Item("A").Purchased());
    EXPECT_EQ(shop.Item("B").Purchased(), c.bothBought);
    Saved expected = {{"Coins", c.bothBought ? 0 : c.coins - 60}, {"Bought1", 1}};
    if (c.bothBought) expected["Bought2"] = 2;
    EXPECT_EQ(prefs.All(), expected);
  }
}

TEST(ShopWalletRestart, WhatWasBoughtStaysBoughtAndShowsWhereItWas) {
  SavedFile saved;
  {
    engine::KeyValueStore prefs(saved.File());
    Shop shop(KeepPurchases, &prefs);
    shop.StandOn("B");
    shop.Steps(4);
    shop.StandOn("A");
    shop.Steps(4);
  }
  // A new run of the program: a new store reads the file.
  engine::KeyValueStore prefs(saved.File());
  Shop shop(KeepPurchases, &prefs);
  EXPECT_EQ(shop.Manager().totalTokens, 0);
  for (const char* item : {"A", "B"}) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(shop.Item(item).Purchased());
    EXPECT_FALSE(shop.Item(item).CoinObj()->ActiveSelf());
    EXPECT_FALSE(shop.Node(std::string("Items/") + item + "/Display").ActiveSelf());
  }
  EXPECT_EQ(shop.Slot(0).sprite, shop.Item("B").itemSpr);
  EXPECT_EQ(shop.Slot(1).sprite, shop.Item("A").itemSpr);
  EXPECT_FALSE(shop.Slot(2).GetNode()->ActiveSelf());
  EXPECT_FALSE(shop.Item("C").Purchased());
  EXPECT_TRUE(shop.Node("Items/C/Display").ActiveSelf());
  // She wears the dress bought last: A's look (its tiers) on her garment.
  EXPECT_TRUE(shop.Node("Walker/Garment").ActiveSelf());
  const auto* dress = shop.Node("Walker/Garment/Dress").GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_NE(dress->mesh->Name().find("(look 1)"), std::string::npos) << dress->mesh->Name();
}

TEST(ShopWalletKill, EveryFileAPurchaseLeavesHoldsThePaymentAndTheItemOrNeither) {
  // A kill can come at any moment: every file the game ever leaves on disk, after each frame and after each
  // write within one, is either before the purchase or after it.
  SavedFile saved;
  engine::KeyValueStore prefs(saved.File());
  prefs.SetInt("Coins", 100);
  std::vector<Saved> written;
  prefs.SetAfterWrite([&] { written.push_back(saved.OnDisk()); });
  Shop shop(KeepPurchases, &prefs);
  shop.StandOn("A");
  const Saved before = {{"Coins", 100}};
  const Saved after = {{"Coins", 40}, {"Bought1", 1}};
  for (int frame = 1; frame <= 6; ++frame) {
    shop.Steps(1);
    EXPECT_EQ(saved.OnDisk(), frame < 4 ? before : after) << "after frame " << frame;
  }
  EXPECT_EQ(written, std::vector<Saved>{after});
}

TEST(ShopWalletBrokenSave, AnUnreadableSaveStartsANewPlayerAndIsKeptAside) {
  SavedFile saved;
  saved.Write("{\"Coins\": 9999, \"Bought1\": ");
  engine::testing::ExpectLog(engine::LogLevel::Warning, "prefs.json");
  engine::KeyValueStore prefs(saved.File());
  Shop shop(KeepPurchases, &prefs);
  EXPECT_EQ(shop.Manager().totalTokens, 100);
  EXPECT_FALSE(shop.Item("A").Purchased());
  shop.StandOn("B");
  shop.Steps(4);
  EXPECT_EQ(saved.OnDisk(), (Saved{{"Coins", 60}, {"Bought2", 1}}));
  EXPECT_TRUE(fs::exists(saved.File().string() + ".broken")) << "the player's old file is kept";
}

TEST(ShopWalletSwitchOff, TheShopStartsFromTheScenesCoinsAndStoresNothing) {
  // The saved values say 5 coins and A bought; a shop that does not keep its purchases ignores them.
  engine::KeyValueStore prefs("");
  prefs.SetInts({{"Coins", 5}, {"Bought1", 1}});
  Shop shop(
      [](SceneJson& scene) {
        KeepPurchases(scene);
        testing::ComponentFields(scene, "Shop", "ShopManager")["useWallet"] = false;
      },
      &prefs);
  EXPECT_EQ(shop.Manager().totalTokens, 100);
  EXPECT_FALSE(shop.Item("A").Purchased());
  shop.StandOn("A");
  shop.Steps(4);
  EXPECT_TRUE(shop.Item("A").Purchased());
  EXPECT_EQ(shop.Manager().totalTokens, 40);
  EXPECT_EQ(prefs.All(), (Saved{{"Coins", 5}, {"Bought1", 1}}));
}

TEST(WalletKeys, BoughtItemsComeBackInPurchaseOrderAndOddKeysAreNoPurchase) {
  engine::KeyValueStore prefs("");
  prefs.SetInts(
      {{"Bought7", 2}, {"Bought3", 1}, {"Bought9", 0}, {"Boughtx", 3}, {"Bought", 4}, {"LevelNum", 5}});
  Wallet wallet(prefs, 50);
  EXPECT_EQ(wallet.Bought(), (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(wallet.Coins(), 50);
  EXPECT_TRUE(wallet.Buy(4, 50));
  EXPECT_EQ(prefs.GetInt("Bought4"), 3) << "after the last in order";
  EXPECT_FALSE(wallet.Buy(4, 0)) << "bought already";
  EXPECT_FALSE(wallet.Buy(5, 1)) << "no coins left";
  EXPECT_FALSE(wallet.Buy(6, -1)) << "a price below 0 would pay the player";
  EXPECT_EQ(wallet.Coins(), 0);
  // The pay of a level stops at the largest total rather than wrapping round.
  prefs.SetInt("Coins", 2147483600);
  EXPECT_EQ(wallet.PayWithLevel(1000, "LevelNum", 1), 2147483647);
}

}  // namespace
}  // namespace game
