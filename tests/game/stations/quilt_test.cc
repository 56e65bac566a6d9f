// The quilt stations on tests/fixtures/game/quilt_scene.json. Level 0 is one QuiltingAlign step, level 1 one
// Quilting step. The alignment camera looks straight down (240 pixels a unit, world x to the right, world z
// up the screen): two loose patches (ids 1 and 2) lie on the tray at z = -4, their places on the board at
// z = 1 (Place1 turned 30°). The quilting station sews Line0 (one straight segment 3 units long) and then
// Line1 (two segments of 1.5 units with a right-angled bend at its middle anchor); 4 punches a segment,
// moveSpeed 0.5, rotSpeed 90.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/level_progress_bar.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilt_piece.h"
#include "game/stations/quilt/quilting.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::ExpectNear;
using testing::FramesUntil;
using testing::Game;
using testing::GameWorld;
using testing::kDt;

constexpr const char* kFixture = "quilt_scene.json";

QuiltAlign& Align() {
  return *QuiltAlign::Of(game::testing::CurrentWorld());
}
Quilting& Sewing() {
  return *Quilting::Of(game::testing::CurrentWorld());
}

glm::vec2 Screen(GameWorld& game, glm::vec3 world) {
  return glm::vec2(engine::Camera::Main(game.world)->WorldToScreen(world));
}

QuiltPiece& Piece(GameWorld& game, const std::string& name) {
  const bool place = name.starts_with("Place");
  return game.Get<QuiltPiece>(std::string("Quilt/") + (place ? "Places/" : "Patches/") + name);
}

