// The shipped scenes as designer data: every scene of the list loads and plays without a warning; the game
// scene's levels run from easy to richer and differ from one another; its UI keeps to the comfort rules
// (engine/ui/ui_comfort.h: touch targets of at least 48 dp, text at a contrast of at least 4.5:1) as it is
// played, and tells the selected button apart by more than its colour; the choice strip shows up to five
// choices whole, centred, and says when more scroll.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/autoplay_bot.h"
#include "engine/render/camera.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_comfort.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/level_diy_handler.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilting.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/hint_layer.h"
#include "game/ui/selection_lift.h"
#include "tests/app/autoplay/game_scene_world.h"

namespace app {
namespace {

using testing::ShippedGame;

TEST(ShippedScenes, EverySceneOfTheListLoadsAndPlaysWithoutAWarning) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  ASSERT_GE(game.world.SceneList().size(), 2u);
  EXPECT_EQ(game.world.SceneList()[0].name, "game");
  for (size_t i = 0; i < game.world.SceneList().size(); ++i) {
    SCOPED_TRACE(game.world.SceneList()[i].name);
    ASSERT_TRUE(game.world.LoadSceneNow(static_cast<int>(i))) << game.world.LoadError();
    game.Frames(5);
  }
}

// What one level asks of the player.
struct LevelSize {
  size_t cutLines = 0;
  size_t cutShapes = 0;
  size_t stickers = 0;
  size_t peelShapes = 0;
  size_t dresses = 0;
};

LevelSize SizeOf(ShippedGame& game, int level) {
  std::string root = "Levels/Level" + std::to_string(level);
  auto& cutting = game.Get<game::Cutting>(root + "/Stations/Cutting");
  auto& peeling = game.Get<game::Peeling>(root + "/Stations/Peeling");
  LevelSize size;
  size.cutLines = cutting.cuttingData.size();
  for (const auto& line : cutting.cuttingData) size.cutShapes += line.blendShapeID.size();
  size.stickers = peeling.cuttingData.size();
  for (const auto& line : peeling.cuttingData) size.peelShapes += line.blendShapeID.size();
  size.dresses = cutting.cuttingPreviewDatas.size();
  return size;
}

// What a level looks like to the player, station by station: the dresses offered, the stickers, the jewel
// designs and hooks, the quilt's patches and lines, the tuft designs and yarn colours. Two levels with the same
// signature would look alike.
std::string SignatureOf(ShippedGame& game, int level) {
  const std::string root = "Levels/Level" + std::to_string(level) + "/Stations/";
  std::ostringstream out;
  for (game::ThriftTypes kind : testing::StepsOf(game.Game(), static_cast<size_t>(level))) {
    out << static_cast<int>(kind) << ":";
  }
  if (engine::Node* node = game.world.Find(root + "Cutting")) {
    for (const auto& dress : node->GetComponent<game::Cutting>()->cuttingPreviewDatas)
      out << " dress " << dress.dressIcon.get();
  }
  if (engine::Node* node = game.world.Find(root + "Peeling")) {
    for (const auto& sticker : node->GetComponent<game::Peeling>()->cuttingData)
      out << " sticker " << sticker.cutObj.Get();
  }
  if (engine::Node* node = game.world.Find(root + "Jewellery")) {
    const auto& station = *node->GetComponent<game::AccessoriesController>();
    for (const auto& design : station.accessoriesDatas) out << " jewel " << design.jewel.Get();
    out << " hooks " << station.hooks.size();
  }
  if (engine::Node* node = game.world.Find(root + "QuiltAlign"))
    out << " patches " << node->GetComponent<game::QuiltAlign>()->stitchingPieces.size();
  if (engine::Node* node = game.world.Find(root + "Quilting")) {
    for (const auto& line : node->GetComponent<game::Quilting>()->quiltPts) {
      out << " line";
      for (const auto& anchor : line.quiltPts)
        out << " " << anchor->Position().x << "," << anchor->Position().z;
    }
  }
  if (engine::Node* node = game.world.Find(root + "Tufting")) {
    const auto& station = *node->GetComponent<game::Tufting>();
    for (const auto& design : station.tuftShapesObjs) out << " design " << design->Name();
    for (const auto& color : station.tuftColors) out << " yarn " << color.col.r << color.col.g << color.col.b;
  }
  return out.str();
}

// What the model wears in a level: the dresses it offers to cut (colour and print of each), or its own garment.
std::string GarmentOf(ShippedGame& game, int level) {
  std::ostringstream out;
  auto look = [&out](const game::GarmentLook& each) {
    out << " " << each.color.r << "," << each.color.g << "," << each.color.b << " print " << each.print.get()
        << " scallops " << each.hemScallops << " tiers " << each.tiers;
  };
  if (engine::Node* node = game.world.Find("Levels/Level" + std::to_string(level) + "/Stations/Cutting")) {
    for (const auto& each : node->GetComponent<game::Cutting>()->dressLooks) look(each);
  } else {
    for (const auto& each : game.Get<game::LevelDIYHandler>("Levels/Level" + std::to_string(level)).garment)
      look(each);
  }
  return out.str();
}

// The levels ramp: the first plays three holds (a cut, a peel and a ready quilt to sew), and each of the next
// three brings in one station more, in the order jewellery, the quilt's placing, tufting, its other steps all
// stations played before; every level strings three stations or more together (two steps cannot make a level
// of 30 seconds while each takes 12 at most). Every station plays in three levels or more, and no two levels
// look alike. The first three levels that cut grow richer one after the other, and each level cuts its own
// blend shapes, so one level's cut never shows in another's dress.
TEST(ShippedScenes, LevelsRampFromOneStationToSeveralAndDifferFromOneAnother) {
  using game::ThriftTypes;
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  const game::GameManager& manager = game.Game();
  ASSERT_EQ(manager.levels.size(), static_cast<size_t>(testing::kLevelCount));
  ASSERT_GE(testing::kLevelCount, 12);

  const std::vector<std::set<ThriftTypes>> bringsIn = {
      {ThriftTypes::Cutting, ThriftTypes::Peeling, ThriftTypes::Quilting},
      {ThriftTypes::Accessories},
      {ThriftTypes::QuiltingAlign},
      {ThriftTypes::Tufting}};
  std::set<ThriftTypes> played;
  for (size_t level = 0; level < bringsIn.size(); ++level) {
    std::set<ThriftTypes> fresh;
    for (ThriftTypes kind : testing::StepsOf(manager, level)) {
      if (!played.contains(kind)) fresh.insert(kind);
    }
    EXPECT_EQ(fresh, bringsIn[level]) << "level " << level;
    played.insert(fresh.begin(), fresh.end());
  }
  size_t most = 0;
  for (size_t level = 0; level < manager.levels.size(); ++level) {
    const size_t steps = testing::StepsOf(manager, level).size();
    EXPECT_GE(steps, 3u) << "level " << level;
    most = std::max(most, steps);
  }
  EXPECT_GE(most, 3u);
  std::vector<int> quilts = testing::LevelsWith(manager, ThriftTypes::QuiltingAlign);
  for (int level : testing::LevelsWith(manager, ThriftTypes::Quilting)) quilts.push_back(level);
  EXPECT_GE(quilts.size(), 3u) << "quilt levels";
  for (ThriftTypes kind :
       {ThriftTypes::Cutting, ThriftTypes::Peeling, ThriftTypes::Accessories, ThriftTypes::Tufting}) {
    EXPECT_GE(testing::LevelsWith(manager, kind).size(), 3u)
        << "levels of step kind " << static_cast<int>(kind);
  }

  std::set<std::string> looks;
  for (int level = 0; level < testing::kLevelCount; ++level) {
    EXPECT_TRUE(looks.insert(SignatureOf(game, level)).second)
        << "level " << level << " looks like an earlier one";
  }
  // Nor does any level dress the model as another does: a level that does not cut wears a garment of its own.
  std::set<std::string> garments;
  for (int level = 0; level < testing::kLevelCount; ++level) {
    const std::string garment = GarmentOf(game, level);
    EXPECT_FALSE(garment.empty()) << "level " << level << " wears the scene's garment";
    EXPECT_TRUE(garments.insert(garment).second)
        << "level " << level << " dresses the model as an earlier one";
  }

  std::set<int32_t> shapesUsed;
  std::vector<LevelSize> sizes;
  for (int level : testing::LevelsWith(manager, ThriftTypes::Cutting)) {
    SCOPED_TRACE("level " + std::to_string(level));
    auto& cutting = game.Get<game::Cutting>("Levels/Level" + std::to_string(level) + "/Stations/Cutting");
    EXPECT_GE(cutting.cuttingPreviewDatas.size(), 3u);
    for (const auto& line : cutting.cuttingData) {
      for (int32_t shape : line.blendShapeID)
        EXPECT_TRUE(shapesUsed.insert(shape).second) << "shape " << shape;
    }
    if (sizes.size() < 3) sizes.push_back(SizeOf(game, level));
  }
  ASSERT_EQ(sizes.size(), 3u);
  for (size_t i = 1; i < sizes.size(); ++i) {
    SCOPED_TRACE("cutting level " + std::to_string(i) + " against the one before");
    const LevelSize &easier = sizes[i - 1], &richer = sizes[i];
    EXPECT_GE(richer.cutLines, easier.cutLines);
    EXPECT_GE(richer.stickers, easier.stickers);
    EXPECT_GT(richer.cutShapes + richer.peelShapes, easier.cutShapes + easier.peelShapes);
    EXPECT_TRUE(richer.cutLines > easier.cutLines || richer.stickers > easier.stickers);
  }
}

// The jewellery levels: one on two hooks, then one on four; each offers three designs or more with their own
// icons, every design a rope of two points or more; the hooks lie on the torn dress just behind the plane the
// jewels hang in (z = 0, the camera looking along +z), so a necklace lies over the dress and not inside it.
// Every tufting level offers two designs or more, each with its own icon, an outline and one to three regions
// of lines; the first tufting level's designs have one region, the second's three; every level offers five
// colours or more.
TEST(ShippedScenes, TheTuftingLevelsOfferDesignsOfOneAndOfThreeRegions) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  std::vector<size_t> regions;
  for (size_t level = 0; level < game.Game().levels.size(); ++level) {
    if (!game.Game().levels[level]->Plays(game::ThriftTypes::Tufting)) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    auto& station = game.Get<game::Tufting>("Levels/Level" + std::to_string(level) + "/Stations/Tufting");
    EXPECT_GE(station.tuftColors.size(), 5u);
    ASSERT_GE(station.tuftShapesObjs.size(), 2u);
    std::set<const engine::Sprite*> icons;
    std::set<size_t> counts;
    for (const engine::Ref<engine::Node>& design : station.tuftShapesObjs) {
      const auto* shape = design->GetComponent<game::TuftShape>();
      ASSERT_NE(shape, nullptr);
      ASSERT_TRUE(shape->shapeSpr);
      icons.insert(shape->shapeSpr.get());
      EXPECT_FALSE(shape->shapeOutline.empty());
      EXPECT_GE(shape->tuftRegion.size(), 1u);
      EXPECT_LE(shape->tuftRegion.size(), 3u);
      for (const game::TuftRegion& region : shape->tuftRegion) {
        ASSERT_FALSE(region.tuftLines.empty());
        for (const game::QuiltPoints& line : region.tuftLines) EXPECT_GE(line.quiltPts.size(), 2u);
      }
      counts.insert(shape->tuftRegion.size());
    }
    EXPECT_EQ(icons.size(), station.tuftShapesObjs.size());
    ASSERT_EQ(counts.size(), 1u) << "a level's designs have as many regions each";
    regions.push_back(*counts.begin());
  }
  ASSERT_GE(regions.size(), 3u);
  EXPECT_EQ(regions[0], 1u) << "the first tufting level's designs have one region";
  EXPECT_EQ(regions[1], 3u) << "the second's three";
}

