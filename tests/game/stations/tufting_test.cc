// The tufting station on tests/fixtures/game/tufting_scene.json: two designs (Duo, two regions of two
// segments and one, with an outline of three anchors; Plain, one region of two lines, no outline), three
// colours, a segment every two seconds of holding (moveSpeed 0.5). Tables where only numbers differ.
#include "game/stations/tufting/tufting.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/stations/tufting/tuft_shape.h"
#include "game/ui/ui_manager.h"
#include "tests/game/stations/station_test_support.h"

namespace game {
namespace {

using testing::FramesUntil;
using testing::Game;
using testing::GameWorld;
using testing::SceneJson;

constexpr const char* kFixture = "tufting_scene.json";

// "Col2", "A3": a prefix and a number.
std::string Numbered(std::string prefix, int number) {
  prefix += std::to_string(number);
  return prefix;
}

SceneJson& TuftingFields(SceneJson& scene) {
  return testing::ComponentFields(scene, "Tufting", "Tufting");
}

// Only these design templates are offered.
std::function<void(SceneJson&)> OnlyDesigns(const std::vector<std::string>& designs, float moveSpeed = 0.5f) {
  return [designs, moveSpeed](SceneJson& scene) {
    SceneJson& fields = TuftingFields(scene);
    fields["tuftShapesObjs"] = SceneJson::array();
    for (const std::string& design : designs)
      fields["tuftShapesObjs"].push_back(std::string("@").append(design));
    fields["moveSpeed"] = moveSpeed;
  };
}

Tufting& Station() {
  return *Tufting::Of(game::testing::CurrentWorld());
}

size_t StripButtons(GameWorld& game) {
  return game.Node("Canvas/Strip/Content").ChildCount();
}

// From the load to the colour choice: the design choice opens, NEXT is pressed, the colours come.
void ReachColours(GameWorld& game) {
  FramesUntil(game, [&] { return game.Node("Canvas/NextButton").ActiveSelf(); });
  game.Frame();
  game.Tap("Canvas/NextButton");
  FramesUntil(game, [&] { return StripButtons(game) == 3; });
}

// On to play with colour `id`.
void ReachTufting(GameWorld& game, int id = 1) {
  ReachColours(game);
  game.Tap(Numbered("Canvas/Strip/Content/Col", id));
  FramesUntil(game, [] { return Game().gameState == GameState::Playing; });
}

bool OutlineShown(const TuftShape& shape) {
  if (shape.ShapeLines().empty()) return false;
  for (const auto& line : shape.ShapeLines()) {
    if (!line->Enabled()) return false;
  }
  return true;
}

// --- the design and colour choices -------------------------------------------------------------------------

TEST(TuftingChoices, ASingleDesignShowsNoButtonsButIsAppliedAndNextLeadsOn) {
  GameWorld game(kFixture, OnlyDesigns({"Duo"}));
  FramesUntil(game, [&] { return game.Node("Canvas/NextButton").ActiveSelf(); });
  game.Frames(2);
  EXPECT_EQ(StripButtons(game), 0u);
  EXPECT_TRUE(game.Node("Canvas/Strip").ActiveSelf());
  ASSERT_NE(Station().SelShape(), nullptr);
  EXPECT_EQ(Station().SelShape()->id, 7);
  EXPECT_TRUE(OutlineShown(*Station().SelShape()));
  game.Tap("Canvas/NextButton");
  FramesUntil(game, [&] { return StripButtons(game) == 3; });
  EXPECT_EQ(game.Node("Canvas/Strip/Content").Child(2)->Name(), "Col3");
}

TEST(TuftingChoices, TheColoursOpenHalfASecondAfterNextWithTheOutlineShownUntilTheEntry) {
  GameWorld game(kFixture);
  FramesUntil(game, [&] { return game.Node("Canvas/NextButton").ActiveSelf(); });
  game.Frame();
  EXPECT_EQ(game.Node("Canvas/Strip/Content").Child(1)->Name(), "Plain1");
  game.Tap("Canvas/NextButton");
  int waited = FramesUntil(game, [&] { return StripButtons(game) == 3; });
  EXPECT_EQ(waited, 30);  // half a second at 60 frames a second
  TuftShape& duo = *Station().SelShape();
  EXPECT_TRUE(OutlineShown(duo));
  EXPECT_EQ(Game().curCam.Get(), &game.Node("Cameras/TuftPreviewCam"));
  // Every colour button shows the one icon, tinted with its colour.
  for (size_t i = 0; i < 3; ++i) {
    const auto& icon =
        *game.Node("Canvas/Strip/Content").Child(i)->Child(0)->Child(0)->GetComponent<engine::Image>();
    EXPECT_EQ(icon.sprite, Station().tuftColorIcon);
    EXPECT_EQ(icon.color, Station().tuftColors[i].col);
  }
  game.Tap("Canvas/Strip/Content/Col2");
  game.Frame();
  EXPECT_FALSE(game.Node("Canvas/Strip").ActiveSelf());
  EXPECT_FALSE(OutlineShown(duo));
  EXPECT_EQ(Station().SelTuftCol()->id, 2);
}

TEST(TuftingChoices, TapsOnTheStripAreIgnoredWhileTouchIsDisabled) {
  GameWorld game(kFixture);
  FramesUntil(game, [&] { return game.Node("Canvas/NextButton").ActiveSelf(); });
  game.Frames(2);
  Station().touchDisabled = true;
  game.Tap("Canvas/Strip/Content/Plain1");
  game.Frames(3);
  EXPECT_EQ(Station().SelShape()->id, 7);
  Station().touchDisabled = false;
  game.Tap("Canvas/Strip/Content/Plain1");
  game.Frames(3);
  EXPECT_EQ(Station().SelShape()->id, 8);
  EXPECT_FALSE(Station().touchDisabled);  // SetShape leaves it false
}

// --- tufting -----------------------------------------------------------------------------------------------

TEST(Tufting, EverySegmentTakesOneOverMoveSpeedSecondsOfHoldingAndLeavesATuftPerFrame) {
  struct Case {
    float moveSpeed;
    size_t tufts;
  };
  for (Case c : {Case{0.5f, 120}, Case{1.0f, 60}, Case{2.0f, 30}}) {
    SCOPED_TRACE(c.moveSpeed);
    GameWorld game(kFixture, OnlyDesigns({"Duo"}, c.moveSpeed));
    ReachTufting(game);
    game.world.Input().QueuePointerDown({540.0f, 1100.0f});
    int frames = FramesUntil(game, [] { return Station().CurThriftNodeInd() == 1; });
    EXPECT_EQ(static_cast<size_t>(frames), c.tufts);
    EXPECT_EQ(Station().Tufts()->Count(), c.tufts);
  }
}

TEST(Tufting, ReleasingFreezesTheGunAndTheNeedleAndMakesNoTuft) {
  GameWorld game(kFixture);
  ReachTufting(game);
  game.Hold(45);
  game.Release();
  game.Frame();
  const glm::vec3 gunAt = game.Node("Tools/Gun").Position();
  const glm::vec3 needleAt = Station().PunchMachine()->LocalPosition();
  const float at = Station().ThriftTime();
  const size_t tufts = Station().Tufts()->Count();
  EXPECT_GT(needleAt.y, 0.0f);
  game.Frames(60);
  EXPECT_EQ(game.Node("Tools/Gun").Position(), gunAt);
  EXPECT_EQ(Station().PunchMachine()->LocalPosition(), needleAt);
  EXPECT_EQ(Station().ThriftTime(), at);
  EXPECT_EQ(Station().Tufts()->Count(), tufts);
}

TEST(Tufting, ATuftStandsOnTheGunsPointTurnedWithItInTheColourOfItsRegion) {
  GameWorld game(kFixture);
  ReachTufting(game, 3);
  game.Hold(30);
  const engine::InstancedMeshRenderer::Instance& last = Station().Tufts()->Instances().back();
  // The fixture's tuft child stands unturned at its parent's origin: the pose is the gun's point, 0.001 up,
  // turned as the gun is and then by (90, 90, 0) in its own frame.
  glm::mat4 expected = glm::translate(glm::mat4(1.0f), Station().SewPos() + glm::vec3(0.0f, 0.001f, 0.0f)) *
                       glm::mat4_cast(game.Node("Tools/Gun").Rotation() * engine::Euler(90.0f, 90.0f, 0.0f));
  for (int column = 0; column < 4; ++column) {
    testing::ExpectNear(glm::vec4(last.pose[column]), glm::vec4(expected[column]), 1e-5f);
  }
  EXPECT_EQ(last.color, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(Tufting, TheExitStartsInTheFrameTheLastRegionEndsAndTheGunLeavesASecondLater) {
  // Plain: one region of two lines, no outline; it tufts all the same.
  GameWorld game(kFixture, OnlyDesigns({"Plain"}, 2.0f));
  ReachTufting(game);
  EXPECT_TRUE(Station().SelShape()->ShapeLines().empty());
  game.world.Input().QueuePointerDown({540.0f, 1100.0f});
  FramesUntil(game, [] { return Station().CurLineInd() == 1; });
  EXPECT_EQ(Game().gameState, GameState::Transition);  // the gun flies to the second line
  FramesUntil(game, [] { return Station().CurRegionInd() == 1; });
  EXPECT_EQ(Game().gameState, GameState::Transition);
  EXPECT_EQ(game.Get<engine::SkinnedMeshRenderer>("Jean/Cloth").CurrentMaterial()->GetFloat("_HasSecondary"),
            1.0f);
  EXPECT_FALSE(game.Node("Canvas/Reference").ActiveSelf());
  EXPECT_EQ(Station().Tufts()->Count(), 60u);
  game.Release();
  const glm::vec3 gunAt = game.Node("Tools/Gun").Position();
  game.Frames(59);
  EXPECT_EQ(game.Node("Tools/Gun").Position(), gunAt);
  game.Frames(30);
  testing::ExpectNear(game.Node("Tools/Gun").Position(), gunAt + glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f);
  EXPECT_FALSE(game.Node("Tools/Gun").ActiveSelf());
}

// --- outlines ----------------------------------------------------------------------------------------------

// A shape under the station's node with one outline line of `anchors` anchors along x, handles on the line.
TuftShape& ShapeWithOutline(GameWorld& game, int anchors) {
  engine::Node* node = game.world.CreateNode("Probe");
  node->SetPosition({0.0f, 0.5f, 0.0f});
  auto* shape = node->AddComponent<TuftShape>();
  QuiltPoints line;
  for (int k = 0; k < anchors; ++k) {
    engine::Node* anchor = node->CreateChild(Numbered("A", k));
    anchor->SetLocalPosition({0.1f * static_cast<float>(k) + 0.2f, 0.0f, 0.3f});
    anchor->CreateChild("In")->SetLocalPosition({-0.03f, 0.0f, 0.0f});
    anchor->CreateChild("Out")->SetLocalPosition({0.03f, 0.0f, 0.0f});
    line.quiltPts.emplace_back(anchor);
  }
  shape->shapeOutline = {line};
  return *shape;
}

TEST(TuftShapes, AnOutlineLineOfNAnchorsIsElevenPointsASegmentFromItsFirstPoint) {
  struct Case {
    int anchors;
    size_t points;
  };
  for (Case c : {Case{2, 11}, Case{3, 22}, Case{5, 44}}) {
    SCOPED_TRACE(c.anchors);
    GameWorld game(kFixture);
    game.Frame();
    TuftShape& shape = ShapeWithOutline(game, c.anchors);
    engine::PolylineRenderer* line = shape.CreateLR(shape.shapeOutline[0]);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Points().size(), c.points);
    EXPECT_EQ(line->Points().front(), glm::vec3(0.0f));
    testing::ExpectNear(line->GetNode()->Position(), glm::vec3(0.2f, 0.5f, 0.3f), 1e-6f);
    testing::ExpectNear(line->GetNode()->Position() + line->Points().back(),
                        shape.shapeOutline[0].quiltPts.back()->Position(), 1e-5f);
    EXPECT_EQ(line->GetNode()->Parent(), shape.GetNode());
  }
}

TEST(TuftShapes, ActivatingBuildsTheOutlineOnceAndHidingANewOneBuildsItHidden) {
  GameWorld game(kFixture);
  game.Frame();
  TuftShape& shape = ShapeWithOutline(game, 3);
  shape.ActivateShape(false);
  ASSERT_EQ(shape.ShapeLines().size(), 1u);
  EXPECT_FALSE(shape.ShapeLines()[0]->Enabled());
  const size_t children = shape.GetNode()->ChildCount();
  shape.ActivateShape(true);
  shape.ActivateShape(true);
  EXPECT_EQ(shape.GetNode()->ChildCount(), children);
  EXPECT_EQ(shape.ShapeLines().size(), 1u);
  EXPECT_TRUE(shape.ShapeLines()[0]->Enabled());
  // A line it cannot draw (one anchor) makes no polyline and no trouble.
  TuftShape& lonely = ShapeWithOutline(game, 1);
  lonely.ActivateShape(true);
  EXPECT_TRUE(lonely.ShapeLines().empty());
}

}  // namespace
}  // namespace game
