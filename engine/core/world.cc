#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/instantiate.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_references.h"
#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"

namespace engine {
namespace {

bool HookOrder(const Component* a, const Component* b) {
  return a->RunsBefore(*b);
}

}  // namespace

World::World() : sceneRoot_(Node::CreateHolder()), templateRoot_(Node::CreateHolder()) {
  sceneRoot_->isSceneRoot_ = true;
  sceneRoot_->activeSelf_ = true;
  sceneRoot_->activeInHierarchy_ = true;
  sceneRoot_->world_ = this;
  templateRoot_->world_ = this;
}

World::~World() {
  TearDown();
}

// --- the scene ---------------------------------------------------------------------------------------------

Node* World::CreateNode(std::string name, Node* parent) {
  return (parent ? parent : sceneRoot_.get())->CreateChild(std::move(name));
}

Node* World::Find(std::string_view path) const {
  // "@Enemy/Gun" looks up "Enemy/Gun" under the template root; a path without the '@' is searched
  // from the scene root.
  if (path.starts_with('@')) return templateRoot_->Find(path.substr(1));
  return sceneRoot_->Find(path);
}

std::string World::PathOf(const Node* node) const {
  return PathReferences(*sceneRoot_, *templateRoot_, assets_).PathOf(node);
}

std::shared_ptr<Asset> World::FindAsset(std::string_view name) const {
  // Names are compared in list order, so the first of two assets with the same name is the one
  // found.
  for (const auto& asset : assets_) {
    if (asset->Name() == name) return asset;
  }
  return nullptr;
}

void World::Destroy(Node* node) {
  if (!node || node->IsDestroyed()) return;
  assert(node != sceneRoot_.get() && node != templateRoot_.get() && "the scene's roots cannot be destroyed");
  // The whole subtree is marked before its activity is updated, so whatever that update sets off
  // already sees these nodes as destroyed. Components collected in `none` are dropped without
  // running their creation hooks.
  std::unique_ptr<Node> owned = node->DetachFromParent();
  node->activeSelf_ = false;
  MarkDestroyed(*node);
  std::vector<Component*> none;
  node->UpdateActiveInHierarchy(false, none);
  // Kept alive until FreeDestroyed, because the component lists still point into this subtree and
  // one of its own hooks may be the caller.
  if (owned) destroyedNodes_.push_back(std::move(owned));
  anyDestroyed_ = true;
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  MarkDestroyed(*component);
  auto& owned = component->node_->components_;
  auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == component; });
  if (it != owned.end()) {
    // Ownership moves out before the slot is erased; erasing it directly would delete a component
    // that may be running and that the lists still point to.
    destroyedComponents_.push_back(std::move(*it));
    owned.erase(it);
  }
  anyDestroyed_ = true;
}

void World::MarkDestroyed(Node& node) {
  node.MarkDestroyed();
  for (const auto& component : node.components_) MarkDestroyed(*component);
  for (const auto& child : node.children_) MarkDestroyed(*child);
}

void World::MarkDestroyed(Component& component) {
  component.MarkDestroyed();
  // Recomputes the tick entry after the mark, so the new function is chosen with the component
  // already destroyed. The entry itself stays, which keeps ticking_ at the same length if a tick
  // is the caller.
  RefreshTick(component);
  component.StopAllTasks();
}

// --- hooks -------------------------------------------------------------------------------------------------

void World::RunCreationHooks(std::vector<Component*>& due) {
  std::sort(due.begin(), due.end(), HookOrder);
  for (Component* component : due) {
    // An earlier hook of this batch may have destroyed or hidden it; it is then created on a later
    // activation.
    if (component->created_ || component->IsDestroyed() || !component->node_->activeInHierarchy_) continue;
    // Set before OnCreate runs: if the hook activates nodes and a nested batch reaches this
    // component again, the check above skips it. Queuing it first also puts it in pending_ ahead
    // of components its own hook creates.
    component->created_ = true;
    pending_.push_back(component);
    component->OnCreate();
  }
}