TEST(ShippedScenes, TheJewelleryLevelsHangJewelsOnTheDress) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  const std::vector<int> levels = testing::LevelsWith(game.Game(), game::ThriftTypes::Accessories);
  ASSERT_GE(levels.size(), 3u);
  std::vector<size_t> hookCounts;
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto& steps = game.Game().levels[static_cast<size_t>(level)]->dIYDatas;
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back()->thriftTypes, game::ThriftTypes::Accessories);
    auto& station =
        game.Get<game::AccessoriesController>("Levels/Level" + std::to_string(level) + "/Stations/Jewellery");
    hookCounts.push_back(station.hooks.size());
    EXPECT_EQ(station.hooks.size() % 2, 0u) << "a jewel hangs by both ends";
    ASSERT_GE(station.accessoriesDatas.size(), 3u);
    std::set<const engine::Sprite*> icons;
    for (const game::AccessoriesData& design : station.accessoriesDatas) {
      ASSERT_TRUE(design.jewel);
      const game::Rope* rope = design.jewel->GetComponent<game::Rope>();
      ASSERT_NE(rope, nullptr);
      size_t points = 0;
      std::function<void(const engine::Node&)> count = [&](const engine::Node& node) {
        points += node.GetComponents<game::RopePoint>().size();
        for (const engine::Node* child : node.Children()) count(*child);
      };
      count(*design.jewel);
      EXPECT_GE(points, 2u);
      ASSERT_TRUE(design.spr);
      icons.insert(design.spr.get());
    }
    EXPECT_EQ(icons.size(), station.accessoriesDatas.size());
    for (const engine::Ref<engine::Node>& hook : station.hooks) {
      ASSERT_TRUE(hook);
      EXPECT_EQ(hook->Parent()->Parent(), &game.Node("Girl/Body/Jewellery"));
      // The hook stands off the dress towards the viewer; the jewels' plane is nearer still.
      EXPECT_GT(hook->Position().z, 0.0f)
          << "in front of the jewels' plane: they would hang inside the dress";
      EXPECT_LT(hook->Position().z, 0.05f) << "far behind the jewels' plane: a hung end would pull them in";
    }
  }
  // One necklace is a single short drag: every jewellery level hangs two or more.
  for (size_t hooks : hookCounts) EXPECT_GE(hooks, 4u);
}

