// The same game at any frame rate: the autoplay bot plays every level of the shipped game, and the shop, at
// 144, 60, 30 and 10 frames a second and at 30 with one half-second stall in the middle, to the success panel,
// and each run ends as the run at 30 a second does, within what a player could see on the final camera's
// picture (1080 x 1920):
//   - the garment as cut (and peeled): every vertex within 2 pixels, and every blend shape of a cut or peel
//     line at 100 (at every rate, the one at 30 too);
//   - the stickers peeled off and the quilt's patches where they came to rest: within 2 pixels;
//   - the stitches: the same count;
//   - the tufts: every tuft of either run within one tuft's reach of a tuft of the other (no gap the other
//     has not);
// and at 10 a second and with the stall, which the world plays in steps of 1/30 s, also
//   - each jewel's chain where it hangs, frozen mid-swing: every link within 2 pixels;
//   - the tufts: each region's count within 3 percent.
// (Faster frames make more tufts, a tuft a frame, and swing a chain in shorter steps: that is the game as
// written for them.)
//   - the shop: the same coins spent, the bot done (nothing left that the coins cover), even at one frame a
//     second.
// The bot's reactions and finger speeds are in seconds (game/autoplay/bot_view.h), as a person's are.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/render/camera.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/panel_group.h"
#include "game/shop/shop_item_controller.h"
#include "game/shop/shop_manager.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
#include "game/stations/jewellery/rope.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilt_piece.h"
#include "game/stations/quilt/quilting.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/ui_manager.h"
#include "tests/app/autoplay/game_scene_world.h"

