#include "game/stations/quilt/quilt_align.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/sound_cues.h"
#include "game/flow/game_manager.h"
#include "game/flow/step_context.h"
#include "game/fx/node_tweens.h"
#include "game/fx/ui_effects.h"
#include "game/stations/quilt/quilting.h"

namespace game {
namespace {

// A wrong drop's flash: towards this red and back in 1 / speed seconds, as the patch starts back.
constexpr engine::Color kWrongDropColor{1.0f, 0.35f, 0.35f, 1.0f};
constexpr float kWrongDropFlashSpeed = 2.5f;

// A patch dropped on its place flies there and snaps in as it lands.
engine::Task SnapIntoPlace(engine::Ref<engine::Node> patch, glm::vec3 position, glm::quat rotation,
                           float speed) {
  co_await GameManager::MoveOnPopCurve(patch, position, rotation, speed);
  if (patch && patch->GetWorld()) SoundCues::Play(*patch->GetWorld(), Cue::PatchSnap);
}

void SetColliderEnabled(const QuiltPiece& piece, bool enabled) {
  if (auto* collider = piece.GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

// The patch whose collider the ray through the finger meets first on `mask`, if any.
QuiltPiece* PieceUnderPointer(const engine::World& world, engine::LayerMask mask) {
  const engine::Camera* camera = engine::Camera::Main(world);
  if (!camera) return nullptr;
  engine::Ray ray = camera->ScreenPointToRay(world.Input().Pointer().Position());
  std::optional<engine::RaycastHit> hit =
      engine::PhysicsWorld::Raycast(world, ray, QuiltAlign::kRayDistance, mask);
  if (!hit || !hit->node) return nullptr;
  return hit->node->GetComponent<QuiltPiece>();
}

}  // namespace

void QuiltAlign::Reflect(engine::Visitor& v) {
  v("quiltLayer", quiltLayer);
  v("groundLayer", groundLayer);
  v("stitchingPieces", stitchingPieces);
  v("qltAlgnCam", qltAlgnCam);
  v("quiltTools", quiltTools);
  v("tray", tray);
  v("playHint", playHint);
  if (v.Dumping()) {
    v("selQuiltPiece", selQuiltPiece);
    v("tarPos", tarPos);
    v("lastPiecePos", lastPiecePos);
  }
}

void QuiltAlign::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(qltAlgnCam.Get() != nullptr, "qltAlgnCam", "the station's camera");
  check.Require(!stitchingPieces.empty(), "stitchingPieces", "at least one patch to place");
  for (size_t i = 0; i < stitchingPieces.size(); ++i) {
    const std::string at = "stitchingPieces/" + std::to_string(i);
    const QuiltPiece* piece = stitchingPieces[i].Get();
    check.Require(piece != nullptr, at, "a QuiltPiece, not null");
    if (!piece) continue;
    // A place on the board is never dropped on itself: listed, the step could never end.
    check.Require(!piece->isRefPiece, at, "a loose patch (isRefPiece false)");
    check.Require(piece->GetComponent<engine::Collider>() != nullptr, at, "a patch with a collider");
    check.Require(piece->GetComponent<engine::RigidBody>() != nullptr, at, "a patch with a RigidBody");
  }
}

void QuiltAlign::OnCreate() {
  RegisterService(this);
}

void QuiltAlign::OnTick(float /*dt*/) {
  if (!StepContext::Of(GetWorld()).PlayingAs(ThriftTypes::QuiltingAlign)) return;
  if (selQuiltPiece) {
    Move();
    return;
  }
  if (GetWorld().Input().Pointer().Pressed()) TryPickUp();
}

void QuiltAlign::TryPickUp() {
  QuiltPiece* piece = PieceUnderPointer(GetWorld(), quiltLayer);
  if (!piece || piece->isRefPiece) return;
  selQuiltPiece = piece;
  SoundCues::Play(GetWorld(), Cue::PatchPickUp);
  // Later rays pass through the held patch: the drop sees what lies under it.
  SetColliderEnabled(*piece, false);
  EnableRB(*piece, false);
  lastPiecePos = piece->GetNode()->Position();
  // Before any drag has met the ground there is no last target: a finger that starts off the ground would send
  // the patch to the world's origin. It waits where it was picked up instead.
  if (!hasTarget) tarPos = lastPiecePos;
}

// --- entry -------------------------------------------------------------------------------------------------

engine::Task QuiltAlign::StartLevel() {
  const StepContext step = StepContext::Of(GetWorld());
  step.AdvanceProgress();
  step.BeginTransition();
  if (quiltTools) quiltTools->SetActive(true);
  if (Quilting* sewing = Quilting::Of(GetWorld())) sewing->SetLR();
  step.ShowCamera(qltAlgnCam);
  // The knife, left on the stand by a cutting step, goes out of the way to the right.
  co_await step.PutAwayToolsLeftOut(glm::vec3(kToolsExitDistance, 0.0f, 0.0f), kToolsExitSpeed);
  step.BeginPlay();
  Hint hint = playHint;
  for (const auto& piece : stitchingPieces) {
    if (piece && !piece->connected) {
      hint.target = piece->GetNode();
      break;
    }
  }
  // The step that opens a level says what to do every time, seen before or not.
  HintLayer::Offer(GetWorld(), std::move(hint), step.OpensLevel());
}

// --- dragging ----------------------------------------------------------------------------------------------

void QuiltAlign::Move() {
  engine::World& world = GetWorld();
  const engine::Pointer& pointer = world.Input().Pointer();
  const engine::Camera* camera = engine::Camera::Main(world);
  if (!camera || !selQuiltPiece) return;
  engine::Node& held = *selQuiltPiece->GetNode();
  if (pointer.Held()) {
    engine::Ray ray = camera->ScreenPointToRay(pointer.Position());
    // Off the ground the patch keeps heading for the last target (perhaps the previous drag's).
    if (std::optional<engine::RaycastHit> hit =
            engine::PhysicsWorld::Raycast(world, ray, kRayDistance, groundLayer)) {
      tarPos = hit->point - kGroundStandOff * glm::normalize(ray.direction);
      hasTarget = true;
    }
    glm::vec3 toGo = tarPos - held.Position();
    float distance = glm::length(toGo);
    float step = kDragSpeed * world.DeltaTime();
    held.SetPosition(distance <= step ? tarPos : held.Position() + toGo / distance * step);
  }
  if (!pointer.Released()) return;
  QuiltPiece* under = PieceUnderPointer(world, quiltLayer);
  if (under && under->isRefPiece && under->id == selQuiltPiece->id) {
    engine::Node& place = *under->GetNode();
    StartTask(SnapIntoPlace(&held, place.Position(), place.Rotation(), kSnapSpeed));
    selQuiltPiece->connected = true;
    selQuiltPiece = nullptr;
    HintLayer::Dismiss(GetWorld(), playHint.key);
    CheckConnected();
    return;
  }
  ReleaseOldPos();
}

void QuiltAlign::ReleaseOldPos() {
  if (!selQuiltPiece) return;
  // A wrong drop: the patch flashes red with a buzz as it whooshes back to where it was picked up.
  SoundCues::Play(GetWorld(), Cue::WrongDrop);
  SetColliderEnabled(*selQuiltPiece, true);
  EnableRB(*selQuiltPiece, true);
  engine::Ref<engine::Node> node = selQuiltPiece->GetNode();
  if (auto* renderer = node->GetComponent<engine::MeshRenderer>()) {
    const engine::Color own = renderer->OwnMaterial().GetColor(engine::Material::kMainColor);
    StartTask(ExtensionMethod::BlinkToward(node, own, kWrongDropColor, kWrongDropFlashSpeed));
  }
  StartTask(GameManager::MoveOnPopCurve(node, lastPiecePos + glm::vec3(0.0f, kReturnLift, 0.0f),
                                        node->Rotation(), kReturnSpeed));
  selQuiltPiece = nullptr;
}

void QuiltAlign::EnableRB(QuiltPiece& qp, bool switchOn) {
  auto* body = qp.GetComponent<engine::RigidBody>();
  if (!body) return;
  body->isKinematic = !switchOn;
  body->useGravity = switchOn;
}

void QuiltAlign::CheckConnected() {
  bool all = std::all_of(stitchingPieces.begin(), stitchingPieces.end(),
                         [](const engine::Ref<QuiltPiece>& piece) { return piece && piece->connected; });
  if (all) StartTask(LevelCompleted());
}

// --- exit --------------------------------------------------------------------------------------------------

engine::Task QuiltAlign::LevelCompleted() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  co_await engine::NextFrame();
  if (tray) tray->SetActive(false);
  // The sewing takes over within the same step.
  step.HandOver(ThriftTypes::Quilting);
}

}  // namespace game
