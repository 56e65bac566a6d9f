// The world: the loaded scene, its clock, input, tasks and the frame loop.
//
// World::Frame(dt) runs one frame. A frame after a stall is first cut to kLongestFrame (0.25 s); a frame
// longer than kLongestStep (1/30 s) is then played as equal steps of at most kLongestStep each, so that every
// tick, tween, timer and task wait sees only the frame lengths the game was written for. The frame's input is
// seen once, in its first step; its picture is drawn once, after its last. Each step runs these phases:
//   1. Clock       game time += the step's dt
//   2. Input       the pointer and axes for this frame
//   3. Physics     (frame systems)
//   4. Start       OnStart of every component due, repeated for components created meanwhile
//   5. UiEvents    (frame systems: the UI turns the pointer into clicks)
//   6. Ticks       OnTick of every live component, in hook order; components created now start next frame
//   7. Tasks       next-frame waits, then timed waits that have come due
//   8. Animation   (frame systems)
//   9. Render      (frame systems)
//  10. EndOfFrame  end-of-frame waits, then destroyed nodes are freed, then a requested scene load happens
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"
#include "engine/core/input_source.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/input/input.h"
#include "engine/json/text_file.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {

class KeyValueStore;

enum class FramePhase {
  Idle,
  Clock,
  Input,
  Physics,
  Start,
  UiEvents,
  Ticks,
  Tasks,
  Animation,
  Render,
  EndOfFrame
};

// Engine services that take part in the frame (UI events, physics, animation, rendering).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void RunPhase(World& world, FramePhase phase) = 0;
};

// A per-world engine service (the camera list, the UI, animation...): made on first use, it lives as long as
// the world, across scene loads. A service that is also a FrameSystem takes part in the frame from then on.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

struct FrameClock {
  int64_t frame = -1;           // index of the current frame, from 0; -1 before the first
  double time = 0.0;            // game time at this step, seconds
  float deltaTime = 0.0f;       // this step's length: the frame's, or a share of a long frame's
  float frameDeltaTime = 0.0f;  // the whole frame's length, after the stall cap
  int64_t step = -1;            // index of the current step over all frames, from 0
  int stepInFrame = 0;          // which of the frame's steps this is, from 0
  int stepsInFrame = 0;
  // Whether this is the frame's last step, the one after which its picture is drawn.
  bool LastStep() const { return stepInFrame + 1 >= stepsInFrame; }
};

// The scenes a game can load, by build index.
struct SceneEntry {
  std::string name;
  std::filesystem::path file;
};

// A scene read from a file but not yet in the world (see scene_loader.h).
struct StagedScene {
  std::filesystem::path file;
  std::unique_ptr<Node> nodes;      // a detached holder whose children are the top-level nodes
  std::unique_ptr<Node> templates;  // a detached holder whose children are the templates
  std::vector<std::shared_ptr<Asset>> assets;
  LayerTable layers;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- the scene -------------------------------------------------------------------------------------------
  Node& SceneRoot() { return *sceneRoot_; }
  Node& TemplateRoot() { return *templateRoot_; }
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // A node by path from the scene root ("Canvas/Panel/Button", "Row/Item[2]"); "@Name/..." finds templates.
  Node* Find(std::string_view path) const;
  // The path Find() takes back; siblings that share a name get "[k]".
  std::string PathOf(const Node* node) const;
  const std::vector<std::shared_ptr<Asset>>& Assets() const { return assets_; }
  std::shared_ptr<Asset> FindAsset(std::string_view name) const;
  // The scene's layer names (layers.h); a scene load replaces them.
  const LayerTable& Layers() const { return layers_; }
  LayerTable& Layers() { return layers_; }

  // Copies `original` and its subtree with their components and field values. References into the copied
  // subtree point at the copy; others are kept. The copy is placed, then its creation hooks run, all inside
  // this call.
  Node* Instantiate(const Node& original, glm::vec3 position, glm::quat rotation, Node* parent = nullptr);
  // Same, keeping the original's local pose under `parent`.
  Node* Instantiate(const Node& original, Node* parent = nullptr);

