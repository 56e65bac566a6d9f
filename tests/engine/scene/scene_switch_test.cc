// World::LoadScene(index) asks for a scene; the switch happens at the end of the frame, so everything else in
// that frame still runs against the old scene, and the new one's creation hooks run at the end of it, its
// first-frame hooks in the next frame. A load that fails keeps the old scene playing. A file read again
// unchanged is built only once the old scene has gone, so a reload never holds two scenes.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/tasks/task.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/zoo_types.h"
#include "tests/support/log_expect.h"

namespace engine::scene_test {
namespace {

// A frame of one step: the journal then holds each wait once a frame.
constexpr float kDt = 1.0f / 60.0f;

// Notes each resumption of its two tasks, one waiting for the next frame and one for the end of the frame,
// with the frame and the scene that was playing.
class FrameWaiter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "FrameWaiter";
  std::vector<std::string>* resumed = nullptr;

 protected:
  void OnStart() override {
    StartTask(WaitNextFrames(GetWorld(), resumed));
    StartTask(WaitEndsOfFrame(GetWorld(), resumed));
  }

 private:
  static std::string Note(const char* wait, World& world) {
    return std::string(wait) + " " + std::to_string(world.Clock().frame) + " " + world.SceneName();
  }
  static Task WaitNextFrames(World& world, std::vector<std::string>* notes) {
    for (;;) {
      co_await NextFrame();
      notes->push_back(Note("next", world));
    }
  }
  static Task WaitEndsOfFrame(World& world, std::vector<std::string>* notes) {
    for (;;) {
      co_await EndOfFrame();
      notes->push_back(Note("end", world));
    }
  }
};

// Notes how many of its kind are alive as each one is made: whether a load built its scene beside the old one.
class LiveProbe final : public Component {
 public:
  static constexpr std::string_view kTypeName = "LiveProbe";
  LiveProbe() { AliveAtBirth().push_back(++Alive()); }
  ~LiveProbe() override { --Alive(); }
  void Reflect(Visitor& v) override { v("label", label); }

  std::string label;

  static int& Alive() {
    static int alive = 0;
    return alive;
  }
  static std::vector<int>& AliveAtBirth() {
    static std::vector<int> counts;
    return counts;
  }
};

std::vector<std::string> EventsOf(int64_t frame, std::string_view hook) {
  std::vector<std::string> labels;
  for (const HookEvent& event : HookProbe::Events()) {
    if (event.frame == frame && event.hook == hook) labels.push_back(event.label + "@" + event.scene);
  }
  return labels;
}

class SceneSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterZooTypes();
    HookProbe::Events().clear();
    ASSERT_TRUE(
        LoadScenes(world_, {FixturePath("scene_switch_first.json"), FixturePath("scene_switch_second.json"),
                            scratch_.Write("scene_broken.json", R"({"nodes": [{"name": 3}]})")}));
  }

  ScratchDir scratch_;
  World world_;
};

TEST_F(SceneSwitch, RequestFromATickTakesEffectAtTheEndOfThatFrame) {
  std::vector<std::string> resumed;
  world_.Find("Later")->AddComponent<FrameWaiter>()->resumed = &resumed;
  Ref<Node> later(world_.Find("Later"));

  world_.Frame(kDt);  // frame 0
  world_.Frame(kDt);  // frame 1: the switcher asks for scene 1 in its tick

  // The rest of frame 1 still saw the first scene: the probe ticking after the switcher, the task phase and
  // the end-of-frame waits.
  EXPECT_EQ(EventsOf(1, "tick"),
            (std::vector<std::string>{"first-a@scene_switch_first", "first-b@scene_switch_first"}));
  const std::vector<std::string> oldSceneWaits{"end 0 scene_switch_first", "next 1 scene_switch_first",
                                               "end 1 scene_switch_first"};
  EXPECT_EQ(resumed, oldSceneWaits);
  // At its end the second scene took over and its creation hooks ran, and only those.
  EXPECT_EQ(EventsOf(1, "create"), (std::vector<std::string>{"second@scene_switch_second"}));
  EXPECT_TRUE(EventsOf(1, "start").empty());
  EXPECT_EQ(world_.SceneIndex(), 1);
  EXPECT_EQ(world_.SceneName(), "scene_switch_second");
  EXPECT_EQ(world_.Find("Switch"), nullptr);
  EXPECT_FALSE(later) << "the old scene's nodes are gone";
  EXPECT_EQ(world_.Scheduler().PendingWaitCount(), 0u) << "and so are its tasks";

  world_.Frame(kDt);  // frame 2: the new scene starts and ticks; nothing of the old one runs
  EXPECT_EQ(EventsOf(2, "start"), (std::vector<std::string>{"second@scene_switch_second"}));
  EXPECT_EQ(EventsOf(2, "tick"), (std::vector<std::string>{"second@scene_switch_second"}));
  EXPECT_EQ(resumed, oldSceneWaits) << "the old scene's tasks never resume";
}

