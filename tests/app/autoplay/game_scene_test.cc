// The shipped scenes as designer data: every scene of the list loads and plays without a warning; the game
// scene's levels run from easy to richer and differ from one another; its UI keeps touch targets of at least
// 48 dp, text at a contrast of at least 4.5:1, and tells the selected button apart by more than its colour.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/level_diy_handler.h"
#include "game/stations/cutting/cutting.h"
#include "game/stations/cutting/peeling.h"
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

TEST(ShippedScenes, LevelsRunFromEasyToRicherAndDifferFromOneAnother) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  ASSERT_EQ(game.Game().levels.size(), static_cast<size_t>(testing::kLevelCount));
  std::set<int32_t> shapesUsed;
  std::vector<LevelSize> sizes;
  for (int level = 0; level < testing::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto& steps = game.Game().levels[static_cast<size_t>(level)]->dIYDatas;
    std::vector<game::ThriftTypes> kinds;
    for (const auto& step : steps) kinds.push_back(step->thriftTypes);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), game::ThriftTypes::Cutting), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), game::ThriftTypes::Peeling), kinds.end());
    sizes.push_back(SizeOf(game, level));
    EXPECT_GE(sizes.back().dresses, 3u);
    // Each level cuts its own blend shapes: one level's cut never shows in another's dress.
    auto& cutting = game.Get<game::Cutting>("Levels/Level" + std::to_string(level) + "/Stations/Cutting");
    for (const auto& line : cutting.cuttingData) {
      for (int32_t shape : line.blendShapeID)
        EXPECT_TRUE(shapesUsed.insert(shape).second) << "shape " << shape;
    }
  }
  for (size_t i = 1; i < sizes.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i) + " against the one before");
    const LevelSize &easier = sizes[i - 1], &richer = sizes[i];
    EXPECT_GE(richer.cutLines, easier.cutLines);
    EXPECT_GE(richer.stickers, easier.stickers);
    EXPECT_GT(richer.cutShapes + richer.peelShapes, easier.cutShapes + easier.peelShapes);
    EXPECT_TRUE(richer.cutLines > easier.cutLines || richer.stickers > easier.stickers);
  }
}

// WCAG's relative luminance and contrast ratio.
float Luminance(engine::Color c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Every node under `node` (itself included) that is active in the hierarchy.
void Collect(engine::Node& node, std::vector<engine::Node*>& out) {
  if (!node.ActiveInHierarchy()) return;
  out.push_back(&node);
  for (engine::Node* child : node.Children()) Collect(*child, out);
}

TEST(ShippedScenes, TheUiIsComfortableToTouchAndToRead) {
  ShippedGame game;
  ASSERT_TRUE(game.loaded);
  game.Frames(3);                               // the dress choice is up, with its buttons
  game.Node("Canvas/Success").SetActive(true);  // measured as it will be shown
  game.Frames(1);
  ASSERT_EQ(game.world.ScreenSize(), glm::ivec2(1080, 1920));
  std::vector<engine::Node*> nodes;
  Collect(game.Node("Canvas"), nodes);
  int buttons = 0, labels = 0;
  for (engine::Node* node : nodes) {
    std::string path = game.world.PathOf(node);
    if (node->GetComponent<engine::Button>()) {
      ++buttons;
      glm::vec4 rect = node->GetComponent<engine::UiRect>()->ScreenRect();
      // 48 dp at 1080 pixels across a phone about 360 dp wide.
      EXPECT_GE(std::min(rect.z, rect.w), 144.0f) << path;
    }
    if (auto* label = node->GetComponent<engine::Label>(); label && !label->text.empty()) {
      ++labels;
      const engine::Image* behind = nullptr;
      for (engine::Node* up = node; up && !behind; up = up->Parent()) {
        const auto* image = up->GetComponent<engine::Image>();
        if (image && image->color.a >= 0.9f) behind = image;
      }
      ASSERT_NE(behind, nullptr) << path << " has no panel behind its text";
      EXPECT_GE(Contrast(label->color, behind->color), 4.5f) << path;
    }
  }
  EXPECT_GE(buttons, 5);  // three dresses, the next-step button, the next level
  EXPECT_GE(labels, 4);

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

}  // namespace
}  // namespace app
