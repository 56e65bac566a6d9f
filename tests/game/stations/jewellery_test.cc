// The jewellery station on tests/fixtures/game/jewellery_scene.json: both levels are one Accessories step; the
// station has four hooks under Rack/Hooks (Hook2 half a unit deeper than the others) and two designs, ChainA
// (five points, the scene's jewel) and ChainB (three points). The camera looks along +z from z = -10.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/flow/highlight_colors.h"
#include "game/flow/level_progress_bar.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::FramesUntil;
using testing::Game;
using testing::GameWorld;
using testing::SceneJson;

constexpr const char* kFixture = "jewellery_scene.json";

AccessoriesController& Station() {
  return *AccessoriesController::Of(game::testing::CurrentWorld());
}

SceneJson& StationFields(SceneJson& scene) {
  return testing::ComponentFields(scene, "Jewellery", "AccessoriesController");
}

// Keeps only the first `count` hooks.
std::function<void(SceneJson&)> WithHooks(size_t count) {
  return [count](SceneJson& scene) {
    SceneJson& hooks = StationFields(scene)["hooks"];
    hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(count), hooks.end());
  };
}

glm::vec2 ScreenPointOf(GameWorld& game, const engine::Node& node) {
  return glm::vec2(engine::Camera::Main(game.world)->WorldToScreen(node.Position()));
}

// From the scene load to the first jewel in play, its first end under the finger.
void ReachDragging(GameWorld& game) {
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  game.world.Input().QueuePointerMove({100.0f, 100.0f});
  game.Frame();
  game.Frame();
  ASSERT_NE(Station().CurStud(), nullptr);
}

// The finger goes to the current hook; the frames until the snap is over (the station plays again or the
// step has moved on).
void HangOnCurrentHook(GameWorld& game) {
  int hook = Station().CurHookInd();
  game.world.Input().QueuePointerMove(ScreenPointOf(game, *Station().CurHook()));
  game.Frame();
  ASSERT_EQ(Game().gameState, GameState::Transition) << "hook " << hook << " did not lock";
  FramesUntil(game, [&] { return Station().CurHookInd() == hook + 1; });
  game.Frame();
}

std::vector<Rope*> JewelsUnderRack(GameWorld& game) {
  std::vector<Rope*> jewels;
  for (engine::Node* child : game.Node("Rack").Children()) {
    if (Rope* rope = child->GetComponent<Rope>()) jewels.push_back(rope);
  }
  return jewels;
}

TEST(JewelleryStation, EntersWithTheTornGarmentTheHooksTheCameraAndTheJewelChoice) {
  GameWorld game(kFixture);
  game.Frame();
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Accessories);
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_FALSE(game.Node("Jean").ActiveSelf());
  EXPECT_TRUE(game.Node("TornJean").ActiveSelf());
  EXPECT_TRUE(game.Node("Cameras/AccessoriesCam").ActiveSelf());
  EXPECT_TRUE(game.Node("Rack/Hooks/Hook3").ActiveSelf());
  EXPECT_EQ(game.Get<LevelProgressBar>("Canvas/Progress").Markers().size(), 1u);
  EXPECT_TRUE(JewelsUnderRack(game).empty());

  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Strip/Header").text, "CHOOSE JEWEL");
  ASSERT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 2u);
  EXPECT_EQ(game.Node("Canvas/Strip/Content").Child(1)->Name(), "Accessory1");
  EXPECT_EQ(game.Get<engine::Image>("Canvas/Strip/Content/Accessory1/Frame/Icon").sprite,
            game.world.FindAsset("DressIconB"));
  EXPECT_FALSE(game.Node("Canvas/NextButton").ActiveSelf());
  // Nothing was applied: the scene's jewel is in play, under the hook's grandparent, hanging from its first
  // end at initPos.
  ASSERT_EQ(JewelsUnderRack(game).size(), 1u);
  EXPECT_EQ(JewelsUnderRack(game)[0]->GetNode()->Name(), "ChainA");
  game.Frames(20);
  ASSERT_FALSE(JewelsUnderRack(game)[0]->ropePoints.empty());
  testing::ExpectNear(JewelsUnderRack(game)[0]->ropePoints.front()->GetNode()->Position(), Station().initPos,
                      1e-5f);
  EXPECT_EQ(Station().CurHook(), &game.Node("Rack/Hooks/Hook0"));
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 0);
}

