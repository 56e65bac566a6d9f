// A monkey at the screen: random presses, drags, releases and taps (on random buttons as well as random
// pixels) over every scene of the scene list. Nothing it does may crash a scene, and in the game scene it may
// not leave the player stuck: afterwards the autoplay bot must still finish a level.
//
// SNIP_MONKEY_FRAMES (default 900) frames of monkey in each of SNIP_MONKEY_RUNS (default 2) runs from
// SNIP_MONKEY_SEED (default 1); scripts/soak monkey runs many more.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "game/autoplay/bot_view.h"
#include "game/flow/game_manager.h"
#include "tests/app/autoplay/game_scene_world.h"
#include "tests/app/robustness/soak_settings.h"

namespace app {
namespace {

void CollectButtons(engine::Node& node, std::vector<engine::Node*>& out) {
  if (!node.ActiveInHierarchy()) return;
  if (node.GetComponent<engine::Button>()) out.push_back(&node);
  for (size_t i = 0; i < node.ChildCount(); ++i) CollectButtons(*node.Child(i), out);
}

// A finger with no plan: each frame it may press, drag, lift or tap somewhere, a visible button or any pixel.
class Monkey final : public engine::InputSource {
 public:
  explicit Monkey(uint64_t seed) : random_(seed) {}

  void Feed(engine::World& world, int64_t) override {
    engine::Input& input = world.Input();
    const glm::ivec2 screen = world.ScreenSize();
    if (held_) {
      if (Chance(0.08)) {
        input.QueuePointerUp();
        held_ = false;
      } else {
        at_ += glm::vec2(Uniform(-40.0f, 40.0f), Uniform(-40.0f, 40.0f));
        input.QueuePointerMove(at_);
      }
      return;
    }
    if (!Chance(0.15)) return;
    at_ = Chance(0.5) ? AButton(world).value_or(APixel(screen)) : APixel(screen);
    input.QueuePointerDown(at_);
    held_ = true;
    if (Chance(0.5)) {  // a tap: down and up in one frame
      input.QueuePointerUp();
      held_ = false;
    }
  }

  void LetGo(engine::World& world) {
    if (held_) world.Input().QueuePointerUp();
    held_ = false;
  }

 private:
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  glm::vec2 APixel(glm::ivec2 screen) {
    // A little past the edges too: a finger can slide off the screen.
    return {Uniform(-20.0f, static_cast<float>(screen.x) + 20.0f),
            Uniform(-20.0f, static_cast<float>(screen.y) + 20.0f)};
  }
  std::optional<glm::vec2> AButton(engine::World& world) {
    std::vector<engine::Node*> buttons;
    for (size_t i = 0; i < world.SceneRoot().ChildCount(); ++i)
      CollectButtons(*world.SceneRoot().Child(i), buttons);
    if (buttons.empty()) return std::nullopt;
    engine::Node* button = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
    return game::BotView::TapPointOf(world, *button, 0.0f);
  }

  std::mt19937_64 random_;
  bool held_ = false;
  glm::vec2 at_{0.0f};
};

TEST(Monkey, NoSceneCrashesAndTheBotStillFinishesALevelAfterwards) {
  const uint64_t seed = testing::EnvNumber("SNIP_MONKEY_SEED", 1);
  const uint64_t runs = testing::EnvNumber("SNIP_MONKEY_RUNS", 2);
  const int frames = static_cast<int>(testing::EnvNumber("SNIP_MONKEY_FRAMES", 900));
  engine::Log::SetSink([](const engine::LogLine&) {});  // a monkey makes the game say all sorts of things

  testing::ShippedGame game;  // for the scene list
  ASSERT_TRUE(game.loaded);
  const std::vector<engine::SceneEntry> scenes = game.world.SceneList();
  for (uint64_t run = 0; run < runs; ++run) {
    for (size_t index = 0; index < scenes.size(); ++index) {
      const std::string label = "seed " + std::to_string(seed + run) + ", scene " + scenes[index].name;
      std::fprintf(stderr, "monkey: %s\n", label.c_str());
      SCOPED_TRACE(label);
      engine::Random::Global().Seed(seed + run);
      engine::World world;
      world.SetSceneList(scenes);
      ASSERT_TRUE(world.LoadSceneNow(static_cast<int>(index))) << world.LoadError();
      Monkey monkey((seed + run) * 7919 + index);
      world.SetInputSource(&monkey);
      for (int frame = 0; frame < frames; ++frame) world.Frame(testing::kDt);
      // The monkey leaves, lifting its finger, before anyone else touches the screen.
      world.SetInputSource(nullptr);
      monkey.LetGo(world);
      world.Frame(testing::kDt);
      if (world.SceneIndex() != 0 || !game::GameManager::Of(world)) continue;

      // The game scene (or a reload of it): the bot takes over and must finish the level in play.
      AutoplayBot bot;
      world.SetInputSource(&bot);
      engine::Ref<game::GameManager> manager = game::GameManager::Handle(world);
      int botFrames = 0;
      while (manager && botFrames++ < 60 * 60) world.Frame(testing::kDt);
      EXPECT_FALSE(manager) << "the bot could not finish the level after the monkey; last move: "
                            << bot.LastMove();
      EXPECT_EQ(bot.LastMove(), "success");
    }
  }
}

}  // namespace
}  // namespace app