TEST_F(SceneSwitch, RequestBetweenFramesWaitsForTheEndOfTheNextFrame) {
  world_.LoadScene(1);
  EXPECT_EQ(world_.SceneIndex(), 0) << "nothing happens at the call";
  EXPECT_NE(world_.Find("Switch"), nullptr);
  world_.Frame(kDt);
  EXPECT_EQ(EventsOf(0, "tick"),
            (std::vector<std::string>{"first-a@scene_switch_first", "first-b@scene_switch_first"}));
  EXPECT_EQ(world_.SceneIndex(), 1);
  EXPECT_NE(world_.Find("Second"), nullptr);
}

TEST_F(SceneSwitch, ReloadingTheSameSceneStartsItAfresh) {
  world_.LoadScene(1);
  world_.Frame(kDt);
  world_.Frame(kDt);
  Node* before = world_.Find("Second");
  Ref<FieldZoo> zoo(before->GetComponent<FieldZoo>());
  ASSERT_EQ(zoo->ticks, 1);
  zoo->count = 99;
  HookProbe::Events().clear();

  world_.LoadScene(1);
  world_.Frame(kDt);
  EXPECT_FALSE(zoo) << "every object of the old copy is torn down";
  FieldZoo* fresh = world_.Find("Second")->GetComponent<FieldZoo>();
  EXPECT_EQ(fresh->count, 5) << "values come from the file again";
  EXPECT_EQ(fresh->ticks, 0);
  EXPECT_EQ(HookProbe::Labels("create"), (std::vector<std::string>{"second"}));
}

TEST_F(SceneSwitch, AFailedRequestKeepsTheSceneThatWasPlaying) {
  world_.Find("Switch")->GetComponent<SceneSwitcher>()->SetEnabled(false);
  world_.Frame(kDt);
  Ref<Node> later(world_.Find("Later"));
  world_.LoadScene(2);
  testing::ExpectLog(LogLevel::Error, "scene_broken.json: /nodes/0/name");
  world_.Frame(kDt);
  EXPECT_NE(world_.LoadError().find("scene_broken.json: /nodes/0/name: expected"), std::string::npos)
      << world_.LoadError();
  EXPECT_EQ(world_.SceneIndex(), 0);
  EXPECT_TRUE(later);
  HookProbe::Events().clear();
  world_.Frame(kDt);
  EXPECT_EQ(HookProbe::Labels("tick"), (std::vector<std::string>{"first-a", "first-b"})) << "and it plays on";
  EXPECT_EQ(world_.SceneIndex(), 0) << "the failed request is not retried";
}

TEST(SceneReload, AFileReadAgainUnchangedIsBuiltOnlyOnceTheOldSceneHasGone) {
  RegisterZooTypes();
  TypeRegistry::Global().AddComponent<LiveProbe>();
  LiveProbe::AliveAtBirth().clear();
  ScratchDir scratch;
  auto write = [&](const std::string& label) {
    return scratch.Write("reload.json", R"({"nodes": [{"name": "Probe", "components": [{"type": "LiveProbe",
                                        "fields": {"label": ")" +
                                            label + R"("}}]}]})");
  };
  World world;
  ASSERT_TRUE(LoadScenes(world, {write("first")}));
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(LiveProbe::AliveAtBirth(), (std::vector<int>{1, 1}))
      << "the old probe went before the new one came";

  // A changed file may be refused, so it is built beside the scene it would replace.
  write("changed");
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(LiveProbe::AliveAtBirth().back(), 2);
  EXPECT_EQ(world.Find("Probe")->GetComponent<LiveProbe>()->label, "changed");
  scratch.Write("reload.json", R"({"nodes": [{"name": 3}]})");
  testing::ExpectLog(LogLevel::Error, "reload.json: /nodes/0/name");
  EXPECT_FALSE(world.LoadSceneNow(0));
  ASSERT_NE(world.Find("Probe"), nullptr) << "a refused file leaves the scene as it was";
  EXPECT_EQ(LiveProbe::Alive(), 1);
}

}  // namespace
}  // namespace engine::scene_test
