#include "game/stations/jewellery/accessories_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/sound_cues.h"
#include "game/flow/flow_checks.h"
#include "game/flow/step_context.h"
#include "game/fx/input_random_helpers.h"
#include "game/fx/node_tweens.h"
#include "game/stations/jewellery/jewel_choice.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// A used hook turns green.
constexpr engine::Color kHookedColor{0.0f, 1.0f, 0.0f, 1.0f};
// How far (world units) the dragged end must move in a frame for its chain to rattle.
constexpr float kRattleMove = 0.004f;
// How far (screen pixels) a held finger moves before it counts as a drag, and a pointer before it counts as
// moved at all.
constexpr float kDragPixels = 12.0f;
constexpr float kMovedPixels = 0.5f;

// How many rope points a jewel template holds: every RopePoint in its active subtree, as the rope gathers them.
size_t RopePointsOf(const engine::Node& jewel) {
  size_t count = 0;
  std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
    if (!node.ActiveSelf()) return;
    count += node.GetComponents<RopePoint>().size();
    for (const engine::Node* child : node.Children()) walk(*child);
  };
  walk(jewel);
  return count;
}

// Where a jewel template's first rope point lies from its root (as the rope gathers them: the active
// subtree, a parent before its children), in the root's own axes; nothing without one.
glm::vec3 FirstPointOffset(const engine::Node& jewel) {
  std::function<const engine::Node*(const engine::Node&)> first = [&](const engine::Node& node) {
    if (!node.ActiveSelf()) return static_cast<const engine::Node*>(nullptr);
    if (!node.GetComponents<RopePoint>().empty()) return &node;
    for (const engine::Node* child : node.Children()) {
      if (const engine::Node* found = first(*child)) return found;
    }
    return static_cast<const engine::Node*>(nullptr);
  };
  const engine::Node* point = first(jewel);
  return point ? jewel.InverseTransformPoint(point->Position()) * jewel.LocalScale() : glm::vec3(0.0f);
}

bool IsJewel(const engine::Ref<engine::Node>& jewel) {
  return jewel && jewel->GetComponent<Rope>() && RopePointsOf(*jewel) >= 2;
}

}  // namespace

void AccessoriesController::Reflect(engine::Visitor& v) {
  v("jewel", jewel);
  v("accessoriesCam", accessoriesCam);
  v("initPos", initPos);
  v("hooks", hooks);
  v("accessoriesDatas", accessoriesDatas);
  v("playHint", playHint);
  v("hookPulse", hookPulse);
  v("hookPulsePeriod", hookPulsePeriod);
  if (v.Reading() && !(hookPulsePeriod > 0.0f)) v.Fail("a hookPulsePeriod above 0 seconds");
  if (v.Dumping()) {
    v("following", following_);
    v("curJewel", curJewel);
    v("curStud", curStud);
    v("studPos", studPos);
    v("curHookInd", curHookInd);
    v("curHook", curHook);
  }
}

void AccessoriesController::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(!hooks.empty(), "hooks", "at least one hook");
  for (size_t i = 0; i < hooks.size(); ++i) {
    const std::string at = "hooks/" + std::to_string(i);
    check.Require(hooks[i].Get() != nullptr, at, "a hook, not null");
    if (!hooks[i]) continue;
    check.Recommend(hooks[i]->GetComponent<engine::SpriteRenderer>() != nullptr, at,
                    "a hook with a SpriteRenderer (without one it does not turn green when used)");
    const std::string unseen = OutOfView(accessoriesCam.Get(), hooks[i]->Position());
    check.Require(unseen.empty(), at, "a hook the station's camera shows, but it " + unseen);
    check.Recommend(
        hooks[i]->Parent() && hooks[i]->Parent()->Parent(), at,
        "a hook with a grandparent node (the jewels go under it; without one they stay at the top)");
  }
  check.Require(accessoriesCam.Get() != nullptr, "accessoriesCam", "the station's camera");
  check.Require(IsJewel(jewel), "jewel", "a jewel template whose root has a Rope and two RopePoints or more");
  for (size_t i = 0; i < accessoriesDatas.size(); ++i) {
    check.Require(IsJewel(accessoriesDatas[i].jewel), "accessoriesDatas/" + std::to_string(i) + "/jewel",
                  "a jewel template whose root has a Rope and two RopePoints or more");
  }
}