float AngleBetween(glm::quat a, glm::quat b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Level 0 at play: the entry has run in the first frame.
void ReachAligning(GameWorld& game) {
  game.Frame();
  ASSERT_EQ(Game().curThriftType, ThriftTypes::QuiltingAlign);
  ASSERT_EQ(Game().gameState, GameState::Playing);
}

// The finger goes down on the patch and stays; the patch is picked up in that frame.
void PickUp(GameWorld& game, const std::string& patch) {
  game.world.Input().QueuePointerDown(Screen(game, Piece(game, patch).GetNode()->Position()));
  game.Frame();
  ASSERT_EQ(Align().SelQuiltPiece(), &Piece(game, patch));
}

// The finger moves to `world` (on the board or tray) and stays there `frames` frames.
void DragTo(GameWorld& game, glm::vec3 world, int frames) {
  game.world.Input().QueuePointerMove(Screen(game, world));
  game.Frames(frames);
}

void DropAt(GameWorld& game, glm::vec2 screen) {
  game.world.Input().QueuePointerMove(screen);
  game.Frame();
  game.world.Input().QueuePointerUp();
  game.Frame();
}

// --- pick-up -----------------------------------------------------------------------------------------------

TEST(QuiltAlignPickUp, OnlyALoosePatchIsPickedUpAndItStaysPutInThatFrame) {
  struct Case {
    const char* name;
    glm::vec3 at;
    const char* picked;  // null: nothing
  };
  for (const Case& c :
       {Case{"a place", {-1.0f, 0.0f, 1.0f}, nullptr}, Case{"the bare board", {0.0f, 0.0f, -1.0f}, nullptr},
        Case{"off the board and tray", {0.0f, 0.0f, 2.4f}, nullptr},
        Case{"a loose patch", {-1.0f, 0.0f, -4.0f}, "Patch1"}}) {
    SCOPED_TRACE(c.name);
    GameWorld game(kFixture);
    ReachAligning(game);
    game.world.Input().QueuePointerDown(Screen(game, c.at));
    game.Frame();
    if (!c.picked) {
      EXPECT_EQ(Align().SelQuiltPiece(), nullptr);
      continue;
    }
    QuiltPiece& patch = Piece(game, c.picked);
    ASSERT_EQ(Align().SelQuiltPiece(), &patch);
    EXPECT_FALSE(patch.GetComponent<engine::Collider>()->Enabled());
    EXPECT_TRUE(patch.GetComponent<engine::RigidBody>()->isKinematic);
    EXPECT_FALSE(patch.GetComponent<engine::RigidBody>()->useGravity);
    ExpectNear(Align().LastPiecePos(), glm::vec3(-1.0f, 0.0f, -4.0f), 1e-4f);
    ExpectNear(patch.GetNode()->Position(), glm::vec3(-1.0f, 0.0f, -4.0f), 1e-4f);
  }
}

// --- the drag ----------------------------------------------------------------------------------------------

TEST(QuiltAlignDrag, AFastFingerLeavesThePatchTrailingAtFiveUnitsASecond) {
  GameWorld game(kFixture);
  ReachAligning(game);
  PickUp(game, "Patch1");
  // 3 units in one frame: the patch makes 5 × dt a frame towards the point 0.1 in front of the board.
  const glm::vec3 target(-1.0f, 0.1f, -1.0f);
  glm::vec3 start = Piece(game, "Patch1").GetNode()->Position();
  DragTo(game, {-1.0f, 0.0f, -1.0f}, 30);
  ExpectNear(Align().TarPos(), target, 1e-3f);
  glm::vec3 at = Piece(game, "Patch1").GetNode()->Position();
  EXPECT_NEAR(glm::distance(at, start), 30 * 5.0f * kDt, 1e-3f);
  EXPECT_NEAR(glm::distance(at, target), glm::distance(start, target) - 2.5f, 1e-3f);
  // It catches up once the finger rests: exactly on the target.
  game.Frames(10);
  ExpectNear(Piece(game, "Patch1").GetNode()->Position(), target, 1e-5f);
}

TEST(QuiltAlignDrag, AFingerOffTheGroundKeepsTheLastTargetEvenFromTheLastDrag) {
  GameWorld game(kFixture);
  ReachAligning(game);
  PickUp(game, "Patch1");
  // No drag has met the ground yet: the patch waits where it was picked up.
  DragTo(game, {2.2f, 0.0f, 0.0f}, 30);
  ExpectNear(Piece(game, "Patch1").GetNode()->Position(), glm::vec3(-1.0f, 0.0f, -4.0f), 1e-6f);
  DragTo(game, {-1.0f, 0.0f, -2.0f}, 30);
  // Let go on the bare board: a wrong drop; the patch flies back.
  game.world.Input().QueuePointerUp();
  game.Frames(60);
  const glm::vec3 left = Align().TarPos();
  ExpectNear(left, glm::vec3(-1.0f, 0.1f, -2.0f), 1e-3f);

  PickUp(game, "Patch2");
  // Beyond the board's right edge: the ray meets no ground, and the patch heads for the old target.
  DragTo(game, {2.2f, 0.0f, 0.0f}, 60);
  ExpectNear(Align().TarPos(), left, 1e-6f);
  ExpectNear(Piece(game, "Patch2").GetNode()->Position(), left, 1e-4f);
}

// --- drops -------------------------------------------------------------------------------------------------

TEST(QuiltAlignDrop, OnItsOwnPlaceThePatchGlidesInAThirdOfASecondAndTakesThePlacesTurn) {
  GameWorld game(kFixture);
  ReachAligning(game);
  PickUp(game, "Patch1");
  DragTo(game, {-1.0f, 0.0f, 1.0f}, 70);
  game.world.Input().QueuePointerUp();
  game.Frame();
  QuiltPiece& patch = Piece(game, "Patch1");
  const engine::Node& place = *Piece(game, "Place1").GetNode();
  EXPECT_TRUE(patch.connected);
  EXPECT_EQ(Align().SelQuiltPiece(), nullptr);
  game.Frames(9);
  // Half way at 1/6 s: the patch came down from 0.1 above its place and turns by 30° in all.
  EXPECT_GT(glm::distance(patch.GetNode()->Position(), place.Position()), 0.01f);
  EXPECT_GT(AngleBetween(patch.GetNode()->Rotation(), place.Rotation()), 5.0f);
  game.Frames(11);
  ExpectNear(patch.GetNode()->Position(), place.Position(), 1e-5f);
  EXPECT_LT(AngleBetween(patch.GetNode()->Rotation(), place.Rotation()), 0.1f);
  // Locked in: its collider stays off and it stays kinematic, and a press there picks nothing up.
  game.Frames(60);
  ExpectNear(patch.GetNode()->Position(), place.Position(), 1e-5f);
  game.world.Input().QueuePointerDown(Screen(game, place.Position()));
  game.Frame();
  EXPECT_EQ(Align().SelQuiltPiece(), nullptr);
}

// A wrong drop flies back (its path as below) flashing red with its buzz; it ends in its own colour.
TEST(QuiltAlignDrop, AnywhereElseThePatchFliesBackAboveItsPickUpInAFifthOfASecondAndFalls) {
  struct Case {
    const char* name;
    glm::vec3 at;
  };
  for (const Case& c :
       {Case{"another patch's place", {1.0f, 0.0f, 1.0f}}, Case{"a loose patch", {1.0f, 0.0f, -4.0f}},
        Case{"the bare board", {0.0f, 0.0f, -1.5f}}, Case{"off everything", {0.0f, 0.0f, 2.4f}}}) {
    SCOPED_TRACE(c.name);
    // The patch drawn, so that its flash shows.
    GameWorld game(kFixture, [](testing::SceneJson& scene) {
      testing::FindNodeJson(scene, "Patch1")->operator[]("components").push_back({{"type", "MeshRenderer"}});
    });
    ReachAligning(game);
    PickUp(game, "Patch1");
    DragTo(game, {-1.0f, 0.0f, -2.0f}, 40);
    QuiltPiece& patch = Piece(game, "Patch1");
    auto* renderer = patch.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const engine::Color own = renderer->OwnMaterial().MainColor();
    DropAt(game, Screen(game, c.at));
    EXPECT_FALSE(patch.connected);
    EXPECT_EQ(Align().SelQuiltPiece(), nullptr);
    EXPECT_TRUE(patch.GetComponent<engine::Collider>()->Enabled());
    EXPECT_FALSE(patch.GetComponent<engine::RigidBody>()->isKinematic);
    EXPECT_TRUE(patch.GetComponent<engine::RigidBody>()->useGravity);
    // The move ends 0.2 above the pick-up point after 0.2 s (the frame it began in counts as one).
    game.Frames(11);
    ExpectNear(patch.GetNode()->Position(), glm::vec3(-1.0f, 0.2f, -4.0f), 0.01f);
    const engine::Color flashed = renderer->CurrentMaterial()->MainColor();
    EXPECT_LT(flashed.g, own.g - 0.2f) << "red at the height of its flash";
    // Then it falls back onto the tray under gravity: about 0.2 s for 0.2 units.
    game.Frames(40);
    ExpectNear(patch.GetNode()->Position(), glm::vec3(-1.0f, 0.0f, -4.0f), 1e-3f);
    EXPECT_EQ(renderer->CurrentMaterial()->MainColor(), own);
  }
}

TEST(QuiltAlignExit, TheLastDropHandsOverAtOnceAndHidesTheTrayAFrameLaterWhileThePatchGlides) {
  GameWorld game(kFixture);
  ReachAligning(game);
  for (const char* name : {"Patch1", "Patch2"}) {
    PickUp(game, name);
    glm::vec3 place = Piece(game, std::string("Place") + name[5]).GetNode()->Position();
    DragTo(game, place, 70);
    if (std::string(name) == "Patch1") {
      game.world.Input().QueuePointerUp();
      game.Frames(30);
      EXPECT_EQ(Game().gameState, GameState::Playing);
      continue;
    }
    game.world.Input().QueuePointerUp();
    game.Frame();
  }
  EXPECT_EQ(Game().gameState, GameState::Transition) << "in the frame of the last drop";
  EXPECT_TRUE(game.Node("Quilt/Tray").ActiveSelf());
  EXPECT_EQ(Game().curThriftType, ThriftTypes::QuiltingAlign);
  game.Frame();
  EXPECT_FALSE(game.Node("Quilt/Tray").ActiveSelf());
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Quilting);
  EXPECT_GT(
      glm::distance(Piece(game, "Patch2").GetNode()->Position(), Piece(game, "Place2").GetNode()->Position()),
      1e-3f)
      << "the last patch still glides";
  EXPECT_TRUE(game.Node("Quilt/Tools/Gun").ActiveSelf()) << "the quilting station's entry has begun";
  // A press now picks nothing up.
  game.world.Input().QueuePointerDown(Screen(game, {1.0f, 0.0f, -4.0f}));
  game.Frame();
  EXPECT_EQ(Align().SelQuiltPiece(), nullptr);
}