void World::MergePending() {
  if (pending_.empty()) return;
  std::vector<Component*> arrived = std::move(pending_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before hooks add
  // to it again.
  pending_.clear();
  std::stable_sort(arrived.begin(), arrived.end(), HookOrder);
  MergeTicking(arrived);
  for (std::vector<Component*>* list : {&components_, &unstarted_}) {
    size_t middle = list->size();
    list->insert(list->end(), arrived.begin(), arrived.end());
    // Both halves are sorted, so a merge is needed only when the first newcomer belongs before the
    // last old entry. With hook orders 0, 0, 5, an arriving 7 is simply appended, while an
    // arriving 2 is merged to give 0, 0, 2, 5.
    if (middle > 0 && middle < list->size() && HookOrder((*list)[middle], (*list)[middle - 1])) {
      std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(middle), list->end(),
                         HookOrder);
    }
  }
}

bool World::TicksNow(const Component& component) {
  return component.started_ && component.enabled_ && component.node_->activeInHierarchy_ &&
         !component.IsDestroyed();
}

// Gives a plain function that RunTickPhase can call with the component and the frame time. Under
// GCC it is the final OnTick of this object's class, so it must be used only with objects of that
// same class; elsewhere it is a lambda making the ordinary virtual call.
World::TickFunction World::TickOf(Component& component) {
#if defined(__GNUC__) && !defined(__clang__)
  // GCC takes the final overrider out of the object's vtable here, once, rather than in every frame's call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
  return reinterpret_cast<TickFunction>(component.*(&Component::OnTick));
#pragma GCC diagnostic pop
#else
  (void)component;
  return [](Component* ticking, float dt) { ticking->OnTick(dt); };
#endif
}

void World::MergeTicking(const std::vector<Component*>& arrived) {
  const size_t middle = ticking_.size();
  // `arrived` must already be in hook order, as MergePending leaves it, because the merge below
  // needs two sorted halves.
  for (Component* component : arrived) {
    if (component->type_->ticks) ticking_.push_back({component, EntryTick(*component)});
  }
  auto before = [](const TickEntry& a, const TickEntry& b) { return HookOrder(a.component, b.component); };
  size_t renumberFrom = middle;
  if (middle > 0 && middle < ticking_.size() && before(ticking_[middle], ticking_[middle - 1])) {
    // Entries before this point keep their places and slots. With old orders 0, 1, 5, 9 and new
    // ones 2, 7, the search for 2 stops at index 2, so only 5, 9, 2, 7 are merged and numbering
    // restarts at 2.
    auto first = std::upper_bound(ticking_.begin(), ticking_.begin() + static_cast<std::ptrdiff_t>(middle),
                                  ticking_[middle], before);
    renumberFrom = static_cast<size_t>(first - ticking_.begin());
    std::inplace_merge(first, ticking_.begin() + static_cast<std::ptrdiff_t>(middle), ticking_.end(), before);
  }
  RenumberTicking(renumberFrom);
}

void World::RenumberTicking(size_t from) {
  for (size_t i = from; i < ticking_.size(); ++i) ticking_[i].component->tickSlot_ = static_cast<uint32_t>(i);
}

void World::RefreshTick(Component& component) {
  // The slot counts only if the entry there is this very component. One still in pending_, or of a
  // type left out as tickless, has no entry and nothing happens; MergeTicking works out the
  // function when it adds one.
  if (component.tickSlot_ < ticking_.size() && ticking_[component.tickSlot_].component == &component) {
    ticking_[component.tickSlot_].tick = EntryTick(component);
  }
}

