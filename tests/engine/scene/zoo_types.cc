/*
 * Supplies the shared log behind the probes, their out-of-line hooks, and the registration of the
 * test types. Each hook of a HookProbe passes through Note, which appends a snapshot to one static
 * list that Labels later filters by hook name. That list outlives worlds and scenes, so a test has
 * to start from a cleared one.
 */
#include "tests/engine/scene/zoo_types.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"

namespace engine::scene_test {

std::vector<HookEvent>& HookProbe::Events() {
  static std::vector<HookEvent> events;
  return events;
}

std::vector<std::string> HookProbe::Labels(std::string_view hook) {
  std::vector<std::string> labels;
  for (const HookEvent& event : Events()) {
    if (event.hook == hook) labels.push_back(event.label);
  }
  return labels;
}

void HookProbe::Note(std::string hook) {
  HookEvent event;
  event.hook = std::move(hook);
  event.label = label;
  event.frame = GetWorld().Clock().frame;
  event.parentName = GetNode()->Parent() ? GetNode()->Parent()->Name() : "";
  event.position = GetNode()->Position();
  // The names are copied as strings, so the event stays readable after a scene change. With no
  // target, targetName stays empty and targetInOwnTree false.
  if (Node* aimed = target.Get()) {
    event.targetName = aimed->Name();
    event.targetInOwnTree = aimed == GetNode() || aimed->IsDescendantOf(GetNode());
  }
  if (HookProbe* other = partner.Get()) event.partnerLabel = other->label;
  event.scene = GetWorld().SceneName();
  Events().push_back(std::move(event));
}

void SceneSwitcher::OnTick(float /*dt*/) {
  if (GetWorld().Clock().frame == onFrame) GetWorld().LoadScene(buildIndex);
}

void NeedyProbe::CheckLoaded(LoadCheck& check) const {
  check.Require(static_cast<bool>(peer), "peer", "a ZooPeer");
  check.Require(!tags.empty(), "tags", "at least one tag");
  // The message's upper bound subtracts 1 only when tags has entries, since size() is unsigned and
  // 0 - 1 would wrap. Three tags print "0 to 2", none prints "0 to 0".
  check.Require(current >= 0 && current < static_cast<int32_t>(tags.size()), "current",
                "an index into tags (0 to " + std::to_string(tags.size() - (tags.empty() ? 0 : 1)) + ")");
  check.Recommend(static_cast<bool>(spare), "spare", "a ZooPeer (without one nothing is kept in reserve)");
}

void RegisterZooTypes() {
  RegisterEngineTypes();
  TypeRegistry& types = TypeRegistry::Global();
  types.AddComponent<FieldZoo>();
  types.AddComponent<ZooPeer>();
  types.AddComponent<ZooOther>();
  types.AddComponent<HookProbe>();
  types.AddComponent<SceneSwitcher>();
  types.AddComponent<NeedyProbe>();
  types.AddAsset<SwatchAsset>();
  types.AddRecord<Pattern>();
  types.AddRecord<CutPattern>();
  types.AddRecord<TuftPattern>();
  types.AddRecord<Unrelated>();
}

}  // namespace engine::scene_test