// --- the entry ---------------------------------------------------------------------------------------------

TEST(QuiltAlignEntry, PlaysInTheSameFrameUnlessTheCuttingToolsMustLeaveFirst) {
  for (bool toolsOut : {false, true}) {
    SCOPED_TRACE(toolsOut ? "cutting tools on the stand" : "no cutting tools");
    GameWorld game(kFixture);
    game.Frame();
    engine::Node* tools = game.world.SceneRoot().CreateChild("CuttingTools");
    tools->SetPosition({0.5f, 0.0f, 0.0f});
    tools->SetActive(toolsOut);
    Cutting* cutting = game.world.SceneRoot().CreateChild("Cutting")->AddComponent<Cutting>();
    game.Frame();
    ASSERT_EQ(Cutting::Of(game::testing::CurrentWorld()), cutting);
    cutting->cuttingTools = tools;
    Game().StartTask(Align().StartLevel());
    EXPECT_TRUE(game.Node("Quilt/Tools").ActiveSelf());
    EXPECT_EQ(Game().curCam.Get(), &game.Node("Cameras/QuiltAlignCam"));
    if (!toolsOut) {
      EXPECT_EQ(Game().gameState, GameState::Playing);
      continue;
    }
    EXPECT_EQ(Game().gameState, GameState::Transition);
    int frames = FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
    EXPECT_NEAR(frames, 20, 1);
    EXPECT_FALSE(tools->ActiveSelf());
    ExpectNear(tools->Position(), glm::vec3(5.5f, 0.0f, 0.0f), 1e-5f);
  }
}