// The quilt levels: the first sews a ready quilt after its cut and peel; then three patches, then six, each
// with its place of the same id on the board; then a level that only sews before it tufts, and one that places
// five patches under a tufted motif. Every patch and place is
// on the alignment camera's screen, and the print camera sees the whole quilt and not the board's frame round it,
// so the finished quilt is printed whole and large on the dress.
TEST(ShippedScenes, TheQuiltLevelsPlaceTheirPatchesAndPrintTheWholeQuiltWithoutItsFrame) {
  struct Case {
    int level;
    std::vector<game::ThriftTypes> steps;
    size_t patches;
  };
  using game::ThriftTypes;
  const std::vector<Case> cases = {
      {0, {ThriftTypes::Cutting, ThriftTypes::Peeling, ThriftTypes::Quilting}, 0},
      {2, {ThriftTypes::QuiltingAlign, ThriftTypes::Peeling, ThriftTypes::Accessories}, 3},
      {6, {ThriftTypes::QuiltingAlign, ThriftTypes::Peeling, ThriftTypes::Accessories}, 6},
      {9, {ThriftTypes::Quilting, ThriftTypes::Tufting, ThriftTypes::Peeling, ThriftTypes::Accessories}, 0},
      {11, {ThriftTypes::QuiltingAlign, ThriftTypes::Tufting, ThriftTypes::Accessories}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ShippedGame game;
    game.world.Prefs().SetInt("LevelNum", c.level);
    ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
    std::vector<game::ThriftTypes> kinds;
    for (const auto& step : game.Game().CurLevel()->dIYDatas) kinds.push_back(step->thriftTypes);
    EXPECT_EQ(kinds, c.steps);
    const std::string quilt = "Quilt" + std::to_string(c.level);
    ASSERT_TRUE(game.Node(quilt).ActiveInHierarchy());
    if (c.patches > 0) {
      game::QuiltAlign& align = *game::QuiltAlign::Of(game::testing::CurrentWorld());
      ASSERT_EQ(align.stitchingPieces.size(), c.patches);
      engine::Camera& camera = *align.qltAlgnCam->GetComponent<engine::Camera>();
      const engine::Node& places = game.Node(quilt + "/Places");
      for (const auto& patch : align.stitchingPieces) {
        size_t found = 0;
        for (const engine::Node* place : places.Children()) {
          const auto* piece = place->GetComponent<game::QuiltPiece>();
          if (piece && piece->isRefPiece && piece->id == patch->id) ++found;
        }
        EXPECT_EQ(found, 1u) << "patch " << patch->id;
        for (glm::vec3 at :
             {patch->GetNode()->Position(), places.Child(static_cast<size_t>(patch->id - 1))->Position()}) {
          glm::vec3 screen = camera.WorldToScreen(at);
          EXPECT_GT(screen.x, 60.0f);
          EXPECT_LT(screen.x, 1020.0f);
          EXPECT_GT(screen.y, 120.0f) << "above the hint's bubble";
          EXPECT_LT(screen.y, 1920.0f * 0.84f) << "below the HUD";
        }
      }
    }
    // The print is the patches edge to edge: the outer cells' far corners at its corners, the board's frame
    // round them out of the picture.
    const engine::Camera& print = *game.Game().printClothCam;
    const engine::Node& board = game.Node(quilt + "/Board");
    const glm::vec2 size(print.targetTexture->Width(), print.targetTexture->Height());
    struct Spot {
      glm::vec2 at;  // on the board, from its centre
      bool printed;
    };
    for (Spot spot :
         {Spot{{-0.48f, -0.48f}, true}, Spot{{0.48f, 0.48f}, true}, Spot{{-0.48f, 0.48f}, true},
          Spot{{-0.53f, 0.0f}, false}, Spot{{0.0f, 0.53f}, false}, Spot{{0.53f, -0.53f}, false}}) {
      const glm::vec3 screen = print.WorldToScreen(board.Position() + glm::vec3(spot.at.x, 0.02f, spot.at.y));
      const bool inside = screen.x > 0.0f && screen.x < size.x && screen.y > 0.0f && screen.y < size.y;
      EXPECT_EQ(inside, spot.printed) << spot.at.x << ", " << spot.at.y;
    }
    EXPECT_TRUE(print.cullingMask & (1 << board.Layer())) << "the board is printed";
  }
}

// Every hook and every patch's place of every level is where a finger can reach it and the eye sees it, at
// 9:16 and on a tall phone's 9:19.5: inside the screen's middle, below the HUD and above the choice strip
// (the jewellery step shows its strip of designs while it plays) or the hint's bubble.
TEST(ShippedScenes, EveryHookAndPlaceIsOnScreenAtNineBySixteenAndOnATallPhone) {
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)}) {
    ShippedGame game;
    ASSERT_TRUE(game.loaded);
    const auto inside = [&](const engine::Node& camera, glm::vec3 at, float bottom, const std::string& what) {
      glm::vec3 p = camera.GetComponent<engine::Camera>()->WorldToScreen(at);
      const glm::vec2 size(screen);
      EXPECT_GT(p.x, 0.06f * size.x) << what;
      EXPECT_LT(p.x, 0.94f * size.x) << what;
      EXPECT_GT(p.y, bottom * size.y) << what << " under the strip or the bubble";
      EXPECT_LT(p.y, 0.84f * size.y) << what << " under the HUD";
    };
    for (int level : testing::LevelsWith(game.Game(), game::ThriftTypes::Accessories)) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(screen.y));
      game.world.Prefs().SetInt("LevelNum", level);
      ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
      game.world.SetScreenSize(screen);
      auto& station = game.Get<game::AccessoriesController>("Levels/Level" + std::to_string(level) +
                                                            "/Stations/Jewellery");
      for (size_t k = 0; k < station.hooks.size(); ++k)
        inside(*station.accessoriesCam, station.hooks[k]->Position(), 0.27f, "hook " + std::to_string(k));
      // Each jewel hangs from its first end by its pair of hooks, its chain (a little over 0.2 long) below it.
      for (size_t k = 0; k < station.hooks.size(); k += 2) {
        const glm::vec3 end = station.SpawnPointFor(static_cast<int32_t>(k));
        inside(*station.accessoriesCam, end, 0.27f, "jewel " + std::to_string(k / 2));
        inside(*station.accessoriesCam, end - glm::vec3(0.0f, 0.22f, 0.0f), 0.27f,
               "jewel " + std::to_string(k / 2) + "'s chain");
      }
    }
    for (int level : testing::LevelsWith(game.Game(), game::ThriftTypes::QuiltingAlign)) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(screen.y));
      game.world.Prefs().SetInt("LevelNum", level);
      ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
      game.world.SetScreenSize(screen);
      auto& align =
          game.Get<game::QuiltAlign>("Levels/Level" + std::to_string(level) + "/Stations/QuiltAlign");
      const engine::Node& places = game.Node("Quilt" + std::to_string(level) + "/Places");
      for (const engine::Node* place : places.Children())
        inside(*align.qltAlgnCam, place->Position(), 0.06f, "place " + place->Name());
      for (const auto& patch : align.stitchingPieces)
        inside(*align.qltAlgnCam, patch->GetNode()->Position(), 0.06f, "patch " + patch->GetNode()->Name());
    }
  }
}