  // Detaches and deactivates the node at once, marks it and its subtree destroyed and stops their tasks; the
  // memory is freed at the end of the frame.
  void Destroy(Node* node);
  void Destroy(Component* component);

  // --- the frame -------------------------------------------------------------------------------------------
  // A frame after a stall (a debugger, a tab brought back, a page paused) plays at most this long: a longer
  // one would fling a falling patch through the table or walk the character through a wall in one go.
  static constexpr float kLongestFrame = 0.25f;
  // The longest step a frame is played in: the stations' per-frame rules (a tuft a frame, a knife step a
  // frame, a rope step a frame) were written for frames of 1/30 s or shorter.
  static constexpr float kLongestStep = 1.0f / 30.0f;
  // How many steps a frame of `dt` seconds (after the stall cap) is played in: 1 up to kLongestStep.
  static int StepsFor(float dt);
  void Frame(float dt);
  FramePhase Phase() const { return phase_; }
  const FrameClock& Clock() const { return clock_; }
  double Time() const { return clock_.time; }
  float DeltaTime() const { return clock_.deltaTime; }
  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  // The world's one service of type T (default-constructible, derived from WorldService), made on first use.
  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;
  // Every service, in the order they joined the world.
  std::vector<WorldService*> Services() const;
  void RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

  engine::Input& Input() { return input_; }
  const engine::Input& Input() const { return input_; }
  void SetInputSource(InputSource* source) { inputSource_ = source; }
  glm::ivec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
  // The screen's edges a notch, rounded corners or the system's gesture bar may cover, in pixels: left,
  // bottom, right, top. Screen canvases keep their elements inside the rest (engine/ui/canvas.h); the 3D
  // world is drawn under them all the same. Negative or not-a-number insets count as 0, and no inset takes
  // more than kMostSafeInset of its side, so a wild value cannot squeeze the UI away.
  glm::vec4 SafeInsets() const;
  void SetSafeInsets(glm::vec4 insets) { safeInsets_ = insets; }
  static constexpr float kMostSafeInset = 0.25f;
  TaskScheduler& Scheduler() { return scheduler_; }

  // The persistent store; a world without one set keeps an in-memory store.
  KeyValueStore& Prefs();
  void SetPrefs(KeyValueStore* prefs) { prefs_ = prefs; }

  // --- scenes ----------------------------------------------------------------------------------------------
  void SetSceneList(std::vector<SceneEntry> scenes) {
    sceneList_ = std::move(scenes);
    failedLoad_.reset();
  }
  const std::vector<SceneEntry>& SceneList() const { return sceneList_; }
  int SceneIndex() const { return sceneIndex_; }
  const std::string& SceneName() const { return sceneName_; }
  // Asks for scene `buildIndex` to be loaded at the end of this frame (tearing the current one down).
  void LoadScene(int buildIndex) { requestedScene_ = buildIndex; }
  // Whether a load has been asked for and not yet carried out.
  bool SceneLoadAsked() const { return requestedScene_ >= 0; }
  // Held, a load asked for still ends its frame but is not carried out: it stays asked for. For a run that
  // ends where the scene would change (a headless level), which would only build the next scene to drop it.
  void HoldSceneLoads(bool hold) { holdSceneLoads_ = hold; }
  // Loads a scene now, outside the frame; false (with the reason logged) leaves the world as it was. From a
  // component's tick it is refused, as that tick's own component would go with the old scene. A scene file
  // read again unchanged since it last loaded is built after the old scene has gone (scene_loader.h), so a
  // scene change holds one scene at a time.
  bool LoadSceneNow(int buildIndex);
  // Replaces the whole scene with a staged one and runs its creation hooks.
  void Adopt(StagedScene staged, int buildIndex, std::string name);
  // The message of the last failed load, empty when none failed.
  const std::string& LoadError() const { return loadError_; }

  size_t LiveComponentCount() const { return components_.size() + pending_.size(); }

 private:
  friend class Node;
  friend class Component;