void AccessoriesController::OnCreate() {
  RegisterService(this);
}

void AccessoriesController::OnTick(float /*dt*/) {
  const engine::Pointer& pointer = GetWorld().Input().Pointer();
  // Where the finger was in the frame before, for the lock over a long frame (CheckLock).
  if (GetWorld().Clock().stepInFrame == 0) fingerBefore_ = fingerSeen_;
  fingerSeen_ = pointer.Position();
  if (!StepContext::Of(GetWorld()).PlayingAs(ThriftTypes::Accessories)) return;
  PulseHook();
  if (pointer.Pressed()) pressedAt_ = pointer.Position();
  if (hinting_ && pointer.Held() && pressedAt_ &&
      glm::distance(pointer.Position(), *pressedAt_) >= kDragPixels) {
    HintLayer::Dismiss(GetWorld(), playHint.key);
    hinting_ = false;
  }
  if (!curStud && curJewel) curStud = curJewel->GetStud();
  // A jewel placed in this frame has not gathered its points yet: its end is taken in the next one.
  if (!curStud) return;
  if (hintDue_) OfferDragHint();
  // The end rests where the jewel hangs until the player reaches for it: a press (not one on the strip), or
  // the pointer moved without a finger down (a finger still down from before would make the jewel jump).
  if (!following_) {
    following_ = (pointer.Pressed() && !ExtensionMethod::IsPointerOverUIObject(GetWorld())) ||
                 (!pointer.Held() && glm::distance(pointer.Position(), pointerAtSpawn_) >= kMovedPixels);
  }
  if (following_) Move();
  CheckLock();
}

void AccessoriesController::PulseHook() {
  if (curHook != pulsing_) {
    RestHook();
    pulsing_ = curHook;
    if (pulsing_) hookRest_ = pulsing_->LocalScale();
  }
  if (!pulsing_ || !pulsing_->ActiveSelf()) return;
  const float beat = static_cast<float>(std::fmod(GetWorld().Time(), static_cast<double>(hookPulsePeriod)));
  const float swell = 0.5f - 0.5f * std::cos(6.2831853f * beat / hookPulsePeriod);
  pulsing_->SetLocalScale(hookRest_ * (1.0f + hookPulse * swell));
}

void AccessoriesController::RestHook() {
  if (pulsing_) pulsing_->SetLocalScale(hookRest_);
  pulsing_ = nullptr;
}

glm::vec3 AccessoriesController::SpawnPointFor(int32_t hookInd) const {
  // The middle of a pair of hooks (a lone last hook is its own middle); the pair of hook 0 without hooks.
  auto middle = [this](size_t first) -> std::optional<glm::vec3> {
    if (first >= hooks.size() || !hooks[first]) return std::nullopt;
    const glm::vec3 a = hooks[first]->Position();
    const glm::vec3 b = first + 1 < hooks.size() && hooks[first + 1] ? hooks[first + 1]->Position() : a;
    return 0.5f * (a + b);
  };
  const size_t pair = 2 * static_cast<size_t>(std::max(hookInd, 0) / 2);
  std::optional<glm::vec3> first = middle(0), here = middle(pair);
  if (pair == 0 || !first || !here) return initPos;
  glm::vec3 at = initPos + (*here - *first);
  at.z = initPos.z;
  return at;
}

// --- entry -------------------------------------------------------------------------------------------------

