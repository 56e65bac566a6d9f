#include "game/stations/cutting/peeling.h"

#include "engine/anim/particle_effect.h"
#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "game/flow/step_context.h"
#include "game/fx/node_tweens.h"

namespace game {
namespace {

// A peeled piece's pop: it swells by this share and back in 1 / kPopSpeed seconds as it comes off.
constexpr float kPopSwell = 0.25f;
constexpr float kPopSpeed = 5.0f;

}  // namespace

void Peeling::OnCreate() {
  GameService<Peeling>::RegisterService(this);
  firstCutInd = curCutInd;
}

void Peeling::CheckLoaded(engine::LoadCheck& check) const {
  // True makes the piece required on each line, because TransitionCut dereferences cutObj without
  // a check.
  CheckLines(check, true);
}

void Peeling::OnTick(float /*dt*/) {
  const StepContext step = StepContext::Of(GetWorld());
  if (step.Is(ThriftTypes::Peeling)) Cut(step);
}

engine::Task Peeling::TransitionCut() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  // The piece keeps the shapes it was peeled to; it is moved, not hidden.
  engine::Ref<engine::Node> piece = curCutData.cutObj->GetNode();
  // It pops off with a sparkle where it was, and flies away showing its own colours (its back is printed
  // as its front).
  if (engine::ParticleEffect* sparkle = step.Sparkle()) {
    sparkle->GetNode()->SetPosition(piece->Position());
    sparkle->Play();
  }
  glm::vec3 away = piece->TransformPoint(piece->LocalPosition() + glm::vec3(0.0f, 0.0f, -1.0f));
  StartTask(ExtensionMethod::BlewUpScale(piece, piece->LocalScale(), kPopSwell, kPopSpeed));
  co_await ExtensionMethod::MoveObject(piece, away, piece->Rotation(), 1.0f, ExtensionMethod::Ends::Shown,
                                       step.Ease());
  co_await Cutting::TransitionCut();
}

}  // namespace game