// The first jewellery step says what to do, after the bot has peeled and sewn before it: once the first jewel
// hangs (its first end resting where it was placed, whatever the pointer did before), the hand drags from that
// end to the current hook, which pulses; a tap does not take the hint away, the first drag does. Played again,
// the step (not the one that opens its level) does not say it again, and the hook still pulses.
TEST(ShippedScenes, TheFirstJewelleryStepShowsItsHintUntilTheFirstDrag) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  const int first = testing::LevelsWith(game.Game(), game::ThriftTypes::Accessories).front();
  ASSERT_NE(testing::StepsOf(game.Game(), static_cast<size_t>(first)).front(),
            game::ThriftTypes::Accessories);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit + 1));
    game.world.Prefs().SetInt("LevelNum", first);
    ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
    // The bot plays the steps before; its finger leaves the screen where it was as the jewellery comes.
    AutoplayBot bot;
    game.world.SetInputSource(&bot);
    int frames = 0;
    while (game.Game().curThriftType != game::ThriftTypes::Accessories && frames++ < 60 * 60) game.Frame();
    game.world.SetInputSource(nullptr);
    if (game.world.Input().Pointer().Held()) game.world.Input().QueuePointerUp();
    ASSERT_EQ(game.Game().curThriftType, game::ThriftTypes::Accessories) << "last move: " << bot.LastMove();
    frames = 0;
    while (game.Game().gameState != game::GameState::Playing && frames++ < 120) game.Frame();
    game::AccessoriesController& station = *game::AccessoriesController::Of(game::testing::CurrentWorld());
    const glm::vec3 hookRest = station.CurHook()->LocalScale();
    float largest = 0.0f;
    for (int k = 0; k < 60; ++k) {
      game.Frame();
      largest = std::max(largest, station.CurHook()->LocalScale().x / hookRest.x);
    }
    EXPECT_GT(largest, 1.15f) << "the current hook pulses";
    ASSERT_NE(station.CurStud(), nullptr);
    engine::testing::ExpectNear(station.CurStud()->GetNode()->Position(), station.initPos, 1e-5f);
    EXPECT_FALSE(station.Following());
    game::HintLayer& hints = *game::HintLayer::Of(game::testing::CurrentWorld());
    if (visit == 1) {
      EXPECT_FALSE(hints.Showing()) << hints.CurrentKey();
      continue;
    }
    ASSERT_TRUE(hints.Showing());
    EXPECT_EQ(hints.CurrentKey(), "Accessories");

    // A tap away from the jewel: the end follows from now on, the hint stays.
    game.world.Input().QueuePointerDown({540.0f, 1000.0f});
    game.Frame();
    game.world.Input().QueuePointerUp();
    game.Frames(2);
    EXPECT_TRUE(station.Following());
    EXPECT_TRUE(hints.Showing());
    // A drag takes it away.
    game.world.Input().QueuePointerDown({540.0f, 1000.0f});
    game.Frame();
    game.world.Input().QueuePointerMove({560.0f, 1000.0f});
    game.Frame();
    EXPECT_FALSE(hints.Showing());
    game.world.Input().QueuePointerUp();
    game.Frame();
    EXPECT_TRUE(game::HintLayer::Seen(game.world, "Accessories"));
  }
}