void World::RunStartPhase() {
  do {
    MergePending();
    // Index loop: hooks only add to pending_, which is merged on the next pass.
    for (size_t i = 0; i < unstarted_.size(); ++i) {
      Component* component = unstarted_[i];
      // A component that is not active and enabled stays in unstarted_ and is tried again in later
      // passes and frames, so OnStart waits for its first active start phase.
      if (component->started_ || !component->IsActiveAndEnabled()) continue;
      // Set before the tick entry is refreshed, because TicksNow requires it, and before OnStart,
      // so the hook runs once.
      component->started_ = true;
      RefreshTick(*component);
      component->OnStart();
    }
    std::erase_if(unstarted_, [](const Component* c) { return c->started_ || c->IsDestroyed(); });
  } while (!pending_.empty());
}

void World::RunTickPhase() {
  const float dt = clock_.deltaTime;
  // Nothing changes the list's length or storage while the phase runs: new components join it in the next
  // start phase, destroyed ones leave it at the frame's end, and a scene cannot be swapped from inside a
  // tick (LoadSceneNow refuses; LoadScene waits for the frame's end). So the walk keeps its range in
  // registers and each entry costs two loads and a call.
  for (TickEntry *entry = ticking_.data(), *end = entry + ticking_.size(); entry != end; ++entry) {
    entry->tick(entry->component, dt);
  }
  if (ticklessSeen_) {
    ticklessSeen_ = false;
    // Removal waits until the walk is over, since erasing shifts entries under its pointers. The
    // flag belongs to the type, so all of its components leave together, and the shifted ones then
    // need new slot numbers.
    std::erase_if(ticking_, [](const TickEntry& entry) {
      if (entry.component->type_->ticks) return false;
      entry.component->tickSlot_ = Component::kNotTicking;
      return true;
    });
    RenumberTicking(0);
  }
}

WorldService* World::FindServiceByKey(const void* key) const {
  for (const auto& [serviceKey, service] : services_) {
    if (serviceKey == key) return service.get();
  }
  return nullptr;
}

void World::AddService(const void* key, std::unique_ptr<WorldService> service, FrameSystem* system) {
  // Services belong to the world rather than the scene: TearDown leaves them alone, so they
  // survive a scene change.
  services_.emplace_back(key, std::move(service));
  if (system) AddSystem(system);
}

std::vector<WorldService*> World::Services() const {
  std::vector<WorldService*> all;
  all.reserve(services_.size());
  for (const auto& [key, service] : services_) all.push_back(service.get());
  return all;
}

void World::RunSystems(FramePhase phase) {
  phase_ = phase;
  // By index: a system's phase may bring a new service (and system) into the world, which grows the list.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RunPhase(*this, phase);
}

// --- the frame ---------------------------------------------------------------------------------------------

int World::StepsFor(float dt) {
  if (!(dt > kLongestStep)) return 1;
  // A hair of slack, so that a frame of exactly 1/10 s (in float) is three steps, not four.
  return static_cast<int>(std::ceil(std::min(dt, kLongestFrame) / kLongestStep - 1e-4f));
}

void World::Frame(float dt) {
  // Not a number or below zero is no time at all; a stall is cut to the longest frame.
  dt = dt > 0.0f ? std::min(dt, kLongestFrame) : 0.0f;
  const int steps = StepsFor(dt);
  ++clock_.frame;
  clock_.frameDeltaTime = dt;
  clock_.stepsInFrame = steps;
  const double start = clock_.time;
  const float share = dt / static_cast<float>(steps);
  for (int k = 0; k < steps; ++k) {
    clock_.stepInFrame = k;
    // Exact at the last step (a float times a small count is exact in a double): the clock reaches the
    // frame's end, whatever the rounding of the shares.
    const double time = start + static_cast<double>(dt) * (k + 1) / steps;
    Step(share, time, k == 0);
    if (clock_.LastStep()) break;
  }
  // A scene load ends the frame early; the clock still comes to the frame's end.
  clock_.time = start + static_cast<double>(dt);
}

