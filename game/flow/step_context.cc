/*
 * Passes a station's requests on to the game manager, held in the checked handle flow_. The calls
 * test flow_ first, so a context without a manager gives default answers and changes nothing,
 * except World, which asserts. The step UI and the alignment station are looked up at the moment
 * of the call, and a request that needs one is dropped when it is absent.
 */
#include "game/flow/step_context.h"

#include <cassert>
#include <utility>

#include "engine/anim/particle_effect.h"
#include "game/flow/game_manager.h"
#include "game/flow/station.h"
#include "game/flow/step_ui.h"
#include "game/fx/node_tweens.h"

namespace game {
namespace {

// What a context without its game manager eases with: a straight line.
const engine::ValueCurve& NoEase() {
  // Static because Ease returns a reference, which has to outlive the call.
  static const engine::ValueCurve curve;
  return curve;
}

}  // namespace

StepContext::StepContext(GameManager& flow) : flow_(&flow) {}

StepContext StepContext::Of(const engine::World& world) {
  GameManager* flow = GameManager::Of(world);
  return flow ? StepContext(*flow) : StepContext();
}

StepContext::operator bool() const {
  return static_cast<bool>(flow_);
}

engine::World& StepContext::World() const {
  assert(flow_ && "an empty StepContext has no world: ask it only what a step is handed");
  return flow_->GetWorld();
}

ThriftTypes StepContext::Kind() const {
  // Cutting is also the answer of an empty context. Is tests flow_ as well, so it tells a real cut
  // from no step at all.
  return flow_ ? flow_->curThriftType : ThriftTypes::Cutting;
}

bool StepContext::Is(ThriftTypes kind) const {
  return flow_ && flow_->curThriftType == kind;
}

bool StepContext::Playing() const {
  return flow_ && flow_->gameState == GameState::Playing;
}

int32_t StepContext::StepIndex() const {
  return flow_ ? flow_->CurDIYInd() : 0;
}

void StepContext::SetState(GameState state) const {
  if (flow_) flow_->gameState = state;
}

void StepContext::ShowCamera(engine::Ref<engine::Node> camera) const {
  if (flow_) flow_->ToggleCam(camera);
}

void StepContext::ReturnToAlignmentCamera() const {
  const Station* alignment = Stations::Find(ThriftTypes::QuiltingAlign);
  if (!flow_ || !alignment || !alignment->camera) return;
  // An empty optional leaves the current camera on.
  if (std::optional<engine::Ref<engine::Node>> camera = alignment->camera(flow_->GetWorld()))
    flow_->ToggleCam(*camera);
}

void StepContext::AskChoice(ChoiceOffer offer) const {
  // Without a step UI the offer is dropped here and no pick ever comes back to the station.
  if (StepUi* ui = flow_ ? StepUi::Of(flow_->GetWorld()) : nullptr) ui->Offer(std::move(offer));
}

void StepContext::AdvanceProgress() const {
  // The bar is tested too, so a step plays on in a scene that has none.
  if (flow_ && flow_->levelProgress) flow_->levelProgress->UpdateProgress();
}

void StepContext::PutOnTornGarment() const {
  if (flow_) flow_->TogglePant(true);
}

void StepContext::PrintOntoGarment() const {
  if (flow_) flow_->PrintOntoGarment();
}

engine::ParticleEffect* StepContext::Sparkle() const {
  return flow_ ? flow_->stepSparkleFX.Get() : nullptr;
}

const engine::ValueCurve& StepContext::Ease() const {
  return flow_ ? flow_->popCurve : NoEase();
}

void StepContext::Start(engine::Task task) const {
  if (flow_) flow_->StartTask(std::move(task));
}

void StepContext::Done() const {
  if (flow_) flow_->UpdateLevel();
}

void StepContext::HandOver(ThriftTypes kind) const {
  if (flow_) flow_->PlayAs(kind);
}

engine::Task StepContext::PutAwayToolsLeftOut(glm::vec3 way, float speed) const {
  return PutAway(*this, way, speed);
}

// A task of its own that holds its context by value: the caller's context may go before the move ends.
engine::Task StepContext::PutAway(StepContext step, glm::vec3 way, float speed) {
  // World asserts on an empty context, so this has to come before the loop.
  if (!step) co_return;
  for (const Station& station : Stations::All()) {
    if (!station.toolsLeftOut) continue;
    engine::Ref<engine::Node> tools = station.toolsLeftOut(step.World());
    // Tools hidden by an earlier call are passed over, so a repeated call does not move them
    // again.
    if (!tools || !tools->ActiveInHierarchy()) continue;
    // Each move is awaited before the next station is asked, so several tools leave one after
    // another. The way is an offset, not a target: tools at (1, 0, 0) with way (0, 2, 0) end at
    // (1, 2, 0).
    co_await ExtensionMethod::MoveObject(tools, tools->Position() + way, tools->Rotation(), speed,
                                         ExtensionMethod::Ends::Hidden, step.Ease());
  }
}

}  // namespace game