engine::Task AccessoriesController::StartLevel() {
  const StepContext step = StepContext::Of(GetWorld());
  // The torn garment is put on where the jewellery opens the level. After a step that made the dress (cut,
  // peeled or printed) the player's own dress stays on and the jewels hang on it: swapping it would hide
  // what the player made.
  if (step.OpensLevel()) step.PutOnTornGarment();
  step.AdvanceProgress();
  for (const auto& hook : hooks) {
    if (hook) hook->SetActive(true);
  }
  step.BeginTransition();
  step.ShowCamera(accessoriesCam);
  co_await engine::Seconds(0.5f);
  // Nothing is applied by the strip: the first jewel is the scene's own template.
  step.AskChoice(JewelChoice(*this, "CHOOSE JEWEL"));
  SpawnJewel();
  SetHook();
  hintDue_ = true;
  pressedAt_.reset();
  step.BeginPlay();
}

void AccessoriesController::OfferDragHint() {
  // Something to drag is on screen now: the hand goes from the jewel's loose end to the hook.
  hintDue_ = false;
  if (!curStud) return;
  Hint hint = playHint;
  hint.target = curStud->GetNode();
  hint.dragTo = curHook;
  // A pick on the strip while the hint shows brings a new jewel: the hint moves to it.
  hinting_ =
      HintLayer::Offer(GetWorld(), std::move(hint), hinting_ || StepContext::Of(GetWorld()).OpensLevel());
}

// --- dragging ----------------------------------------------------------------------------------------------

void AccessoriesController::Move() {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!camera || !curStud) return;
  const engine::Pointer& finger = GetWorld().Input().Pointer();
  const glm::vec2 pointer = finger.Position();
  glm::vec3 onFinger = camera->ScreenToWorld(pointer.x, pointer.y, -camera->GetNode()->Position().z);
  // A long frame is played in steps that see the finger once, in the first (world.h): the end goes the way
  // the finger went in equal shares over the frame's steps, as it would at 30 frames a second, instead of
  // jumping in the first step and hanging still in the others, which would swing the chain harder. A frame of
  // one step (1/30 s or shorter) and a fresh press put it on the finger at once, as ever.
  const engine::FrameClock& clock = GetWorld().Clock();
  const int stepsLeft = clock.stepsInFrame - clock.stepInFrame;
  if (stepsLeft > 1 && !finger.Pressed()) {
    const glm::vec3 from = curStud->GetNode()->Position();
    onFinger = from + (onFinger - from) / static_cast<float>(stepsLeft);
  }
  studPos = onFinger;
  // A chain swung along rattles, louder the faster it goes (the cue keeps its own pace).
  float moved = glm::distance(curStud->GetNode()->Position(), studPos);
  if (moved > kRattleMove)
    SoundCues::Play(GetWorld(), Cue::ChainRattle, std::min(1.0f, moved / (4.0f * kRattleMove)));
  curStud->GetNode()->SetPosition(studPos);
}

void AccessoriesController::CheckLock() {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!camera || !curHook) return;
  const glm::vec2 hookOnScreen(camera->WorldToScreen(curHook->Position()));
  const engine::Pointer& finger = GetWorld().Input().Pointer();
  float distance = glm::distance(hookOnScreen, finger.Position());
  // A long frame sees the finger once, however far it went (world.h): in its first step the lock takes the way
  // the finger went since the frame before, so a quick stroke across the hook locks at 10 frames a second as
  // it does at 30, where the frames between would have caught it. A frame of one step, and a fresh press, look
  // at the finger alone, as ever.
  const engine::FrameClock& clock = GetWorld().Clock();
  if (clock.stepsInFrame > 1 && clock.stepInFrame == 0 && !finger.Pressed()) {
    const glm::vec2 way = finger.Position() - fingerBefore_;
    const float length2 = glm::dot(way, way);
    const float along =
        length2 > 0.0f ? std::clamp(glm::dot(hookOnScreen - fingerBefore_, way) / length2, 0.0f, 1.0f) : 0.0f;
    distance = glm::distance(hookOnScreen, fingerBefore_ + way * along);
  }
  if (distance < kLockPixels) StartTask(FixHook());
}