// --- sewing ------------------------------------------------------------------------------------------------

// Level 1 (the Quilting step alone) at play: the gun on Line0's first anchor.
void ReachSewing(GameWorld& game) {
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  ASSERT_EQ(Game().curThriftType, ThriftTypes::Quilting);
}

size_t Stitches(GameWorld& game) {
  return game.Node("Quilt/Threads").ChildCount();
}

TEST(QuiltingSew, FourPunchesASegmentLeaveFourStitchesWhereTheLiftFirstPasses08) {
  GameWorld game(kFixture, {}, 1);
  ReachSewing(game);
  // Without an alignment before it, the sewing builds its guides itself; they show while it sews.
  ASSERT_EQ(Sewing().QltLRs().size(), Sewing().quiltPts.size());
  for (const auto& guide : Sewing().QltLRs()) EXPECT_TRUE(guide->IsActiveAndEnabled());
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  std::vector<float> at;
  while (Sewing().CurSewInd() == 0 && at.size() < 10) {
    size_t before = Stitches(game);
    game.Frame();
    if (Stitches(game) > before) {
      at.push_back(Sewing().SewTime());
      engine::Node* stitch = game.Node("Quilt/Threads").Child(Stitches(game) - 1);
      ExpectNear(stitch->Position(), Sewing().SewPos() + glm::vec3(0.0f, 0.001f, 0.0f), 1e-5f);
    }
  }
  ASSERT_EQ(at.size(), 4u);
  for (size_t k = 0; k < at.size(); ++k) {
    EXPECT_NEAR(at[k], (static_cast<float>(k) + 0.295f) / 4.0f, 0.5f * kDt + 1e-3f) << k;
  }
}