// A finger held from the first level's last peel into its sewing: the sewing's hint still shows for a moment
// (the hint layer's 1.2 s) before the hold, which sews at once, takes it away.
TEST(ShippedScenes, AHoldCarriedFromThePeelIntoTheSewingStillShowsTheSewingsHint) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  ASSERT_EQ(testing::StepsOf(game.Game(), 0),
            (std::vector<game::ThriftTypes>{game::ThriftTypes::Cutting, game::ThriftTypes::Peeling,
                                            game::ThriftTypes::Quilting}));
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  const game::GameManager& manager = game.Game();
  auto peelingTheLast = [&] {
    const game::Peeling* peel = game::Peeling::Of(game::testing::CurrentWorld());
    return manager.curThriftType == game::ThriftTypes::Peeling &&
           manager.gameState == game::GameState::Playing && game.world.Input().Pointer().Held() && peel &&
           peel->curCutInd + 1 >= static_cast<int32_t>(peel->cuttingData.size());
  };
  for (int frames = 0; !peelingTheLast(); ++frames) {
    ASSERT_LT(frames, 60 * 60) << "last move: " << bot.LastMove();
    game.Frame();
  }
  game.world.SetInputSource(nullptr);  // the finger stays down
  for (int frames = 0; manager.curThriftType != game::ThriftTypes::Quilting; ++frames) {
    ASSERT_LT(frames, 60 * 20);
    game.Frame();
  }
  const game::HintLayer& hints = *game::HintLayer::Of(game::testing::CurrentWorld());
  int shown = 0;
  for (int k = 0; k < 60 * 4; ++k) {
    game.Frame();
    if (hints.Showing() && hints.CurrentKey() == "Quilting") ++shown;
  }
  ASSERT_TRUE(game.world.Input().Pointer().Held());
  EXPECT_GE(shown, 60) << "frames the sewing's hint showed";
  EXPECT_LE(shown, 80) << "frames the sewing's hint showed";
  EXPECT_FALSE(hints.Showing()) << "the hold takes it away";
}

