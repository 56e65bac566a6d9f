// The HUD never covers her or the tool: for every level, every camera its steps play through, and a phone at
// 9:16, 9:19.5 and 9:21, her head (the head mesh's box as the camera sees it) and the points the step's tool
// works on (cut and peel lines, hooks, seams, a design's lines) are clear of every HUD element shown with that
// camera (the LEVEL badge, the progress dots, the SHOP and sound buttons, the design's reference, the choice
// strip and its NEXT button while a choice is up, the success card at the end), and the tool's points lie
// inside the screen's safe margins.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_rect.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
#include "game/stations/jewellery/accessories_controller.h"
#include "game/stations/quilt/quilt_align.h"
#include "game/stations/quilt/quilting.h"
#include "game/stations/tufting/tuft_shape.h"
#include "game/stations/tufting/tufting.h"
#include "tests/app/autoplay/game_scene_world.h"

namespace app {
namespace {

using testing::ShippedGame;

// A box on the screen: lower-left and upper-right corners, in pixels.
struct Box {
  glm::vec2 low{1e9f};
  glm::vec2 high{-1e9f};

  bool Empty() const { return low.x >= high.x || low.y >= high.y; }
  Box Clipped(glm::vec2 screen) const { return {glm::max(low, glm::vec2(0.0f)), glm::min(high, screen)}; }
  bool Overlaps(const Box& other) const {
    return !Empty() && !other.Empty() && low.x < other.high.x && other.low.x < high.x &&
           low.y < other.high.y && other.low.y < high.y;
  }
};

// A point's neighbourhood, as the tool's body covers it.
constexpr float kToolReach = 36.0f;
// The tool keeps this share of the screen's width from its sides.
constexpr float kSideMargin = 0.05f;

Box AroundPoint(const engine::Camera& camera, glm::vec3 at) {
  const glm::vec2 p(camera.WorldToScreen(at));
  return {p - glm::vec2(kToolReach), p + glm::vec2(kToolReach)};
}

// The head mesh's box on the screen (its vertices before the camera; empty when none is).
Box HeadBox(ShippedGame& game, const engine::Camera& camera) {
  const engine::Node& head = game.Node("Girl/Body/Head");
  const engine::Mesh& mesh = *head.GetComponent<engine::MeshRenderer>()->mesh;
  const engine::Node& eye = *camera.GetNode();
  Box box;
  for (glm::vec3 local : mesh.positions) {
    const glm::vec3 world = head.TransformPoint(local);
    if (glm::dot(world - eye.Position(), eye.Forward()) <= 0.0f) continue;
    const glm::vec2 p(camera.WorldToScreen(world));
    box.low = glm::min(box.low, p);
    box.high = glm::max(box.high, p);
  }
  return box;
}

// What one camera of a level shows: the tool's points and the HUD elements shown over it.
struct View {
  std::string camera;
  std::vector<glm::vec3> tool;
  std::vector<std::string> hud;
  // Where the camera is seen from when not its own place: the start of its move.
  std::string from = {};
};

const std::vector<std::string> kTopHud = {"Canvas/LevelBadge", "Canvas/Progress/Markers", "Canvas/ShopButton",
                                          "Canvas/MuteButton"};

std::vector<std::string> With(std::vector<std::string> hud, const std::vector<std::string>& more) {
  hud.insert(hud.end(), more.begin(), more.end());
  return hud;
}

void AddAnchors(std::vector<glm::vec3>& out, const std::vector<engine::Ref<engine::Node>>& anchors) {
  for (const auto& anchor : anchors) {
    if (anchor) out.push_back(anchor->Position());
  }
}

// Every camera the level's steps play through, with its tool and HUD.
std::vector<View> ViewsOf(ShippedGame& game, int level) {
  const std::string stations = "Levels/Level" + std::to_string(level) + "/Stations/";
  const std::vector<std::string> choosing = With(kTopHud, {"Canvas/Strip", "Canvas/NextButton"});
  std::vector<View> views;
  views.push_back({"Cameras/StartCam", {}, choosing});
  const game::LevelDIYHandler& steps = *game.Game().CurLevel();
  if (steps.Plays(game::ThriftTypes::Cutting)) {
    const auto& cutting = game.Get<game::Cutting>(stations + "Cutting");
    View cut{game.world.PathOf(cutting.cutCam.Get()), {}, kTopHud};
    for (const auto& line : cutting.cuttingData) AddAnchors(cut.tool, line.cutPts);
    views.push_back(cut);
  }
  if (steps.Plays(game::ThriftTypes::Peeling)) {
    const auto& peeling = game.Get<game::Peeling>(stations + "Peeling");
    View peel{game.world.PathOf(peeling.cutCam.Get()), {}, kTopHud};
    for (const auto& line : peeling.cuttingData) AddAnchors(peel.tool, line.cutPts);
    views.push_back(peel);
  }
  if (steps.Plays(game::ThriftTypes::Accessories)) {
    const auto& jewellery = game.Get<game::AccessoriesController>(stations + "Jewellery");
    View hang{game.world.PathOf(jewellery.accessoriesCam.Get()), {}, With(kTopHud, {"Canvas/Strip"})};
    AddAnchors(hang.tool, jewellery.hooks);
    views.push_back(hang);
  }
  if (steps.Plays(game::ThriftTypes::QuiltingAlign)) {
    const auto& align = game.Get<game::QuiltAlign>(stations + "QuiltAlign");
    View place{game.world.PathOf(align.qltAlgnCam.Get()), {}, kTopHud};
    for (const auto& patch : align.stitchingPieces) place.tool.push_back(patch->GetNode()->Position());
    views.push_back(place);
  }
  if (steps.Plays(game::ThriftTypes::QuiltingAlign) || steps.Plays(game::ThriftTypes::Quilting)) {
    const auto& quilting = game.Get<game::Quilting>(stations + "Quilting");
    View sew{game.world.PathOf(quilting.quiltCam.Get()), {}, kTopHud};
    for (const auto& line : quilting.quiltPts) AddAnchors(sew.tool, line.quiltPts);
    views.push_back(sew);
  }
  if (steps.Plays(game::ThriftTypes::Tufting)) {
    const engine::Node& station = game.Node(stations + "Tufting");
    const auto& tufting = *station.GetComponent<game::Tufting>();
    View tuft{game.world.PathOf(tufting.tuftCam.Get()), {}, With(kTopHud, {"Canvas/TuftReference"})};
    for (const engine::Node* child : station.Children()) {
      const auto* shape = child->GetComponent<game::TuftShape>();
      if (!shape) continue;
      for (const auto& region : shape->tuftRegion) {
        for (const auto& line : region.tuftLines) AddAnchors(tuft.tool, line.quiltPts);
      }
    }
    views.push_back({game.world.PathOf(tufting.tuftPreviewCam.Get()), tuft.tool, choosing});
    views.push_back(tuft);
  }
  // The final camera's move starts before the panel opens, and ends over it.
  const std::vector<std::string> posing = {"Canvas/LevelBadge", "Canvas/ShopButton", "Canvas/MuteButton"};
  views.push_back({"Cameras/FinalCam", {}, posing, game.world.PathOf(game.Game().revealFrom.Get())});
  views.push_back({"Cameras/FinalCam", {}, With(posing, {"Canvas/Success/Card", "Canvas/Success/Before"})});
  return views;
}

TEST(HudClearance, NoHudElementCoversHerHeadOrTheToolInAnyCameraOfAnyLevelAtThreeAspects) {
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1080, 2520)}) {
    ShippedGame game;
    ASSERT_TRUE(game.loaded);
    for (int level = 0; level < testing::kLevelCount; ++level) {
      game.world.Prefs().SetInt("LevelNum", level);
      ASSERT_TRUE(game.world.LoadSceneNow(0)) << game.world.LoadError();
      game.world.SetScreenSize(screen);
      game.Frame();  // the progress bar's markers are laid out
      const glm::vec2 size(screen);
      for (const View& view : ViewsOf(game, level)) {
        SCOPED_TRACE("level " + std::to_string(level) + ", " + view.camera +
                     (view.from.empty() ? "" : " from " + view.from) + " at 1080 x " +
                     std::to_string(screen.y));
        engine::Node& eye = game.Node(view.camera);
        const glm::vec3 ownPlace = eye.Position();
        const glm::quat ownTurn = eye.Rotation();
        if (!view.from.empty()) {
          eye.SetPosition(game.Node(view.from).Position());
          eye.SetRotation(game.Node(view.from).Rotation());
        }
        const engine::Camera& camera = *eye.GetComponent<engine::Camera>();
        const Box head = HeadBox(game, camera).Clipped(size);
        for (const std::string& path : view.hud) {
          const engine::Node* node = game.world.Find(path);
          ASSERT_NE(node, nullptr) << path;
          const glm::vec4 r = node->GetComponent<engine::UiRect>()->ScreenRect();
          const Box hud{{r.x, r.y}, {r.x + r.z, r.y + r.w}};
          EXPECT_FALSE(head.Overlaps(hud))
              << path << " covers her head (" << head.low.y << " to " << head.high.y << " under " << hud.low.y
              << " to " << hud.high.y << ")";
          for (glm::vec3 at : view.tool) {
            EXPECT_FALSE(AroundPoint(camera, at).Overlaps(hud))
                << path << " covers the tool's point " << at.x << ", " << at.y << ", " << at.z;
          }
        }
        for (glm::vec3 at : view.tool) {
          const glm::vec2 p(camera.WorldToScreen(at));
          EXPECT_GT(p.x, kSideMargin * size.x) << "the tool's point off the screen's side";
          EXPECT_LT(p.x, (1.0f - kSideMargin) * size.x) << "the tool's point off the screen's side";
          EXPECT_GT(p.y, 0.0f);
          EXPECT_LT(p.y, size.y);
        }
        eye.SetPosition(ownPlace);
        eye.SetRotation(ownTurn);
      }
    }
  }
}

}  // namespace
}  // namespace app