void World::Step(float dt, double time, bool feedInput) {
  phase_ = FramePhase::Clock;
  ++clock_.step;
  clock_.deltaTime = dt;
  clock_.time = time;
  scheduler_.BeginFrame(clock_.step, clock_.time);

  phase_ = FramePhase::Input;
  if (feedInput && inputSource_) inputSource_->Feed(*this, clock_.frame);
  // A later step of a long frame only forgets the edges: the pointer was pressed or let go once.
  input_.BeginFrame();

  RunSystems(FramePhase::Physics);
  phase_ = FramePhase::Start;
  RunStartPhase();
  RunSystems(FramePhase::UiEvents);
  phase_ = FramePhase::Ticks;
  RunTickPhase();
  phase_ = FramePhase::Tasks;
  scheduler_.RunTaskPhase();
  RunSystems(FramePhase::Animation);
  // A scene load asked for ends the frame with this step, as it ends a frame of one step: the old scene is
  // drawn, then it goes, and the new one starts in the next frame. (One asked for later in this step waits
  // for the end of the next.)
  if (requestedScene_ >= 0) clock_.stepsInFrame = clock_.stepInFrame + 1;
  // Every step lays out the UI and pumps the sound; only the last one draws (RenderSystem).
  RunSystems(FramePhase::Render);

  phase_ = FramePhase::EndOfFrame;
  scheduler_.RunEndOfFramePhase();
  FreeDestroyed();
  if (requestedScene_ >= 0 && clock_.LastStep() && !holdSceneLoads_) {
    int index = std::exchange(requestedScene_, -1);
    LoadSceneNow(index);
  }
  phase_ = FramePhase::Idle;
}

void World::FreeDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  auto gone = [](const Component* c) { return c->IsDestroyed(); };
  // The lists are purged while the objects still exist, because the tests read IsDestroyed through
  // the pointers; the owning vectors are cleared last.
  std::erase_if(components_, gone);
  std::erase_if(ticking_, [](const TickEntry& entry) { return entry.component->IsDestroyed(); });
  RenumberTicking(0);
  std::erase_if(pending_, gone);
  std::erase_if(unstarted_, gone);
  destroyedComponents_.clear();
  destroyedNodes_.clear();
}

// --- scenes ------------------------------------------------------------------------------------------------

void World::TearDown() {
  // Marking comes first so that tasks are stopped while their components are alive. The two roots
  // themselves stay and are reused by Adopt. Calling this on an already empty world changes
  // nothing, which matters because LoadSceneNow's callback and Adopt may both call it.
  for (Node* root : {sceneRoot_.get(), templateRoot_.get()}) {
    for (const auto& child : root->children_) MarkDestroyed(*child);
  }
  scheduler_.Clear();
  components_.clear();
  ticking_.clear();
  pending_.clear();
  unstarted_.clear();
  sceneRoot_->children_.clear();
  templateRoot_->children_.clear();
  destroyedComponents_.clear();
  destroyedNodes_.clear();
  anyDestroyed_ = false;
  assets_.clear();
}

void World::Adopt(StagedScene staged, int buildIndex, std::string name) {
  assert(phase_ != FramePhase::Ticks && "a tick would free its own component: use LoadScene");
  TearDown();
  sceneIndex_ = buildIndex;
  sceneName_ = std::move(name);
  assets_ = std::move(staged.assets);
  layers_ = staged.layers;
  for (auto [holder, root] : {std::pair{staged.templates.get(), templateRoot_.get()},
                              std::pair{staged.nodes.get(), sceneRoot_.get()}}) {
    if (!holder) continue;
    for (auto& child : holder->children_) {
      // Children are linked by hand rather than through SetParent, so no creation hook runs until
      // both trees are in place and a hook can find nodes anywhere in the scene.
      child->parent_ = root;
      child->SetWorldRecursive(this);
      root->children_.push_back(std::move(child));
    }
    holder->children_.clear();
  }
  // Every creation hook of the new scene runs here, before any first-frame hook.
  std::vector<Component*> due;
  sceneRoot_->UpdateActiveInHierarchy(true, due);
  templateRoot_->UpdateActiveInHierarchy(false, due);
  RunCreationHooks(due);
}