// A finger held from the second level's sewing into its jewellery: the jewellery's hint comes up and stays
// while the finger rests, and after it lifts, until the first drag of the step (the finger's earlier press,
// in another step, is no drag here).
TEST(ShippedScenes, AFingerHeldFromTheSewingIntoTheJewelleryLeavesItsHintUpUntilADrag) {
  ShippedGame game;
  game.world.Prefs().SetInt("LevelNum", 1);
  ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
  ASSERT_EQ(testing::StepsOf(game.Game(), 1),
            (std::vector<game::ThriftTypes>{game::ThriftTypes::Peeling, game::ThriftTypes::Quilting,
                                            game::ThriftTypes::Accessories}));
  AutoplayBot bot;
  game.world.SetInputSource(&bot);
  const game::GameManager& manager = game.Game();
  for (int frames = 0;
       !(manager.curThriftType == game::ThriftTypes::Quilting &&
         manager.gameState == game::GameState::Playing && game.world.Input().Pointer().Held());
       ++frames) {
    ASSERT_LT(frames, 60 * 60) << "last move: " << bot.LastMove();
    game.Frame();
  }
  game.world.SetInputSource(nullptr);  // the finger stays down and sews the rest
  for (int frames = 0; !(manager.curThriftType == game::ThriftTypes::Accessories &&
                         manager.gameState == game::GameState::Playing);
       ++frames) {
    ASSERT_LT(frames, 60 * 30);
    game.Frame();
  }
  const game::HintLayer& hints = *game::HintLayer::Of(game::testing::CurrentWorld());
  game.Frames(60);
  ASSERT_TRUE(game.world.Input().Pointer().Held());
  EXPECT_TRUE(hints.Showing() && hints.CurrentKey() == "Accessories") << "under the resting finger";
  game.world.Input().QueuePointerUp();
  game.Frames(60);
  EXPECT_TRUE(hints.Showing() && hints.CurrentKey() == "Accessories") << "after it lifts";
  game.world.Input().QueuePointerDown({540.0f, 1000.0f});
  game.Frame();
  game.world.Input().QueuePointerMove({600.0f, 1000.0f});
  game.Frame();
  EXPECT_FALSE(hints.Showing()) << "the first drag takes it away";
}

// Every hint of the shipped scenes (the game's and the shop's) speaks in one voice: short, sentence case, its
// first word the verb of its gesture, a button's own label in its capitals, no full stop.
TEST(ShippedScenes, EveryHintSpeaksInOneVoice) {
  const std::map<std::string, std::string> verbs = {{"press", "Tap"}, {"hold", "Hold"}, {"drag", "Drag"}};
  std::set<std::string> keys;
  for (const auto& file : std::filesystem::directory_iterator(testing::ContentScenes())) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded()) << file.path();
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& value) {
      if (value.is_array()) {
        for (const auto& item : value) walk(item);
        return;
      }
      if (!value.is_object()) return;
      if (value.contains("text") && value.contains("key") && value.contains("gesture")) {
        const std::string text = value["text"], key = value["key"], gesture = value["gesture"];
        SCOPED_TRACE(file.path().filename().string() + ": " + key + " \"" + text + "\"");
        keys.insert(key);
        EXPECT_LE(text.size(), 40u) << "short";
        std::istringstream words(text);
        std::string word;
        words >> word;
        ASSERT_TRUE(verbs.count(gesture)) << gesture;
        EXPECT_EQ(word, verbs.at(gesture)) << "the gesture's verb first";
        while (words >> word) {
          const bool lower =
              std::none_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c) != 0; });
          const bool label = word.size() >= 2 && std::none_of(word.begin(), word.end(), [](unsigned char c) {
                               return std::islower(c) != 0;
                             });
          EXPECT_TRUE(lower || label) << "sentence case: " << word;
        }
        EXPECT_TRUE(text.back() != '.' && text.back() != '!') << "no full stop";
      }
      for (const auto& item : value.items()) walk(item.value());
    };
    walk(scene);
  }
  for (const char* key : {"DressChoice", "NextStep", "Cutting", "Peeling", "Accessories", "QuiltAlign",
                          "Quilting", "Tufting", "TuftColor", "Shop"}) {
    EXPECT_TRUE(keys.count(key)) << "no hint " << key << " found";
  }
}

