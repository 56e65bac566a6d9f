// World::LoadScene(index) asks for a scene; the switch happens at the end of the frame, so everything else in
// that frame still runs against the old scene, and the new one's creation hooks run at the end of it, its
// first-frame hooks in the next frame. A load that fails keeps the old scene playing. A file read again
// unchanged is built only once the old scene has gone, so a reload never holds two scenes.
#include <filesystem>
#include <functional>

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

// A scene that fails to load is asked for again and again (the game at every frame, a bot at every tap): it
// is read again only once its file has changed, so the fault is logged once however broken the file is, and
// the first save that mends it loads.
TEST(SceneReload, AFailedLoadIsTriedAgainOnlyWhenItsFileChanges) {
  RegisterZooTypes();
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"refused", [](const auto& f) { WriteText(f, R"({"nodes": [{"name": 3}]})"); }, "/nodes/0/name"},
      {"random bytes", [](const auto& f) { WriteText(f, "\x93\x07\xff{"); }, "expected valid JSON"},
      {"deleted", [](const auto& f) { std::filesystem::remove(f); }, "(cannot open it)"},
      {"a directory",
       [](const auto& f) {
         std::filesystem::remove(f);
         std::filesystem::create_directory(f);
       },
       "it is not a regular file but a directory"},
      {"a symlink loop",
       [](const auto& f) {
         std::filesystem::remove(f);
         std::filesystem::create_symlink(f, f);
       },
       "(cannot open it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const std::filesystem::path file = scratch.Write("scene.json", R"({"nodes": [{"name": "A"}]})");
    World world;
    ASSERT_TRUE(LoadScenes(world, {file}));
    c.breakIt(file);
    testing::ExpectLog(LogLevel::Error, c.message);
    const size_t linesBefore = Log::Lines().size();
    for (int frame = 0; frame < 100; ++frame) {
      world.LoadScene(0);
      world.Frame(kDt);
    }
    EXPECT_EQ(Log::Lines().size(), linesBefore + 1) << "one line for a hundred tries";
    EXPECT_NE(world.LoadError().find(c.message), std::string::npos) << world.LoadError();
    ASSERT_NE(world.Find("A"), nullptr) << "the scene plays on";

    std::error_code ignored;
    std::filesystem::remove_all(file, ignored);
    scratch.Write("scene.json", R"({"nodes": [{"name": "B"}]})");
    world.LoadScene(0);
    world.Frame(kDt);
    EXPECT_NE(world.Find("B"), nullptr) << "the mended file loads at the next request";
    EXPECT_EQ(world.LoadError(), "");
  }
}

}  // namespace
}  // namespace engine::scene_test