TEST(QuiltingSew, ASegmentTakesTwoSecondsOfHoldingWhateverItsLength) {
  GameWorld game(kFixture, {}, 1);
  ReachSewing(game);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  // Line0's one segment is 3 units long; Line1's are 1.5.
  int line0 = FramesUntil(game, [] { return Sewing().CurSewInd() == 1; });
  EXPECT_NEAR(line0, 120, 1);  // 120 steps of 1/120 may fall short of 1 by a rounding
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  int segment = FramesUntil(game, [] { return Sewing().CurSewNodeInd() == 1; });
  EXPECT_NEAR(segment, 120, 1);
}

TEST(QuiltingSew, LettingGoFreezesTheGunAndTheNeedleAndHoldingAgainGoesOn) {
  GameWorld game(kFixture, {}, 1);
  ReachSewing(game);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  game.Frames(40);
  game.world.Input().QueuePointerUp();
  game.Frame();
  const float t = Sewing().SewTime();
  const glm::vec3 gun = game.Node("Quilt/Tools/Gun").Position();
  const glm::vec3 needle = game.Node("Quilt/Tools/Gun/Needle").LocalPosition();
  const size_t stitches = Stitches(game);
  EXPECT_GT(needle.y, 0.0f);
  game.Frames(60);
  EXPECT_EQ(Sewing().SewTime(), t);
  ExpectNear(game.Node("Quilt/Tools/Gun").Position(), gun, 1e-6f);
  ExpectNear(game.Node("Quilt/Tools/Gun/Needle").LocalPosition(), needle, 1e-6f);
  EXPECT_EQ(Stitches(game), stitches);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  game.Frame();
  EXPECT_NEAR(Sewing().SewTime(), t + 0.5f * kDt, 1e-5f);
}

TEST(QuiltingSew, ASlowFrameOverAHumpStillMakesItsStitch) {
  GameWorld game(kFixture, {}, 1);
  ReachSewing(game);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  // At 60 frames a second up to t = 0.3 (the second hump is above 0.8 from t = 0.324 to 0.426)...
  FramesUntil(game, [] { return Sewing().SewTime() >= 0.3f; });
  EXPECT_EQ(Stitches(game), 1u);
  // ...then one slow frame (a quarter of a second) straight past it to t = 0.43, and on at 60 again. The world
  // plays it in steps of 1/30 s or less, so the gun passes the hump's top in one of them and sews it: the
  // line gets the four stitches it gets at 60 frames a second.
  game.world.Frame(0.25f);
  EXPECT_EQ(Stitches(game), 2u);
  FramesUntil(game, [] { return Sewing().CurSewInd() == 1; });
  EXPECT_EQ(Stitches(game), 4u);
}

TEST(QuiltingSew, OnASharpBendTheGunsTurnLagsAtRotSpeedWhileItsPositionFollows) {
  GameWorld game(kFixture, {}, 1);
  ReachSewing(game);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  FramesUntil(game, [] { return Sewing().CurSewInd() == 1; });
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  FramesUntil(game, [] { return Sewing().CurSewNodeInd() == 1; });
  // Round the right-angled bend: the wanted rotation turns by 90° at once, the gun by 1.5° a frame.
  const engine::Node& gun = game.Node("Quilt/Tools/Gun");
  game.Frame();
  float lag = AngleBetween(gun.Rotation(), Sewing().SewRot());
  EXPECT_GT(lag, 80.0f);
  ExpectNear(gun.Position(), Sewing().SewPos(), 1e-6f);
  game.Frames(10);
  float later = AngleBetween(gun.Rotation(), Sewing().SewRot());
  EXPECT_NEAR(lag - later, 10 * 90.0f * kDt, 2.0f);
  ExpectNear(gun.Position(), Sewing().SewPos(), 1e-6f);
}