TEST(ShippedScenes, TheUiIsComfortableToTouchAndToRead) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.Frames(3);                               // the dress choice is up, with its buttons
  game.Node("Canvas/Success").SetActive(true);  // measured as it will be shown
  game.Frames(1);
  ASSERT_EQ(game.world.ScreenSize(), glm::ivec2(1080, 1920));
  engine::UiComfortReport report = engine::CheckUiComfort(game.world);
  for (const auto& problem : report.problems) {
    ADD_FAILURE() << game.world.PathOf(problem.component->GetNode()) << ": " << problem.expected;
  }
  EXPECT_GE(report.buttonsMeasured, 5);  // three dresses, the next-step button, the next level
  EXPECT_GE(report.labelsMeasured, 4);

  // The selected button and the current marker stand out by more than the yellow.
  for (const char* path : {"Canvas/Strip/Content/0", "Canvas/Progress/Markers/Marker[0]"}) {
    engine::Node& selected = game.Node(path);
    auto* lift = selected.GetComponent<game::SelectionLift>();
    ASSERT_NE(lift, nullptr) << path;
    EXPECT_TRUE(lift->Selected()) << path;
    ASSERT_TRUE(lift->outline) << path;
    EXPECT_TRUE(lift->outline->ActiveSelf()) << path;
    EXPECT_GT(selected.LocalScale().x, 1.0f) << path;
  }
  engine::Node& other = game.Node("Canvas/Strip/Content/1");
  EXPECT_FALSE(other.GetComponent<game::SelectionLift>()->outline->ActiveSelf());
  EXPECT_FLOAT_EQ(other.LocalScale().x, 1.0f);
}

// The strip of the dress choice of the last level, offered `choices` dresses (the level's own, repeated), on
// a screen of `screen` pixels.
struct StripCase {
  size_t choices;
  glm::ivec2 screen;
};

TEST(ShippedScenes, TheStripShowsUpToFiveChoicesWholeAndSaysWhenMoreScroll) {
  for (StripCase c : {StripCase{4, {1080, 1920}}, StripCase{5, {1080, 1920}}, StripCase{5, {1080, 2340}},
                      StripCase{7, {1080, 1920}}, StripCase{7, {1080, 2340}}}) {
    SCOPED_TRACE(std::to_string(c.choices) + " choices on " + std::to_string(c.screen.x) + " x " +
                 std::to_string(c.screen.y));
    ShippedGame game;
    ASSERT_TRUE(game.loaded);
    game.world.Prefs().SetInt("LevelNum", 8);  // four dresses of its own
    ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
    game.world.SetScreenSize(c.screen);
    auto& choices = game::Cutting::Of(game::testing::CurrentWorld())->cuttingPreviewDatas;
    const size_t own = choices.size();
    for (size_t i = own; i < c.choices; ++i) {
      choices.push_back(choices[i % own]);
      choices.back().id = 100 + static_cast<int32_t>(i);
    }
    choices.resize(c.choices);
    game.Frames(3);

    engine::Node& content = game.Node("Canvas/Strip/Content");
    ASSERT_EQ(content.ChildCount(), c.choices);
    auto& view = game.Get<engine::ScrollView>("Canvas/Strip");
    bool scrolls = c.choices > 5;
    EXPECT_EQ(game.Node("Canvas/Strip/MoreRight").ActiveSelf(), scrolls);
    EXPECT_FALSE(game.Node("Canvas/Strip/MoreLeft").ActiveSelf()) << "the strip starts at its start";
    glm::vec4 row = content.GetComponent<engine::UiRect>()->ScreenRect();
    float screenWidth = static_cast<float>(c.screen.x);
    if (!scrolls) {
      EXPECT_NEAR(row.x + row.z / 2.0f, screenWidth / 2.0f, 1.0f) << "centred";
      for (size_t i = 0; i < c.choices; ++i) {
        glm::vec4 button = content.Child(i)->GetComponent<engine::UiRect>()->ScreenRect();
        EXPECT_GE(button.x, 0.0f) << "button " << i;
        EXPECT_LE(button.x + button.z, screenWidth) << "button " << i;
      }
      continue;
    }
    view.SetHorizontalNormalizedPosition(1.0f);
    game.Frames(1);
    EXPECT_TRUE(game.Node("Canvas/Strip/MoreLeft").ActiveSelf());
    EXPECT_FALSE(game.Node("Canvas/Strip/MoreRight").ActiveSelf());
  }
}