namespace app {
namespace {

using testing::ShippedGame;

// A frame rate to play at: a steady dt, or that with one stall of half a second once the game clock reaches
// half way through the reference run.
struct Rate {
  const char* name;
  float dt;
  bool stall = false;
};

const Rate kReference{"30 a second", 1.0f / 30.0f};
const Rate kRates[] = {{"144 a second", 1.0f / 144.0f},
                       {"60 a second", 1.0f / 60.0f},
                       {"10 a second", 0.1f},
                       {"30 a second, one half-second stall", 1.0f / 30.0f, true}};

constexpr float kStall = 0.5f;

// The next frame's length: the rate's, or the stall the first time the clock is at or past `stallAt`.
float FrameLength(const Rate& rate, const engine::World& world, double stallAt, bool& stalled) {
  if (!rate.stall || stalled || world.Time() < stallAt) return rate.dt;
  stalled = true;
  return kStall;
}
// The model's pose (2.2 s from the trigger, a second before the panel fades in) has ended by then.
constexpr double kPoseSettles = 2.5;
// A level takes the bot well under a minute of game time at any rate.
constexpr double kGameSecondsBudget = 120.0;

constexpr float kShapePixels = 2.0f;
constexpr float kTuftShare = 0.03f;

// What a run leaves on the screen at the success panel, in the final camera's pixels where it is a place.
struct EndState {
  bool finished = false;
  double seconds = 0.0;                  // game time to the success panel, fully shown
  std::vector<std::string> shapesShort;  // blend shapes of a finished cut or peel line below 100
  std::vector<glm::vec2> garment;
  std::vector<glm::vec2> stickers;
  std::vector<glm::vec2> patches;
  std::vector<std::vector<glm::vec2>> jewels;
  size_t stitches = 0;
  std::vector<size_t> tuftsPerRegion;
  std::vector<glm::vec3> tufts;  // world positions
  float tuftReach = 0.0f;        // world units
};

glm::vec2 OnScreen(const engine::Camera& camera, glm::vec3 world) {
  return glm::vec2(camera.WorldToScreen(world));
}

// The reach of one tuft: the farthest its mesh goes from the spot it stands on.
float TuftReach(const engine::InstancedMeshRenderer& tufts) {
  if (tufts.Count() == 0 || !tufts.mesh) return 0.0f;
  const glm::mat3 shape(tufts.Instances().front().pose);
  float reach = 0.0f;
  for (const glm::vec3& p : tufts.mesh->positions) reach = std::max(reach, glm::length(shape * p));
  return reach;
}

// Only what the level plays is compared: the other levels' stations lie idle, out of sight.
EndState Capture(ShippedGame& game) {
  EndState state;
  const engine::Camera* camera = engine::Camera::Main(game.world);
  const game::LevelDIYHandler* steps = game::GameManager::Of(game::testing::CurrentWorld())->CurLevel();
  if (!camera || !steps) return state;
  using game::ThriftTypes;
  const bool torn = game.Node("Girl/Body/TornGarment").ActiveSelf();
  auto& dress =
      game.Get<engine::SkinnedMeshRenderer>(torn ? "Girl/Body/TornGarment/Dress" : "Girl/Body/Garment/Dress");
  for (const glm::vec3& v : dress.BlendedPositions()) {
    state.garment.push_back(OnScreen(*camera, dress.GetNode()->TransformPoint(v)));
  }
  auto finished = [&state](const game::Cutting& station, const char* name) {
    for (size_t l = 0; l < station.cuttingData.size(); ++l) {
      const game::CuttingData& line = station.cuttingData[l];
      if (!line.cutObj) continue;
      for (int32_t shape : line.blendShapeID) {
        if (line.cutObj->GetBlendShapeWeight(shape) != 100.0f) {
          state.shapesShort.push_back(std::string(name) + " line " + std::to_string(l) + " shape " +
                                      std::to_string(shape) + " at " +
                                      std::to_string(line.cutObj->GetBlendShapeWeight(shape)));
        }
      }
    }
  };
  if (steps->Plays(ThriftTypes::Cutting) && game::Cutting::Of(game::testing::CurrentWorld()))
    finished(*game::Cutting::Of(game::testing::CurrentWorld()), "cut");
  if (steps->Plays(ThriftTypes::Peeling) && game::Peeling::Of(game::testing::CurrentWorld()))
    finished(*game::Peeling::Of(game::testing::CurrentWorld()), "peel");
  if (steps->Plays(ThriftTypes::Peeling) && game::Peeling::Of(game::testing::CurrentWorld())) {
    for (const game::CuttingData& line : game::Peeling::Of(game::testing::CurrentWorld())->cuttingData) {
      if (line.cutObj) state.stickers.push_back(OnScreen(*camera, line.cutObj->GetNode()->Position()));
    }
  }
  if (steps->Plays(ThriftTypes::QuiltingAlign) && game::QuiltAlign::Of(game::testing::CurrentWorld())) {
    for (const auto& patch : game::QuiltAlign::Of(game::testing::CurrentWorld())->stitchingPieces) {
      if (patch) state.patches.push_back(OnScreen(*camera, patch->GetNode()->Position()));
    }
  }
  engine::Node* jewellery =
      steps->Plays(ThriftTypes::Accessories) ? game.world.Find("Girl/Body/Jewellery") : nullptr;
  for (engine::Node* child : jewellery ? jewellery->Children() : std::vector<engine::Node*>{}) {
    const game::Rope* rope = child->GetComponent<game::Rope>();
    if (!rope || !child->ActiveSelf()) continue;
    std::vector<glm::vec2>& links = state.jewels.emplace_back();
    for (const auto& point : rope->ropePoints)
      links.push_back(OnScreen(*camera, point->GetNode()->Position()));
  }
  const bool quilts = steps->Plays(ThriftTypes::QuiltingAlign) || steps->Plays(ThriftTypes::Quilting);
  if (quilts && game::Quilting::Of(game::testing::CurrentWorld()) &&
      game::Quilting::Of(game::testing::CurrentWorld())->threadContainer) {
    state.stitches = game::Quilting::Of(game::testing::CurrentWorld())->threadContainer->ChildCount();
  }
  if (steps->Plays(ThriftTypes::Tufting) && game::Tufting::Of(game::testing::CurrentWorld()) &&
      game::Tufting::Of(game::testing::CurrentWorld())->Tufts()) {
    const engine::InstancedMeshRenderer& tufts = *game::Tufting::Of(game::testing::CurrentWorld())->Tufts();
    for (const auto& tuft : tufts.Instances()) state.tufts.emplace_back(tuft.pose[3]);
    state.tuftReach = TuftReach(tufts);
  }
  return state;
}

// The bot plays level `level` from its first step to its success panel.
EndState PlayLevel(int level, const Rate& rate, double stallAt) {
  ShippedGame game;
  EndState state;
  if (!game.loaded) return state;
  game.world.Prefs().SetInt("LevelNum", level);
  if (!game.world.LoadSceneNow(0)) return state;
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  bool stalled = false;
  int32_t region = 0;
  size_t tuftsBefore = 0;
  std::optional<double> shownAt;
  while (game.world.Time() < kGameSecondsBudget) {
    game.world.Frame(FrameLength(rate, game.world, stallAt, stalled));
    if (const game::Tufting* tufting = game::Tufting::Of(game::testing::CurrentWorld())) {
      if (tufting->CurRegionInd() != region && tufting->Tufts()) {
        const size_t now = tufting->Tufts()->Count();
        state.tuftsPerRegion.push_back(now - tuftsBefore);
        tuftsBefore = now;
        region = tufting->CurRegionInd();
      }
    }
    const game::UIManager* ui = game::UIManager::Of(game::testing::CurrentWorld());
    if (!shownAt && ui && ui->successGroup->GetNode()->ActiveSelf() && ui->successGroup->alpha >= 1.0f) {
      shownAt = game.world.Time();
      game.world.SetInputSource(nullptr);  // the panel's button would load the next level
    }
    // The final pose is still moving as the panel comes up: it is compared once she holds it.
    if (shownAt && game.world.Time() >= *shownAt + kPoseSettles) {
      std::vector<size_t> regions = std::move(state.tuftsPerRegion);
      // The last region's tufts: no next region counts them.
      if (const game::Tufting* tufting = game::Tufting::Of(game::testing::CurrentWorld());
          tufting && tufting->Tufts()) {
        const size_t now = tufting->Tufts()->Count();
        if (now > tuftsBefore) regions.push_back(now - tuftsBefore);
      }
      state = Capture(game);
      state.tuftsPerRegion = std::move(regions);
      state.finished = true;
      state.seconds = *shownAt;
      break;
    }
  }
  return state;
}

float Farthest(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  float worst = 0.0f;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    worst = std::max(worst, glm::distance(a[i], b[i]));
  return worst;
}

// The farthest any of `these` tufts is from the nearest of `those`.
float WidestGap(const std::vector<glm::vec3>& these, const std::vector<glm::vec3>& those) {
  float widest = 0.0f;
  for (const glm::vec3& tuft : these) {
    float nearest = 1e9f;
    for (const glm::vec3& other : those) nearest = std::min(nearest, glm::distance(tuft, other));
    widest = std::max(widest, nearest);
  }
  return widest;
}

void ExpectSameEnd(const EndState& got, const EndState& want, const Rate& rate) {
  EXPECT_EQ(got.shapesShort, std::vector<std::string>{}) << "a finished line's shapes end at 100";
  ASSERT_EQ(got.garment.size(), want.garment.size());
  EXPECT_LE(Farthest(got.garment, want.garment), kShapePixels) << "the garment's vertices (pixels)";
  ASSERT_EQ(got.stickers.size(), want.stickers.size());
  EXPECT_LE(Farthest(got.stickers, want.stickers), kShapePixels) << "the stickers (pixels)";
  ASSERT_EQ(got.patches.size(), want.patches.size());
  EXPECT_LE(Farthest(got.patches, want.patches), kShapePixels) << "the quilt's patches (pixels)";
  ASSERT_EQ(got.jewels.size(), want.jewels.size());
  const bool stepped = rate.dt >= kReference.dt;  // played in steps of 1/30 s or so, as the reference
  for (size_t k = 0; k < got.jewels.size() && stepped; ++k) {
    ASSERT_EQ(got.jewels[k].size(), want.jewels[k].size()) << "jewel " << k;
    EXPECT_LE(Farthest(got.jewels[k], want.jewels[k]), kShapePixels) << "jewel " << k << " (pixels)";
  }
  EXPECT_EQ(got.stitches, want.stitches);
  ASSERT_EQ(got.tufts.empty(), want.tufts.empty());
  if (want.tufts.empty()) return;
  if (stepped) {
    ASSERT_EQ(got.tuftsPerRegion.size(), want.tuftsPerRegion.size());
    for (size_t r = 0; r < want.tuftsPerRegion.size(); ++r) {
      const float share =
          static_cast<float>(got.tuftsPerRegion[r]) / static_cast<float>(want.tuftsPerRegion[r]);
      EXPECT_NEAR(share, 1.0f, kTuftShare) << "region " << r << ": " << got.tuftsPerRegion[r] << " tufts, "
                                           << want.tuftsPerRegion[r] << " at 30 a second";
    }
  }
  EXPECT_LE(WidestGap(got.tufts, want.tufts), want.tuftReach) << "a tuft of this run far from any at 30";
  EXPECT_LE(WidestGap(want.tufts, got.tufts), want.tuftReach) << "a tuft at 30 far from any of this run";
}

class FrameRate : public ::testing::TestWithParam<int> {};

TEST_P(FrameRate, EveryRateEndsTheLevelAsThirtyASecondDoes) {
  const int level = GetParam();
  const EndState reference = PlayLevel(level, kReference, 0.0);
  ASSERT_TRUE(reference.finished) << "at 30 a second";
  EXPECT_EQ(reference.shapesShort, std::vector<std::string>{}) << "at 30 a second";
  for (const Rate& rate : kRates) {
    SCOPED_TRACE(rate.name);
    const EndState got = PlayLevel(level, rate, reference.seconds / 2.0);
    ASSERT_TRUE(got.finished) << "the bot did not reach the success panel";
    ExpectSameEnd(got, reference, rate);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FrameRate, ::testing::Range(0, testing::kLevelCount),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });

// The shop: the bot walks to the nearest coin it can afford and buys until the coins fall short, at every
// rate, and at one frame a second (a stalled tab) as well, spending the same coins.
TEST(FrameRateShop, TheBotBuysTheSameAtEveryRateAndFinishesEvenAtOneFrameASecond) {
  struct Spent {
    int coins = -1;
    bool done = false;
  };
  auto play = [](const Rate& rate) {
    ShippedGame game;
    Spent spent;
    int shop = -1;
    for (size_t i = 0; i < game.world.SceneList().size(); ++i) {
      if (game.world.SceneList()[i].name == "shop") shop = static_cast<int>(i);
    }
    if (shop < 0 || !game.world.LoadSceneNow(shop)) return spent;
    AutoplayBot bot;
    game.world.SetInputSource(&bot);
    game.world.Frame(rate.dt);
    const int start = game::ShopManager::Of(game::testing::CurrentWorld())->totalTokens;
    bool stalled = false;
    while (game.world.Time() < kGameSecondsBudget) {
      game.world.Frame(FrameLength(rate, game.world, /*stallAt=*/5.0, stalled));
      const game::ShopManager& manager = *game::ShopManager::Of(game::testing::CurrentWorld());
      bool left = false;
      for (const auto& item : manager.Items())
        left = left || (!item->Purchased() && item->tokenVal <= manager.totalTokens);
      if (!left) {
        spent.coins = start - manager.totalTokens;
        spent.done = true;
        break;
      }
    }
    return spent;
  };
  const Spent reference = play(kReference);
  ASSERT_TRUE(reference.done);
  std::vector<Rate> rates(std::begin(kRates), std::end(kRates));
  rates.push_back({"one frame a second", 1.0f});
  for (const Rate& rate : rates) {
    SCOPED_TRACE(rate.name);
    const Spent got = play(rate);
    EXPECT_TRUE(got.done) << "coins left for an item";
    EXPECT_EQ(got.coins, reference.coins);
  }
}

}  // namespace
}  // namespace app