bool World::LoadSceneNow(int buildIndex) {
  if (phase_ == FramePhase::Ticks) {
    // The scene's components are the ones ticking: tearing them down here would free the caller.
    loadError_ = "a scene cannot be loaded from a component's tick: LoadScene loads it at the frame's end";
    Log::Error(loadError_);
    return false;
  }
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= sceneList_.size()) {
    loadError_ = "there is no scene with build index " + std::to_string(buildIndex) +
                 " (the scene list has " + std::to_string(sceneList_.size()) + ")";
    Log::Error(loadError_);
    return false;
  }
  const SceneEntry& entry = sceneList_[static_cast<size_t>(buildIndex)];
  const FileStamp stamp = StampOf(entry.file);
  if (failedLoad_ && failedLoad_->buildIndex == buildIndex && failedLoad_->stamp == stamp) return false;
  // A file read again unchanged (each level reloads its scene) builds as it built before: the scene it
  // replaces is let go first, so the change never holds both scenes.
  SceneLoadResult result = LoadSceneFile(entry.file, [this] { TearDown(); });
  if (!result.ok()) {
    loadError_ = result.error;
    failedLoad_ = FailedLoad{buildIndex, stamp};
    Log::Error(loadError_);
    return false;
  }
  loadError_.clear();
  failedLoad_.reset();
  Adopt(std::move(*result.scene), buildIndex, entry.name);
  return true;
}

glm::vec4 World::SafeInsets() const {
  glm::vec2 screen = glm::max(glm::vec2(screenSize_), glm::vec2(0.0f));
  glm::vec4 most(screen.x, screen.y, screen.x, screen.y);
  glm::vec4 insets;
  for (int i = 0; i < 4; ++i) {
    float inset = std::isfinite(safeInsets_[i]) ? safeInsets_[i] : 0.0f;
    insets[i] = std::clamp(inset, 0.0f, most[i] * kMostSafeInset);
  }
  return insets;
}

KeyValueStore& World::Prefs() {
  if (prefs_) return *prefs_;
  // Without a store of its own the world makes a stand-by one on first use and keeps it, so values
  // written through one call are there for the next.
  if (!memoryPrefs_) memoryPrefs_ = std::make_unique<KeyValueStore>(std::filesystem::path{});
  return *memoryPrefs_;
}

// --- instantiating (instantiate.h) ---------------------------------------------------------------------

Node* World::Instantiate(const Node& original, Node* parent) {
  Node* copy = nullptr;
  std::unique_ptr<Node> holder = CopySubtree(original, copy);
  // CopySubtree builds the copy under a temporary holder; this moves it into the scene before the
  // holder is freed on return. The copied local pose is kept, so it now applies relative to the
  // new parent.
  copy->SetParent(parent ? parent : sceneRoot_.get(), /*keepWorldPose=*/false);
  return copy;
}

Node* World::Instantiate(const Node& original, glm::vec3 position, glm::quat rotation, Node* parent) {
  Node* copy = nullptr;
  std::unique_ptr<Node> holder = CopySubtree(original, copy);
  // Placed under its parent before it joins the scene, so its creation hooks already see it where it belongs.
  Node& destination = parent ? *parent : *sceneRoot_;
  copy->localPosition_ = glm::vec3(glm::inverse(destination.LocalToWorld()) * glm::vec4(position, 1.0f));
  copy->localRotation_ = glm::normalize(glm::inverse(destination.Rotation()) * rotation);
  copy->PoseChanged();
  copy->SetParent(&destination, /*keepWorldPose=*/false);
  return copy;
}

}  // namespace engine
