#include "game/stations/jewellery/accessories_controller.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/sound_cues.h"
#include "game/flow/game_manager.h"
#include "game/fx/node_tweens.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// A used hook turns green.
constexpr engine::Color kHookedColor{0.0f, 1.0f, 0.0f, 1.0f};
// How far (world units) the dragged end must move in a frame for its chain to rattle.
constexpr float kRattleMove = 0.004f;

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
  if (v.Dumping()) {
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
  RegisterInstance(this);
}

void AccessoriesController::OnTick(float /*dt*/) {
  const GameManager* game = GameManager::instance.Get();
  if (!game || game->gameState != GameState::Playing || game->curThriftType != ThriftTypes::Accessories)
    return;
  if (!curStud && curJewel) curStud = curJewel->GetStud();
  // A jewel placed in this frame has not gathered its points yet: its end is taken in the next one.
  if (!curStud) return;
  Move();
  CheckLock();
}

// --- entry -------------------------------------------------------------------------------------------------

engine::Task AccessoriesController::StartLevel() {
  GameManager& game = *GameManager::instance;
  // The torn garment is put on where the jewellery opens the level. After a step that made the dress (cut,
  // peeled or printed) the player's own dress stays on and the jewels hang on it: swapping it would hide
  // what the player made.
  if (game.CurDIYInd() == 0) game.TogglePant(true);
  game.levelProgress->UpdateProgress();
  for (const auto& hook : hooks) {
    if (hook) hook->SetActive(true);
  }
  game.gameState = GameState::Transition;
  game.ToggleCam(accessoriesCam);
  co_await engine::Seconds(0.5f);
  // Nothing is applied by the strip: the first jewel is the scene's own template.
  UIManager::instance->ShowAvailableAccessories("CHOOSE JEWEL");
  SpawnJewel();
  SetHook();
  GameManager::instance->gameState = GameState::Playing;
  Hint hint = playHint;
  hint.target = curHook;
  HintLayer::Offer(std::move(hint));
}

// --- dragging ----------------------------------------------------------------------------------------------

void AccessoriesController::Move() {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!camera || !curStud) return;
  glm::vec2 pointer = GetWorld().Input().Pointer().Position();
  studPos = camera->ScreenToWorld(pointer.x, pointer.y, -camera->GetNode()->Position().z);
  // A chain swung along rattles, louder the faster it goes (the cue keeps its own pace).
  float moved = glm::distance(curStud->GetNode()->Position(), studPos);
  if (moved > kRattleMove)
    SoundCues::Play(GetWorld(), Cue::ChainRattle, std::min(1.0f, moved / (4.0f * kRattleMove)));
  curStud->GetNode()->SetPosition(studPos);
}

void AccessoriesController::CheckLock() {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!camera || !curHook) return;
  glm::vec2 hookOnScreen(camera->WorldToScreen(curHook->Position()));
  if (glm::distance(hookOnScreen, GetWorld().Input().Pointer().Position()) < kLockPixels)
    StartTask(FixHook());
}

engine::Task AccessoriesController::FixHook() {
  GameManager::instance->gameState = GameState::Transition;
  HintLayer::Dismiss(playHint.key);
  engine::Ref<engine::Node> hook = curHook;
  engine::Ref<engine::Node> stud = curStud ? curStud->GetNode() : nullptr;
  if (!hook || !stud) co_return;
  if (auto* sprite = hook->GetComponent<engine::SpriteRenderer>())
    sprite->OwnMaterial().SetMainColor(kHookedColor);
  SoundCues::Play(GetWorld(), Cue::HookSnap);
  StartTask(ExtensionMethod::BlewUpScale(hook, hook->LocalScale(), 0.2f, 4.0f));
  co_await ExtensionMethod::MoveObject(stud, hook->Position(), stud->Rotation(), 2.0f,
                                       ExtensionMethod::Ends::Shown, GameManager::instance->popCurve);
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
    GameManager::instance->gameState = GameState::Playing;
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
  engine::Node* made = GetWorld().Instantiate(*jewel, initPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!made) return;
  curJewel = made->GetComponent<Rope>();
  // A pick made after the last hook still places its jewel by the last hook.
  size_t at = static_cast<size_t>(std::clamp(curHookInd, 0, static_cast<int32_t>(hooks.size()) - 1));
  engine::Node* hook = hooks[at].Get();
  engine::Node* holder = hook && hook->Parent() ? hook->Parent()->Parent() : nullptr;
  if (holder) made->SetParent(holder, true);
  curStud = nullptr;
}

void AccessoriesController::SetAccessory(const AccessoriesData& accessoryData) {
  // The old jewel stays in the scene, hidden, with whatever end it had hooked.
  if (curJewel) curJewel->GetNode()->SetActive(false);
  jewel = accessoryData.jewel;
  SpawnJewel();
}

// --- exit --------------------------------------------------------------------------------------------------

engine::Task AccessoriesController::LevelCompleted() {
  UIManager::instance->DisplayBottomUI(false);
  co_await engine::EndOfFrame();
  GameManager::instance->UpdateLevel();
}

}  // namespace game
