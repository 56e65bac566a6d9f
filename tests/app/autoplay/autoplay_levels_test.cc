// The autoplay bot plays the shipped game headless: every level of the game scene, twice over, each to the
// success panel and through its button into the next level, with the stored "LevelNum" advancing and
// wrapping. Along the way it checks what a player would see: each choice strip (dresses, jewels, tuft designs,
// yarn colours) keeps to the comfort rules as it is shown, the dress picked is the one shown, the dress is
// cut where the knife went, the stickers come off, every hook holds a jewel's end, the dress the player made
// is the one shown at the end, and the finger is never held down while the game does not
// take input.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_comfort.h"
#include "engine/ui/ui_rect.h"
#include "game/art/garment_recipe.h"
#include "game/flow/level_diy_handler.h"
#include "game/flow/level_stage.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/stations/tufting/tufting.h"
#include "game/ui/selection_lift.h"
#include "game/ui/ui_manager.h"
#include "tests/app/autoplay/game_scene_world.h"

namespace app {
namespace {

using game::GameState;
using game::ThriftTypes;
using testing::ShippedGame;

// A level takes the bot well under this (the richest, the three-region flower, about 40 seconds).
constexpr int kFrameBudget = 60 * 60;

const char* kDress = "Girl/Body/Garment/Dress";

// How low the dress hangs in front at world x, as it is drawn now: the lowest point of the skirt's column of
// vertices whose hem is nearest to x.
float FrontHemAt(ShippedGame& game, float x) {
  auto& dress = game.Get<engine::SkinnedMeshRenderer>(kDress);
  const auto* recipe = dynamic_cast<const game::GarmentRecipe*>(dress.mesh->recipe.get());
  EXPECT_NE(recipe, nullptr);
  if (!recipe) return 0.0f;
  const size_t columns = static_cast<size_t>(recipe->columns) + 1;
  const size_t rows = static_cast<size_t>(recipe->rows) + 1;
  const size_t skirt = rows * columns;
  const std::vector<glm::vec3>& blended = dress.BlendedPositions();
  std::vector<glm::vec3> lowest(columns, glm::vec3(0.0f, 1e9f, 0.0f));
  for (size_t v = 0; v < skirt; ++v) {
    glm::vec3 world = dress.GetNode()->TransformPoint(blended[v]);
    if (world.y < lowest[v % columns].y) lowest[v % columns] = world;
  }
  glm::vec3 nearest(1e9f);
  for (const glm::vec3& hem : lowest) {
    if (hem.z < -0.03f && std::abs(hem.x - x) < std::abs(nearest.x - x)) nearest = hem;
  }
  return nearest.y;
}

// Right after the cutting step: the dress shown in the selector is one the bot picked over the first, every
// blend shape of this level's lines has been driven (and no other level's), and the hem lies where the knife
// ran along the level's last, highest line.
void CheckTheCut(ShippedGame& game, int level) {
  game::Cutting& cutting = *game::Cutting::Of(game::testing::CurrentWorld());
  const auto& choices = cutting.cuttingPreviewDatas;
  glm::quat turned = cutting.dressSelector->Rotation();
  auto shown = std::find_if(choices.begin() + 1, choices.end(), [&](const game::CuttingPreviewData& d) {
    return engine::Angle(turned, engine::Euler(0.0f, d.rotVal, 0.0f)) < 0.5f;
  });
  EXPECT_NE(shown, choices.end()) << "level " << level << ": the selector shows the first dress, not a pick";

  auto& dress = game.Get<engine::SkinnedMeshRenderer>(kDress);
  std::vector<int32_t> ours;
  for (const game::CuttingData& line : cutting.cuttingData) {
    for (int32_t shape : line.blendShapeID) {
      ours.push_back(shape);
      EXPECT_GT(dress.GetBlendShapeWeight(shape), 90.0f) << "level " << level << " shape " << shape;
    }
  }
  for (int shape = 0; shape < dress.BlendShapeCount(); ++shape) {
    if (std::find(ours.begin(), ours.end(), shape) == ours.end()) {
      EXPECT_EQ(dress.GetBlendShapeWeight(shape), 0.0f)
          << "level " << level << " cut another level's shape " << shape;
    }
  }
  for (const engine::Ref<engine::Node>& anchor : cutting.cuttingData.back().cutPts) {
    glm::vec3 at = anchor->Position();
    if (at.z > -0.05f) continue;  // the sides, seen edge on
    EXPECT_NEAR(FrontHemAt(game, at.x), at.y, 0.03f) << "level " << level << " at x " << at.x;
  }
}

// At the success panel of a jewellery level: every hook was used, and each shown jewel hangs, frozen, with its
// two ends on a pair of hooks in order.
void CheckTheJewels(ShippedGame& game, int level) {
  const game::AccessoriesController& station =
      *game::AccessoriesController::Of(game::testing::CurrentWorld());
  EXPECT_EQ(station.CurHookInd(), static_cast<int32_t>(station.hooks.size())) << "level " << level;
  std::vector<game::Rope*> hung;
  for (engine::Node* child : game.Node("Girl/Body/Jewellery").Children()) {
    game::Rope* rope = child->GetComponent<game::Rope>();
    if (rope && child->ActiveSelf()) hung.push_back(rope);
  }
  ASSERT_EQ(hung.size(), station.hooks.size() / 2) << "level " << level;
  for (size_t k = 0; k < hung.size(); ++k) {
    EXPECT_TRUE(hung[k]->Sticked()) << "jewel " << k;
    glm::vec3 first = hung[k]->ropePoints.front()->GetNode()->Position();
    glm::vec3 last = hung[k]->ropePoints.back()->GetNode()->Position();
    EXPECT_LT(glm::distance(first, station.hooks[2 * k]->Position()), 1e-3f) << "jewel " << k;
    EXPECT_LT(glm::distance(last, station.hooks[2 * k + 1]->Position()), 1e-3f) << "jewel " << k;
  }
}

// A circle drawn where the print camera looks, on the layer it prints, as the camera `view` sees it once printed
// on the dress: from the print camera's picture to the square it lays on the garment (the mesh's secondary uvs,
// or its uvs where it has none), onto the cloth as it is cut, then to the screen. Its width over its height, or
// nothing when part of the circle is off the cloth (on the back, the trim, or skirt the knife cut away).
std::optional<float> PrintedCircleAspect(ShippedGame& game, const engine::Camera& view, glm::vec2 centre,
                                         float radius) {
  const engine::Camera& print = *game::GameManager::Of(game::testing::CurrentWorld())->printClothCam;
  const glm::vec2 pixels(print.PixelSize());
  const glm::vec3 middle = print.ScreenToWorld(glm::vec3(centre * pixels, 1.0f));
  auto& dress = game.Get<engine::SkinnedMeshRenderer>(kDress);
  const engine::Mesh& mesh = *dress.mesh;
  const std::vector<glm::vec3>& cloth = dress.BlendedPositions();
  auto printUv = [&](uint32_t v) {
    return mesh.secondaryUvs.empty() ? glm::vec3(mesh.uvs[v], 1.0f) : mesh.secondaryUvs[v];
  };
  auto area = [](glm::vec3 a, glm::vec3 b, glm::vec3 c) { return glm::length(glm::cross(b - a, c - a)); };
  glm::vec2 low(1e9f), high(-1e9f);
  constexpr int kPoints = 72;
  for (int k = 0; k < kPoints; ++k) {
    const float t = glm::two_pi<float>() * static_cast<float>(k) / kPoints;
    const glm::vec3 onBoard = middle + radius * glm::vec3(std::cos(t), 0.0f, std::sin(t));
    const glm::vec2 uv = glm::vec2(print.WorldToScreen(onBoard)) / pixels;
    std::optional<glm::vec3> onDress;
    for (size_t i = 0; i + 2 < mesh.indices.size() && !onDress; i += 3) {
      const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      const glm::vec3 pa = printUv(a), pb = printUv(b), pc = printUv(c);
      if (pa.z + pb.z + pc.z <= 0.0f) continue;  // what takes no print (the back would take it mirrored)
      const glm::vec2 e1 = glm::vec2(pb - pa), e2 = glm::vec2(pc - pa), d = uv - glm::vec2(pa);
      const float det = e1.x * e2.y - e1.y * e2.x;
      if (std::abs(det) < 1e-12f) continue;
      const float wb = (d.x * e2.y - d.y * e2.x) / det, wc = (e1.x * d.y - e1.y * d.x) / det;
      const float wa = 1.0f - wb - wc;
      if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
      // On cloth the knife left (a cut folds the skirt below it onto the line).
      if (area(cloth[a], cloth[b], cloth[c]) <
          0.5f * area(mesh.positions[a], mesh.positions[b], mesh.positions[c])) {
        return std::nullopt;
      }
      onDress = wa * cloth[a] + wb * cloth[b] + wc * cloth[c];
    }
    if (!onDress) return std::nullopt;
    const glm::vec2 seen(view.WorldToScreen(dress.GetNode()->TransformPoint(*onDress)));
    low = glm::min(low, seen);
    high = glm::max(high, seen);
  }
  return (high.x - low.x) / (high.y - low.y);
}

// At the success panel of a level that prints (a quilt, a tufted design): the garment wears the print, and
// circles printed on it lie wholly on the front of the cloth the knife left and are circles as the final camera
// sees them: a large one where a tufted design lies, one about the middle of the print (the quilt) and a small
// one high on it.
void CheckThePrint(ShippedGame& game, int level) {
  const engine::Material* cloth = game.Get<engine::SkinnedMeshRenderer>(kDress).CurrentMaterial();
  EXPECT_EQ(cloth->GetFloat("_HasSecondary"), 1.0f) << "level " << level;
  const engine::Camera* view = engine::Camera::Main(game.world);
  ASSERT_NE(view, nullptr);
  struct Circle {
    glm::vec2 centre;
    float radius;  // world units on the print camera's layer
  };
  // The print camera sees a square about a unit across; a tufted design is 0.6 across, a tenth below its middle.
  const Circle circles[] = {{{0.5f, 0.4f}, 0.29f}, {{0.5f, 0.5f}, 0.2f}, {{0.5f, 0.66f}, 0.1f}};
  for (const Circle& circle : circles) {
    SCOPED_TRACE("the circle about " + std::to_string(circle.centre.x) + ", " +
                 std::to_string(circle.centre.y));
    std::optional<float> aspect = PrintedCircleAspect(game, *view, circle.centre, circle.radius);
    ASSERT_TRUE(aspect) << "level " << level << ": off the cloth";
    EXPECT_NEAR(*aspect, 1.0f, 0.04f) << "level " << level << ": " << *aspect << " times as wide as tall";
  }
}

// At the success panel of a tufting level: every region of the chosen design was tufted, in colours the bot
// picked (a new one for each region), into hundreds or thousands of tufts (CheckThePrint looks at the print).
void CheckTheTufts(int level) {
  const game::Tufting& station = *game::Tufting::Of(game::testing::CurrentWorld());
  ASSERT_NE(station.SelShape(), nullptr) << "level " << level;
  EXPECT_EQ(station.CurRegionInd(), static_cast<int32_t>(station.SelShape()->tuftRegion.size()))
      << "level " << level;
  const engine::InstancedMeshRenderer& tufts = *station.Tufts();
  EXPECT_GT(tufts.Count(), 200u) << "level " << level;
  if (station.SelShape()->tuftRegion.size() > 1) {
    EXPECT_NE(tufts.Instances().front().color, tufts.Instances().back().color) << "level " << level;
  }
}

// A few frames after a level's choice strip comes up (its buttons laid out, their lifts caught up): every
// button and label of the UI keeps to the comfort rules (48 dp, 4.5:1), and each choice tells its selection
// by more than colour: its ring shows exactly while it is the selected one, and it stands larger.
void CheckTheStrip(ShippedGame& game, int level, const std::string& header) {
  SCOPED_TRACE("level " + std::to_string(level) + ", strip \"" + header + "\"");
  engine::UiComfortReport report = engine::CheckUiComfort(game.world);
  for (const auto& problem : report.problems) {
    ADD_FAILURE() << game.world.PathOf(problem.component->GetNode()) << ": " << problem.expected;
  }
  engine::Node& content = game.Node("Canvas/Strip/Content");
  EXPECT_GE(content.ChildCount(), 2u);
  for (size_t i = 0; i < content.ChildCount(); ++i) {
    auto* lift = content.Child(i)->GetComponent<game::SelectionLift>();
    ASSERT_NE(lift, nullptr) << "choice " << i;
    ASSERT_TRUE(lift->outline) << "choice " << i;
    EXPECT_EQ(lift->outline->ActiveSelf(), lift->Selected()) << "choice " << i;
    if (lift->Selected()) {
      EXPECT_GT(content.Child(i)->LocalScale().x, 1.0f) << "choice " << i;
    }
  }
}

TEST(AutoplayLevels, PlaysEveryLevelTwiceOverToTheNextLevel) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  AutoplayBot bot;
  game.world.SetInputSource(&bot);