TEST(JewelleryStation, LocksUnderTwentyPixelsFromTheHookOnScreen) {
  struct Case {
    glm::vec2 offset;
    bool locks;
  };
  const std::vector<Case> cases = {
      {{20.0f, 0.0f}, false},  {{19.9f, 0.0f}, true},  {{0.0f, -20.0f}, false},
      {{12.0f, 16.0f}, false}, {{11.9f, 16.0f}, true}, {{0.0f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
    GameWorld game(kFixture);
    ReachDragging(game);
    game.world.Input().QueuePointerMove(ScreenPointOf(game, game.Node("Rack/Hooks/Hook0")) + c.offset);
    game.Frame();
    EXPECT_EQ(Game().gameState == GameState::Transition, c.locks);
  }
}

// A quick stroke across the hook: the finger seen 60 pixels to its left, then 60 to its right, `passing`
// pixels above it on the way. A frame of 0.1 s is played in steps that see the finger once; its lock takes the
// way the finger went, as the frames between would have at 30 a second. A frame of 1/30 s or less looks at
// the finger alone, as ever; a fresh press is no stroke.
TEST(JewelleryStation, OverALongFrameTheLockTakesTheWayTheFingerWent) {
  struct Case {
    const char* name;
    float dt;
    float passing;
    bool pressed;
    bool locks;
  };
  const Case cases[] = {
      {"a long frame, over the hook", 0.1f, 10.0f, false, true},
      {"a long frame, past the hook", 0.1f, 25.0f, false, false},
      {"a long frame, a fresh press beyond it", 0.1f, 10.0f, true, false},
      {"a frame of 1/30 s, over the hook", 1.0f / 30.0f, 10.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld game(kFixture);
    ReachDragging(game);
    const glm::vec2 hook = ScreenPointOf(game, game.Node("Rack/Hooks/Hook0"));
    if (c.pressed) game.world.Input().QueuePointerUp();
    game.world.Input().QueuePointerMove(hook + glm::vec2(-60.0f, c.passing));
    game.Frame();
    ASSERT_EQ(Game().gameState, GameState::Playing);
    if (c.pressed) {
      game.world.Input().QueuePointerDown(hook + glm::vec2(60.0f, c.passing));
    } else {
      game.world.Input().QueuePointerMove(hook + glm::vec2(60.0f, c.passing));
    }
    game.world.Frame(c.dt);
    EXPECT_EQ(Game().gameState == GameState::Transition, c.locks);
  }
}

TEST(JewelleryStation, TheLockWatchesTheFingerNotTheStudAndNotTheHooksDepth) {
  GameWorld game(kFixture, [](SceneJson& scene) {
    // The deep hook first.
    SceneJson& hooks = StationFields(scene)["hooks"];
    std::swap(hooks[0], hooks[2]);
  });
  ReachDragging(game);
  engine::Node& hook = game.Node("Rack/Hooks/Hook2");
  ASSERT_EQ(Station().CurHook(), &hook);
  // The stud right on the hook with the finger away: no lock.
  Station().CurStud()->GetNode()->SetPosition(hook.Position());
  Station().CheckLock();
  EXPECT_EQ(Game().gameState, GameState::Playing);

  // The finger on the hook's screen point: the stud, on the plane z = 0, is not on the deeper hook, yet it
  // locks.
  game.world.Input().QueuePointerMove(ScreenPointOf(game, hook));
  game.Frame();
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_GT(glm::distance(Station().StudPos(), hook.Position()), 0.4f);
  EXPECT_NEAR(Station().StudPos().z, 0.0f, 1e-4f);
}

TEST(JewelleryStation, TwoHooksTakeOneJewelEndToEndAndTheLevelCompletes) {
  GameWorld game(kFixture, WithHooks(2));
  ReachDragging(game);
  Rope* jewel = Station().CurJewel();
  RopePoint* first = Station().CurStud();
  EXPECT_EQ(first, jewel->ropePoints.front().Get());

  HangOnCurrentHook(game);
  // The end sits on the hook, which turned green, swelled and hid.
  testing::ExpectNear(first->GetNode()->Position(), game.Node("Rack/Hooks/Hook0").Position(), 1e-5f);
  EXPECT_FALSE(game.Node("Rack/Hooks/Hook0").ActiveSelf());
  EXPECT_EQ(game.Get<engine::SpriteRenderer>("Rack/Hooks/Hook0").OwnMaterial().MainColor(),
            engine::Color(0, 1, 0, 1));
  EXPECT_EQ(Game().gameState, GameState::Playing);
  EXPECT_EQ(Station().CurJewel(), jewel);
  game.Frame();
  EXPECT_EQ(Station().CurStud(), jewel->ropePoints.back().Get());

  HangOnCurrentHook(game);
  EXPECT_EQ(JewelsUnderRack(game).size(), 1u);
  testing::ExpectNear(jewel->ropePoints.back()->GetNode()->Position(),
                      game.Node("Rack/Hooks/Hook1").Position(), 1e-5f);
  // The strip closes, the level completes and stores the next one.
  EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
  FramesUntil(game, [&] { return game.world.Prefs().GetInt("LevelNum") == 1; });
  EXPECT_TRUE(game.Node("Cameras/FinalCam").ActiveSelf());
  EXPECT_EQ(Game().gameState, GameState::Transition);
}

TEST(JewelleryStation, FourHooksTakeTwoJewelsAndTheFirstFreezesASecondAfterItsSecondEnd) {
  GameWorld game(kFixture);
  ReachDragging(game);
  Rope* firstJewel = Station().CurJewel();
  HangOnCurrentHook(game);
  HangOnCurrentHook(game);
  // A fresh jewel at initPos for hooks 2 and 3; the first one hangs, still swinging.
  ASSERT_EQ(JewelsUnderRack(game).size(), 2u);
  Rope* secondJewel = Station().CurJewel();
  EXPECT_NE(secondJewel, firstJewel);
  EXPECT_EQ(Station().CurHook(), &game.Node("Rack/Hooks/Hook2"));
  EXPECT_FALSE(firstJewel->Sticked());
  // Hook 1's snap ended two frames ago: the freeze is due a second after it.
  game.Frames(55);
  EXPECT_FALSE(firstJewel->Sticked());
  game.Frames(6);
  EXPECT_TRUE(firstJewel->Sticked());

  HangOnCurrentHook(game);
  HangOnCurrentHook(game);
  EXPECT_EQ(JewelsUnderRack(game).size(), 2u);
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
  // The last jewel freezes a second after the last hook, as the model takes her pose.
  EXPECT_FALSE(secondJewel->Sticked());
  EXPECT_GE(FramesUntil(
                game, [&] { return secondJewel->Sticked(); }, 62),
            55);
}

TEST(JewelleryStation, AFrozenJewelNoLongerMovesWhenItsEndIsMoved) {
  GameWorld game(kFixture);
  ReachDragging(game);
  Rope* jewel = Station().CurJewel();
  HangOnCurrentHook(game);
  HangOnCurrentHook(game);
  FramesUntil(game, [&] { return jewel->Sticked(); });
  std::vector<glm::vec3> hung;
  for (const auto& point : jewel->ropePoints) hung.push_back(point->GetNode()->Position());
  jewel->ropePoints.front()->GetNode()->SetPosition({-3.0f, 4.0f, 0.0f});
  game.Frames(30);
  for (size_t i = 1; i < hung.size(); ++i) {
    testing::ExpectNear(jewel->ropePoints[i]->GetNode()->Position(), hung[i], 0.0f);
  }
}

TEST(JewelleryStation, ADesignPickedWhileAJewelIsHalfHungReplacesItAndGoesOnFromTheNextHook) {
  GameWorld game(kFixture);
  ReachDragging(game);
  Rope* halfHung = Station().CurJewel();
  HangOnCurrentHook(game);

  game.Tap("Canvas/Strip/Content/Accessory1");
  game.Frame();
  game.Frame();
  EXPECT_EQ(game.Node("Canvas/Strip/Content/Accessory1").GetComponent<engine::Image>()->color,
            kHighlightSelected);
  EXPECT_EQ(UIManager::Of(game::testing::CurrentWorld())->SelButtonInd(), 1);
  // The old jewel is hidden with its hooked end where it was; the new one is ChainB.
  EXPECT_FALSE(halfHung->GetNode()->ActiveSelf());
  testing::ExpectNear(halfHung->ropePoints.front()->GetNode()->Position(),
                      game.Node("Rack/Hooks/Hook0").Position(), 1e-5f);
  Rope* picked = Station().CurJewel();
  ASSERT_NE(picked, halfHung);
  EXPECT_EQ(picked->GetNode()->Name(), "ChainB");
  EXPECT_EQ(Station().CurHookInd(), 1);

  // Its first end goes to hook 1; then the pairing follows the hook index: hook 2 brings a fresh ChainB.
  game.Frame();
  EXPECT_EQ(Station().CurStud(), picked->ropePoints.front().Get());
  HangOnCurrentHook(game);
  testing::ExpectNear(picked->ropePoints.front()->GetNode()->Position(),
                      game.Node("Rack/Hooks/Hook1").Position(), 1e-5f);
  EXPECT_NE(Station().CurJewel(), picked);
  EXPECT_EQ(Station().CurJewel()->GetNode()->Name(), "ChainB");
  EXPECT_EQ(JewelsUnderRack(game).size(), 3u);
}

TEST(JewelleryStation, ASingleDesignMakesNoButtonsAndTheScenesJewelPlays) {
  GameWorld game(kFixture, [](SceneJson& scene) {
    SceneJson& designs = StationFields(scene)["accessoriesDatas"];
    designs.erase(designs.begin() + 1);
    StationFields(scene)["jewel"] = "@ChainB";
  });
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  EXPECT_TRUE(game.Node("Canvas/Strip").ActiveSelf());
  EXPECT_EQ(game.Get<engine::Label>("Canvas/Strip/Header").text, "CHOOSE JEWEL");
  EXPECT_EQ(game.Node("Canvas/Strip/Content").ChildCount(), 0u);
  EXPECT_EQ(Station().CurJewel()->GetNode()->Name(), "ChainB");
}

TEST(JewelleryStation, TheRopeRestsOutsideAJewelleryStep) {
  GameWorld game(kFixture);
  ReachDragging(game);
  Rope* jewel = Station().CurJewel();
  glm::vec3 middle = jewel->ropePoints[2]->GetNode()->Position();
  Game().curThriftType = ThriftTypes::Cutting;
  game.Frames(10);
  testing::ExpectNear(jewel->ropePoints[2]->GetNode()->Position(), middle, 0.0f);
}

}  // namespace
}  // namespace game