TEST(QuiltingExit, WithoutAnAlignmentStationTheSewingCameraStays) {
  GameWorld game(
      kFixture,
      [](testing::SceneJson& scene) {
        testing::FindNodeJson(scene, "QuiltAlign")->erase("components");
        // Level 0 aligns, which a scene without the alignment station cannot play: it sews as well.
        testing::ComponentFields(scene, "Level0", "LevelDIYHandler")["dIYDatas"][0]["thriftTypes"] =
            "Quilting";
      },
      1);
  ReachSewing(game);
  ASSERT_EQ(QuiltAlign::Of(game::testing::CurrentWorld()), nullptr);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  FramesUntil(
      game, [] { return Sewing().CurSewInd() == 2; }, 900);
  EXPECT_EQ(Game().curCam.Get(), &game.Node("Cameras/QuiltCam"));
  FramesUntil(game, [] { return Game().CurDIYInd() == 1; });
}

TEST(QuiltingExit, ThePrintShowsAtTheEndOfTheLastLineAndTheGunLeavesHalfASecondLater) {
  GameWorld game(kFixture, {}, 1);
  ReachSewing(game);
  game.world.Input().QueuePointerDown({540.0f, 900.0f});
  FramesUntil(
      game, [] { return Sewing().CurSewInd() == 2; }, 900);
  game.world.Input().QueuePointerUp();
  const engine::SkinnedMeshRenderer& garment = game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth");
  EXPECT_TRUE(garment.HasOwnMaterial()) << "the renderer's own copy, not the shared material";
  const engine::Material* cloth = garment.CurrentMaterial();
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(cloth->GetTexture("_SecondaryTex"), Game().printClothCam->targetTexture) << "the target itself";
  EXPECT_EQ(cloth->GetFloat("_HasSecondary"), 1.0f);
  EXPECT_EQ(Game().gameState, GameState::Transition);
  // The camera goes back to the alignment station's.
  EXPECT_EQ(Game().curCam.Get(), &game.Node("Cameras/QuiltAlignCam"));
  const glm::vec3 end = game.Node("Quilt/Tools/Gun").Position();
  game.Frames(29);
  ExpectNear(game.Node("Quilt/Tools/Gun").Position(), end, 1e-6f);
  game.Frames(22);
  ExpectNear(game.Node("Quilt/Tools/Gun").Position(), end + glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f);
  EXPECT_FALSE(game.Node("Quilt/Tools/Gun").ActiveSelf());
  FramesUntil(game, [] { return Game().CurDIYInd() == 1; });
  EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 0) << "the level is complete";
}

// --- the whole step ----------------------------------------------------------------------------------------

TEST(QuiltStep, AnAlignmentStepBuildsTheGuidesSewsAfterItAndAdvancesTheBarTwice) {
  GameWorld game(kFixture);
  ReachAligning(game);
  EXPECT_EQ(Game().GetLevelCount(), 2);
  EXPECT_EQ(Game().levelProgress->ProgressInd(), 0);
  // The guides: eleven points a segment, offsets from the line's first point.
  ASSERT_EQ(Sewing().QltLRs().size(), 2u);
  for (size_t line = 0; line < 2; ++line) {
    const engine::PolylineRenderer& guide = *Sewing().QltLRs()[line];
    EXPECT_EQ(guide.PositionCount(), line == 0 ? 11 : 22);
    EXPECT_EQ(guide.GetPosition(0), glm::vec3(0.0f));
    const engine::Node& first = game.Node("Quilt/Lines/Line" + std::to_string(line) + "/A0");
    ExpectNear(guide.GetNode()->Position(), first.Position(), 1e-5f);
    EXPECT_TRUE(guide.IsActiveAndEnabled());
  }
  for (const char* name : {"Patch1", "Patch2"}) {
    PickUp(game, name);
    DragTo(game, Piece(game, std::string("Place") + name[5]).GetNode()->Position(), 70);
    game.world.Input().QueuePointerUp();
    game.Frame();
  }
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
  EXPECT_EQ(Game().curThriftType, ThriftTypes::Quilting);
  EXPECT_EQ(Game().levelProgress->ProgressInd(), 1);
  EXPECT_EQ(Game().curCam.Get(), &game.Node("Cameras/QuiltCam"));
  for (const auto& guide : Sewing().QltLRs()) EXPECT_TRUE(guide->Enabled()) << "the guides stay while sewing";
}

}  // namespace
}  // namespace game