  for (int played = 0; played < 2 * testing::kLevelCount; ++played) {
    const int level = played % testing::kLevelCount;
    SCOPED_TRACE("level " + std::to_string(level) + ", round " +
                 std::to_string(played / testing::kLevelCount + 1));
    engine::Ref<game::GameManager> manager = game::GameManager::Handle(game::testing::CurrentWorld());
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->CurLvlInd(), level);
    for (int other = 0; other < testing::kLevelCount; ++other) {
      EXPECT_EQ(game.Node("Levels/Level" + std::to_string(other)).ActiveSelf(), other == level);
    }
    EXPECT_EQ(game.Get<engine::Label>("Canvas/LevelBadge/Title").text, "LEVEL " + std::to_string(level + 1));

    std::vector<engine::Ref<engine::Node>> stickers;
    std::vector<glm::vec3> stickersAt;
    const game::LevelDIYHandler* steps = manager->CurLevel();
    ASSERT_NE(steps, nullptr);
    const bool cuts = steps->Plays(ThriftTypes::Cutting), peels = steps->Plays(ThriftTypes::Peeling);
    const bool hangs = steps->Plays(ThriftTypes::Accessories);
    const bool tufts = steps->Plays(ThriftTypes::Tufting);
    const bool prints =
        tufts || steps->Plays(ThriftTypes::QuiltingAlign) || steps->Plays(ThriftTypes::Quilting);
    bool cutChecked = false, panelSeen = false;
    // The strips of this level checked, by header, and the one shown now with the frame it came up.
    std::vector<std::string> stripsChecked;
    std::string stripShown;
    int stripSince = 0;
    constexpr int kStripSettle = 4;
    int heldOutOfPlay = 0;
    // The "before" picture: taken in the frame the level's first step becomes the player's, and only then.
    const engine::Camera& photoCam = game.Get<engine::Camera>("Cameras/BeforeCam");
    engine::Node& beforeCard = game.Node("Canvas/Success/Before");
    int photoFrame = -1, firstPlayFrame = -1, photoFramesDrawn = 0;
    int frames = 0;
    while (manager) {
      ASSERT_LT(frames++, kFrameBudget) << "the bot got stuck; last move: " << bot.LastMove();
      game.world.Frame(testing::kDt);
      if (!manager) break;  // the success panel's button reloaded the scene
      if (firstPlayFrame < 0 && manager->gameState == GameState::Playing) firstPlayFrame = frames;
      if (photoCam.Enabled()) {
        ++photoFramesDrawn;
        photoFrame = frames;
      }
      EXPECT_EQ(beforeCard.ActiveSelf(), photoFrame >= 0 && frames > photoFrame) << "frame " << frames;
      if (stickers.empty() && game::Peeling::Of(game::testing::CurrentWorld())) {
        for (const game::CuttingData& line : game::Peeling::Of(game::testing::CurrentWorld())->cuttingData) {
          stickers.push_back(line.cutObj->GetNode());
          stickersAt.push_back(line.cutObj->GetNode()->Position());
        }
      }
      if (played < testing::kLevelCount) {  // the first round: the data is the same the second time
        engine::Node& strip = game.Node("Canvas/Strip");
        const std::string header =
            strip.ActiveInHierarchy() ? game.Get<engine::Label>("Canvas/Strip/Header").text : std::string();
        if (header != stripShown) {
          stripShown = header;
          stripSince = frames;
        } else if (!header.empty() && frames - stripSince == kStripSettle &&
                   std::find(stripsChecked.begin(), stripsChecked.end(), header) == stripsChecked.end()) {
          CheckTheStrip(game, level, header);
          stripsChecked.push_back(header);
        }
      }
      if (cuts && !cutChecked && manager->curThriftType != ThriftTypes::Cutting) {
        CheckTheCut(game, level);
        cutChecked = true;
      }
      // A finger left down while the game does not take it (one frame is the game's turn to react).
      bool held = game.world.Input().Pointer().Held();
      heldOutOfPlay = held && manager->gameState != GameState::Playing ? heldOutOfPlay + 1 : 0;
      EXPECT_LT(heldOutOfPlay, 2) << "held while " << static_cast<int>(manager->gameState) << " at frame "
                                  << frames;
      if (game::UIManager::Of(game::testing::CurrentWorld()) &&
          game::UIManager::Of(game::testing::CurrentWorld())->successGroup->GetNode()->ActiveSelf() &&
          game::UIManager::Of(game::testing::CurrentWorld())->successGroup->alpha >= 1.0f && !panelSeen) {
        panelSeen = true;
        EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), (level + 1) % testing::kLevelCount);
        EXPECT_EQ(photoFramesDrawn, 1);
        EXPECT_GE(photoFrame - firstPlayFrame, 0);
        EXPECT_LE(photoFrame - firstPlayFrame, 1) << "the picture is taken as play begins";
        if (hangs) CheckTheJewels(game, level);
        // The torn garment only where the jewellery opens the level; after a step that made the dress the
        // player's own dress is the one shown at the end.
        const bool torn =
            hangs && manager->CurLevel()->dIYDatas.front()->thriftTypes == ThriftTypes::Accessories;
        EXPECT_EQ(game.Node("Girl/Body/TornGarment").ActiveSelf(), torn) << "level " << level;
        EXPECT_EQ(game.Node("Girl/Body/Garment").ActiveSelf(), !torn) << "level " << level;
        // Whichever garment shows wears the level's own look, the torn one as well where it is put on.
        if (const auto& looks = manager->CurLevel()->garment; !looks.empty()) {
          const std::string worn = game.Get<engine::SkinnedMeshRenderer>(torn ? "Girl/Body/TornGarment/Dress"
                                                                              : "Girl/Body/Garment/Dress")
                                       .mesh->Name();
          EXPECT_NE(worn.find("(look " + std::to_string(looks.front().id) + ")"), std::string::npos)
              << "level " << level << " wears " << worn;
        }
        // Only a level that cuts has its dress carry the cut shapes.
        EXPECT_EQ(
            game.Get<engine::SkinnedMeshRenderer>("Girl/Body/Garment/Dress").mesh->BlendShapeCount() > 0,
            cuts)
            << "level " << level;
        if (tufts) CheckTheTufts(level);
        if (prints) CheckThePrint(game, level);
        for (size_t i = 0; i < stickers.size(); ++i) {
          EXPECT_GT(glm::length(stickers[i]->Position() - stickersAt[i]), 1.0f)
              << "sticker " << i << " stayed on";
          auto& piece = *stickers[i]->GetComponent<engine::SkinnedMeshRenderer>();
          EXPECT_GT(piece.GetBlendShapeWeight(0), 99.0f) << "sticker " << i << " was not peeled";
        }
      }
    }
    EXPECT_EQ(cutChecked, cuts);
    if (played < testing::kLevelCount) {
      // One strip for each choice the level offers: a dress, a jewel, a tuft design and its colours.
      const size_t strips = (cuts ? 1 : 0) + (hangs ? 1 : 0) + (tufts ? 2 : 0);
      EXPECT_EQ(stripsChecked.size(), strips);
    }
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(!stickers.empty(), peels);
    EXPECT_EQ(bot.LastMove(), "success");
  }
  EXPECT_EQ(game::GameManager::Of(game::testing::CurrentWorld())->CurLvlInd(), 0);
}