engine::Task AccessoriesController::FixHook() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  HintLayer::Dismiss(GetWorld(), playHint.key);
  hinting_ = false;
  RestHook();
  engine::Ref<engine::Node> hook = curHook;
  engine::Ref<engine::Node> stud = curStud ? curStud->GetNode() : nullptr;
  if (!hook || !stud) co_return;
  if (auto* sprite = hook->GetComponent<engine::SpriteRenderer>())
    sprite->OwnMaterial().SetMainColor(kHookedColor);
  SoundCues::Play(GetWorld(), Cue::HookSnap);
  StartTask(ExtensionMethod::BlewUpScale(hook, hook->LocalScale(), 0.2f, 4.0f));
  co_await ExtensionMethod::MoveObject(stud, hook->Position(), stud->Rotation(), 2.0f,
                                       ExtensionMethod::Ends::Shown, step.Ease());
  // The stud stays locked where it hangs; the rest of the rope follows through its sticks.
  SoundCues::Play(GetWorld(), Cue::ChainRattle, 0.8f);
  if (hook) hook->SetActive(false);
  curStud = nullptr;
  ++curHookInd;
  if (curHookInd < static_cast<int32_t>(hooks.size())) {
    SetHook();
    if (curHookInd % 2 == 0) {
      // Both ends of this jewel hang: it freezes, and a fresh one comes for the next pair.
      if (curJewel) StartTask(curJewel->Stick());
      SpawnJewel();
    }
    step.BeginPlay();
    co_return;
  }
  // Every hook is used; the game state stays Transition.
  if (curJewel) StartTask(curJewel->Stick());
  StartTask(LevelCompleted());
}

void AccessoriesController::SetHook() {
  if (curHookInd >= 0 && curHookInd < static_cast<int32_t>(hooks.size())) {
    curHook = hooks[static_cast<size_t>(curHookInd)];
  }
}

void AccessoriesController::SpawnJewel() {
  if (!jewel || hooks.empty()) return;
  // The jewel's first end goes to the spawn point, the rest of it where the template lays it around that end.
  glm::vec3 firstEnd = FirstPointOffset(*jewel);
  engine::Node* made =
      GetWorld().Instantiate(*jewel, SpawnPointFor(curHookInd) - firstEnd, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!made) return;
  curJewel = made->GetComponent<Rope>();
  // A pick made after the last hook still places its jewel by the last hook.
  size_t at = static_cast<size_t>(std::clamp(curHookInd, 0, static_cast<int32_t>(hooks.size()) - 1));
  engine::Node* hook = hooks[at].Get();
  engine::Node* holder = hook && hook->Parent() ? hook->Parent()->Parent() : nullptr;
  if (holder) made->SetParent(holder, true);
  curStud = nullptr;
  following_ = false;
  pointerAtSpawn_ = GetWorld().Input().Pointer().Position();
}

void AccessoriesController::SetAccessory(const AccessoriesData& accessoryData) {
  // The old jewel stays in the scene, hidden, with whatever end it had hooked.
  if (curJewel) curJewel->GetNode()->SetActive(false);
  jewel = accessoryData.jewel;
  SpawnJewel();
  if (hinting_) hintDue_ = true;
}

// --- exit --------------------------------------------------------------------------------------------------

engine::Task AccessoriesController::LevelCompleted() {
  const StepContext step = StepContext::Of(GetWorld());
  if (UIManager* ui = UIManager::Of(GetWorld()); SNIP_NEEDS(ui, "a UIManager in the game scene"))
    ui->DisplayBottomUI(false);
  co_await engine::EndOfFrame();
  step.Done();
}

}  // namespace game