// The choices a level offers, kind by kind (a dress, a jewel, a tuft design, a yarn colour): no two levels
// offer the same set of any kind, and across the game there are at least eight dresses, six jewels, eight
// designs and eight yarn colours, the dresses in eight cloths or more. Every choice of a kind has an icon
// of its own that a player tells apart from the others of its kind at a glance: no two differ in fewer than
// a fifth of the pixels either draws.
TEST(ShippedScenes, TheLevelsOfferVariedChoicesAndNoTwoLevelsTheSame) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  struct Kind {
    const char* name;
    size_t least;
    // Every choice of the game, by its name, with its icon (none for a colour: one icon is tinted with it).
    std::map<std::string, const engine::Sprite*> icons;
    std::map<std::set<std::string>, int> offers;  // each level's set of choices, and the level
  };
  Kind dresses{"dresses", 8, {}, {}}, jewels{"jewels", 6, {}, {}}, designs{"designs", 8, {}, {}},
      yarns{"yarn colours", 8, {}, {}};
  std::set<std::string> cloths;
  auto hex = [](engine::Color c) {
    std::ostringstream out;
    out << c.r << "," << c.g << "," << c.b;
    return out.str();
  };
  auto offer = [](Kind& kind, int level, const std::set<std::string>& choices) {
    auto [was, fresh] = kind.offers.emplace(choices, level);
    EXPECT_TRUE(fresh) << "level " << level << " offers the " << kind.name << " of level " << was->second;
  };
  for (int level = 0; level < testing::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string root = "Levels/Level" + std::to_string(level) + "/Stations/";
    if (engine::Node* node = game.world.Find(root + "Cutting")) {
      const auto& cutting = *node->GetComponent<game::Cutting>();
      std::set<std::string> choices;
      for (const auto& dress : cutting.cuttingPreviewDatas) {
        ASSERT_TRUE(dress.dressIcon);
        choices.insert(dress.dressIcon->Name());
        dresses.icons[dress.dressIcon->Name()] = dress.dressIcon.get();
      }
      for (const auto& look : cutting.dressLooks) cloths.insert(hex(look.color));
      offer(dresses, level, choices);
    }
    if (engine::Node* node = game.world.Find(root + "Jewellery")) {
      std::set<std::string> choices;
      for (const auto& jewel : node->GetComponent<game::AccessoriesController>()->accessoriesDatas) {
        ASSERT_TRUE(jewel.jewel);
        choices.insert(jewel.jewel->Name());
        jewels.icons[jewel.jewel->Name()] = jewel.spr.get();
      }
      offer(jewels, level, choices);
    }
    if (engine::Node* node = game.world.Find(root + "Tufting")) {
      const auto& station = *node->GetComponent<game::Tufting>();
      std::set<std::string> choices, colours;
      for (const engine::Ref<engine::Node>& design : station.tuftShapesObjs) {
        choices.insert(design->Name());
        designs.icons[design->Name()] = design->GetComponent<game::TuftShape>()->shapeSpr.get();
      }
      for (const auto& colour : station.tuftColors) {
        colours.insert(hex(colour.col));
        yarns.icons[hex(colour.col)] = nullptr;
      }
      offer(designs, level, choices);
      offer(yarns, level, colours);
    }
  }
  EXPECT_GE(cloths.size(), 8u) << "dress cloths";
  for (Kind* kind : {&dresses, &jewels, &designs, &yarns}) {
    SCOPED_TRACE(kind->name);
    EXPECT_GE(kind->icons.size(), kind->least);
    EXPECT_GE(kind->offers.size(), 3u) << "levels offering them";
    if (kind == &yarns) continue;
    for (auto a = kind->icons.begin(); a != kind->icons.end(); ++a) {
      for (auto b = std::next(a); b != kind->icons.end(); ++b) {
        ASSERT_TRUE(a->second && a->second->texture && b->second && b->second->texture);
        const engine::Texture &one = *a->second->texture, &other = *b->second->texture;
        ASSERT_EQ(one.Width(), other.Width());
        ASSERT_EQ(one.Height(), other.Height());
        // Of the pixels either draws.
        int differing = 0, drawn = 0;
        for (int y = 0; y < one.Height(); ++y) {
          for (int x = 0; x < one.Width(); ++x) {
            const engine::Color p = one.GetPixel(x, y), q = other.GetPixel(x, y);
            if (p.a < 0.5f && q.a < 0.5f) continue;
            ++drawn;
            differing +=
                std::abs(p.a - q.a) + std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.3f;
          }
        }
        EXPECT_GE(differing * 5, drawn) << a->first << " and " << b->first << " look alike";
      }
    }
  }
}

}  // namespace
}  // namespace app