// At any size and aspect every element of the UI stays on the screen, so the bot (which taps only what it can
// see) finishes a level: wide desktop windows once lost the next-step button above the top edge.
TEST(AutoplayLevels, FinishesALevelAtEverySizeAndAspect) {
  const glm::ivec2 sizes[] = {{3000, 1000}, {1000, 3000}, {320, 480}, {2000, 1000}, {1080, 1920}};
  for (glm::ivec2 size : sizes) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    ShippedGame game;
    ASSERT_TRUE(game.loaded);
    game.world.SetScreenSize(size);
    AutoplayBot bot;
    game.world.SetInputSource(&bot);
    engine::Ref<game::GameManager> manager = game::GameManager::Handle(game::testing::CurrentWorld());
    int frames = 0;
    std::string offScreen;  // the first sight of the next-step button past an edge
    while (manager) {
      ASSERT_LT(frames++, kFrameBudget) << "the bot got stuck; last move: " << bot.LastMove() << offScreen;
      game.world.Frame(testing::kDt);
      if (!manager || !game::UIManager::Of(game::testing::CurrentWorld())) continue;
      const engine::Node* next = game::UIManager::Of(game::testing::CurrentWorld())->nextStep.Get();
      if (next && next->ActiveInHierarchy() && offScreen.empty()) {
        const glm::vec4 rect = next->GetComponent<engine::UiRect>()->ScreenRect();
        if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.z > static_cast<float>(size.x) ||
            rect.y + rect.w > static_cast<float>(size.y)) {
          offScreen = "; the next-step button stood at " + std::to_string(rect.x) + ", " +
                      std::to_string(rect.y) + " (size " + std::to_string(rect.z) + " x " +
                      std::to_string(rect.w) + ") in frame " + std::to_string(frames);
        }
      }
    }
    EXPECT_EQ(offScreen, "");
    EXPECT_EQ(bot.LastMove(), "success");
    EXPECT_EQ(game.world.Prefs().GetInt("LevelNum"), 1);
  }
}

}  // namespace
}  // namespace app