  void RunCreationHooks(std::vector<Component*>& due);
  void MergePending();
  void RunStartPhase();
  void RunTickPhase();
  // Keeps a component's entry in the tick list current after its enabled, started, active or destroyed
  // state changed.
  void RefreshTick(Component& component);
  // Notes that a tick reached a type that does not tick; the list drops such entries after the phase.
  void DropTickless() { ticklessSeen_ = true; }
  void MergeTicking(const std::vector<Component*>& arrived);
  static bool TicksNow(const Component& component);
  void RenumberTicking(size_t from);
  void RunSystems(FramePhase phase);
  // One step of a frame: every phase, with input fed only in the frame's first step.
  void Step(float dt, double time, bool feedInput);
  void FreeDestroyed();
  void TearDown();
  void MarkDestroyed(Node& node);
  void MarkDestroyed(Component& component);

  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  WorldService* FindServiceByKey(const void* key) const;
  void AddService(const void* key, std::unique_ptr<WorldService> service, FrameSystem* system);

  // Services outlive the nodes: components leave their services as they are freed.
  std::vector<std::pair<const void*, std::unique_ptr<WorldService>>> services_;
  std::unique_ptr<Node> sceneRoot_;
  std::unique_ptr<Node> templateRoot_;
  std::vector<std::shared_ptr<Asset>> assets_;
  LayerTable layers_;
  // Created components in hook order; pending_ holds those created since the last merge.
  std::vector<Component*> components_;
  std::vector<Component*> pending_;
  std::vector<Component*> unstarted_;
  // The components whose type ticks, in hook order, each with what to call: whether it ticks now (started,
  // enabled, on an active node, not destroyed) is kept current as those change, so the phase tests nothing.
  // `tick` is the component's own OnTick while it ticks, looked up from its vtable as it changes, and a call
  // that does nothing while it does not: the phase calls every entry without a test, and an entry is two
  // words, so four share a cache line.
  using TickFunction = void (*)(Component*, float);
  struct TickEntry {
    Component* component;
    TickFunction tick;
  };
  static TickFunction TickOf(Component& component);
  static void SkipTick(Component*, float) {}
  static TickFunction EntryTick(Component& component) {
    return TicksNow(component) ? TickOf(component) : &SkipTick;
  }
  std::vector<TickEntry> ticking_;
  bool ticklessSeen_ = false;
  std::vector<std::unique_ptr<Node>> destroyedNodes_;
  std::vector<std::unique_ptr<Component>> destroyedComponents_;
  bool anyDestroyed_ = false;

  FrameClock clock_;
  FramePhase phase_ = FramePhase::Idle;
  std::vector<FrameSystem*> systems_;
  engine::Input input_;
  InputSource* inputSource_ = nullptr;
  glm::ivec2 screenSize_{1080, 1920};
  glm::vec4 safeInsets_{0.0f};
  TaskScheduler scheduler_;
  KeyValueStore* prefs_ = nullptr;
  std::unique_ptr<KeyValueStore> memoryPrefs_;

  std::vector<SceneEntry> sceneList_;
  int sceneIndex_ = -1;
  std::string sceneName_;
  bool holdSceneLoads_ = false;
  int requestedScene_ = -1;
  std::string loadError_;
  // The last load that failed, and its file as it stood then: a load of the same scene asked for again while
  // the file is unchanged fails at once, quietly (a game that asks at every frame, a bot tapping NEXT, logs
  // the fault once and tries again when the file is saved).
  struct FailedLoad {
    int buildIndex = -1;
    FileStamp stamp;
  };
  std::optional<FailedLoad> failedLoad_;
};

template <class T>
T& World::Service() {
  static_assert(std::is_base_of_v<WorldService, T>);
  if (T* existing = FindService<T>()) return *existing;
  auto service = std::make_unique<T>();
  T* raw = service.get();
  FrameSystem* system = nullptr;
  if constexpr (std::is_base_of_v<FrameSystem, T>) system = raw;
  AddService(ServiceKey<T>(), std::move(service), system);
  return *raw;
}

template <class T>
T* World::FindService() const {
  return static_cast<T*>(FindServiceByKey(ServiceKey<T>()));
}

}  // namespace engine
