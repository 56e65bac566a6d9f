/*
 * Moves a sewing gun along a list of curve lines while the pointer is held, and leaves a stitch at
 * each punch of its needle. Three values say where it is: the line (curSewInd), the segment
 * (curSewNodeInd) and the share of that segment (sewTime). SetSewPos turns them into a pose, Move
 * steps them on, and the tasks StartLevel, MoveToLocation and LevelCompleted glide the gun in,
 * between lines and out. Those tasks put the step in transition, during which OnTick does not call
 * Move.
 */
#include "game/stations/quilt/quilting.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/audio/sound_cues.h"
#include "game/flow/game_manager.h"
#include "game/flow/step_context.h"
#include "game/fx/curve_geometry.h"
#include "game/fx/curve_gun.h"
#include "game/fx/node_tweens.h"
#include "game/ui/hold_progress.h"

namespace game {
namespace {

// The gun's up reference: it looks along the line with its top away from the world's down.
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// Reports under the path of the field at fault: anchor 2 of "sewPts/1" is "sewPts/1/quiltPts/2".
// The first anchor needs both handles too, though no segment uses its incoming one.
void CheckLine(engine::LoadCheck& check, const std::string& at, const QuiltPoints& line) {
  check.Require(line.quiltPts.size() >= 2, at, "a line of two anchors or more");
  for (size_t k = 0; k < line.quiltPts.size(); ++k) {
    const engine::Node* anchor = line.quiltPts[k].Get();
    check.Require(anchor != nullptr && anchor->ChildCount() >= 2, at + "/quiltPts/" + std::to_string(k),
                  "an anchor with its two handles as children");
  }
}

}  // namespace

void Quilting::Reflect(engine::Visitor& v) {
  v("quiltPts", quiltPts);
  v("sewPts", sewPts);
  v("quiltLR", quiltLR);
  v("quiltCam", quiltCam);
  v("sewGun", sewGun);
  v("rotSpeed", rotSpeed);
  v("moveSpeed", moveSpeed);
  v("punchHeight", punchHeight);
  v("punchFreq", punchFreq);
  v("threadObj", threadObj);
  v("threadContainer", threadContainer);
  v("playHint", playHint);
  // The running state is visited only for a dump, so it is no part of the designer data above.
  if (v.Dumping()) {
    v("sewPos", sewPos);
    v("sewRot", sewRot);
    v("sewTime", sewTime);
    v("curSewNodeInd", curSewNodeInd);
    v("curSewInd", curSewInd);
    v("punchVal", punchVal);
    v("punched", punched);
  }
}

void Quilting::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(!sewPts.empty(), "sewPts", "at least one line to sew");
  // The lists pair by index. Surplus lines in quiltPts get a guide but are never sewn, since Move
  // walks sewPts.
  check.Require(quiltPts.size() >= sewPts.size(), "quiltPts", "a drawn line for every line of sewPts");
  for (size_t i = 0; i < quiltPts.size(); ++i) CheckLine(check, "quiltPts/" + std::to_string(i), quiltPts[i]);
  for (size_t i = 0; i < sewPts.size(); ++i) {
    CheckLine(check, "sewPts/" + std::to_string(i), sewPts[i]);
    if (i < quiltPts.size()) {
      // Segment j ends at anchor j + 1 of the drawn line. A sewn line of 4 anchors has segments 0
      // to 2, so it reads drawn anchors up to index 3 and needs 4 of them.
      check.Require(quiltPts[i].quiltPts.size() >= sewPts[i].quiltPts.size(), "quiltPts/" + std::to_string(i),
                    "as many anchors as sewPts/" + std::to_string(i) + " at least");
    }
  }
  check.Require(sewGun.Get() != nullptr && sewGun->ChildCount() >= 1, "sewGun",
                "the gun, with its needle as child 0");
  check.Require(quiltCam.Get() != nullptr, "quiltCam", "the station's camera");
  check.Require(moveSpeed > 0.0f, "moveSpeed", "a speed above 0 (segments per second of holding)");
  // Only recommended from here on: Move and CreateLR skip a missing template, and the step can
  // still be played to its end.
  check.Recommend(punchFreq >= 1, "punchFreq", "1 punch a segment or more (with 0 no stitch is made)");
  check.Recommend(threadObj.Get() != nullptr, "threadObj", "a stitch template (without one no stitch shows)");
  check.Recommend(quiltLR.Get() != nullptr, "quiltLR",
                  "a guide polyline template (without one no guide shows)");
}

void Quilting::OnCreate() {
  RegisterService(this);
  punchMachine = sewGun && sewGun->ChildCount() > 0 ? sewGun->Child(0) : nullptr;
}

void Quilting::OnTick(float /*dt*/) {
  const StepContext step = StepContext::Of(GetWorld());
  if (!step.Is(ThriftTypes::Quilting)) return;
  // From the first line to the last, the ring beside the gun shows how far along the sewing is.
  if (sewing_ && sewGun) HoldProgress::Report(*sewGun, StepShare());
  if (!step.Playing()) return;
  Move();
}

// Measured along sewPts, the lines the gun really walks, so surplus guide lines do not count.
float Quilting::StepShare() const {
  return ShareAlong(sewPts, curSewInd, curSewNodeInd, sewTime);
}

// --- the gun's path ----------------------------------------------------------------------------------------

void Quilting::SetSewPos() {
  // A negative index becomes a huge size_t and fails the range checks below. On any failed check
  // sewPos and sewRot keep their last values.
  const size_t i = static_cast<size_t>(curSewInd);
  const size_t j = static_cast<size_t>(curSewNodeInd);
  if (i >= sewPts.size() || i >= quiltPts.size()) return;
  // The segment starts at an anchor of the sewn line but ends at one of the drawn line with the
  // same index.
  const auto& starts = sewPts[i].quiltPts;
  const auto& ends = quiltPts[i].quiltPts;
  if (j >= starts.size() || j + 1 >= ends.size() || !starts[j] || !ends[j + 1]) return;
  const engine::Node& start = *starts[j];
  const engine::Node& end = *ends[j + 1];
  sewPos = ExtensionMethod::GetPoint(start, end, sewTime);
  sewRot = ExtensionMethod::GetOrientation(start, end, sewTime, kDown);
}

void Quilting::Move() {
  // After the last line curSewInd equals sewPts.size(), so this check also keeps later frames from
  // starting LevelCompleted again.
  if (!sewGun || curSewInd < 0 || curSewInd >= static_cast<int32_t>(sewPts.size())) return;
  engine::World& world = GetWorld();
  const float dt = world.DeltaTime();
  SetSewPos();
  const CurveGunPace pace{moveSpeed, rotSpeed, static_cast<float>(punchFreq), punchHeight};
  const bool held = world.Input().Pointer().Held();
  if (std::optional<float> punch =
          MoveCurveGun(*sewGun, punchMachine.Get(), sewPos, sewRot, pace, held, dt, sewTime)) {
    // No dismissal of the hint here: the hint layer ends it with the player's hold (its own rule, which lets
    // a hold carried over from the step before see it for a moment first), or at the step's end.
    punchVal = *punch;
    // punched is a latch: one rise above the threshold makes one sound and one stitch, however
    // many frames it lasts. The value must fall below the threshold before the next.
    if (punchVal > kPunchThreshold && !punched) {
      punched = true;
      SoundCues::Play(world, Cue::StitchPunch);
      if (threadObj) {
        // The extra turn is applied in the gun's own axes, while the lift below is along the
        // world's y.
        glm::quat rotation = sewGun->Rotation() * engine::Euler(kStitchEuler);
        engine::Node* stitch =
            world.Instantiate(*threadObj, sewPos + glm::vec3(0.0f, kStitchLift, 0.0f), rotation);
        if (stitch && threadContainer) stitch->SetParent(threadContainer.Get(), true);
      }
    } else if (punchVal < kPunchThreshold) {
      punched = false;
    }
  }
  if (sewTime < 1.0f) return;
  ++curSewNodeInd;
  const int32_t anchors = static_cast<int32_t>(sewPts[static_cast<size_t>(curSewInd)].quiltPts.size());
  // n anchors make n - 1 segments: with 4 anchors the line is done when the index reaches 3.
  if (curSewNodeInd >= anchors - 1) {
    ++curSewInd;
    if (curSewInd < static_cast<int32_t>(sewPts.size())) {
      // Reset before the task starts, because MoveToLocation calls SetSewPos, which reads both
      // values.
      sewTime = 0.0f;
      curSewNodeInd = 0;
      StartTask(MoveToLocation());
      return;
    }
    StartTask(LevelCompleted());
  }
  // Whatever went past 1 is dropped, so each segment starts exactly at its first anchor.
  sewTime = 0.0f;
}

// --- guide lines -------------------------------------------------------------------------------------------

void Quilting::SetLR() {
  qltLRs.clear();
  // Set even if no guide could be made, so StartLevel does not try again.
  hasLRs = true;
  for (const QuiltPoints& line : quiltPts) {
    if (engine::PolylineRenderer* guide = CreateLR(line)) qltLRs.emplace_back(guide);
  }
}

void Quilting::ShowGuides(bool shown) {
  for (const auto& line : qltLRs) {
    if (line) line->SetEnabled(shown);
  }
}

engine::PolylineRenderer* Quilting::CreateLR(const QuiltPoints& quiltPt) {
  if (!quiltLR) return nullptr;
  engine::Node* made = GetWorld().Instantiate(*quiltLR->GetNode(), GetNode());
  if (!made) return nullptr;
  quiltLRInstance = made->GetComponent<engine::PolylineRenderer>();
  if (!quiltLRInstance) return nullptr;
  std::vector<glm::vec3> points;
  const auto& anchors = quiltPt.quiltPts;
  for (size_t k = 0; k + 1 < anchors.size(); ++k) {
    // A missing anchor drops both segments that touch it, and the guide runs straight across the
    // gap.
    if (!anchors[k] || !anchors[k + 1]) continue;
    for (int m = 0; m < kGuidePointsPerSegment; ++m) {
      // Dividing by the count less one makes t reach 1: 5 points would give 0, 0.25, 0.5, 0.75 and
      // 1. Inner anchors therefore appear twice, and the count must be at least 2.
      float t = static_cast<float>(m) / static_cast<float>(kGuidePointsPerSegment - 1);
      points.push_back(ExtensionMethod::GetPoint(*anchors[k], *anchors[k + 1], t));
    }
  }
  // Held by value: the loop below turns the first point into zero, and a reference would then
  // leave the other points unshifted.
  glm::vec3 first = points.empty() ? glm::vec3(0.0f) : points.front();
  made->SetPosition(first);
  for (glm::vec3& point : points) point -= first;
  quiltLRInstance->SetPositionCount(static_cast<int>(points.size()));
  quiltLRInstance->SetPositions(points);
  return quiltLRInstance.Get();
}

// --- entry, next line, exit --------------------------------------------------------------------------------

engine::Task Quilting::StartLevel() {
  const StepContext step = StepContext::Of(GetWorld());
  step.AdvanceProgress();
  step.BeginTransition();
  if (!sewGun) co_return;
  // A level may play this step again: it sews from the first line's first anchor, like the first time.
  curSewInd = 0;
  curSewNodeInd = 0;
  sewTime = 0.0f;
  sewGun->SetActive(true);
  SetSewPos();
  co_await GameManager::MoveOnPopCurve(sewGun, sewPos, sewRot, kEntrySpeed);
  // The guides show what is to be sewn, and stay while it is (a step without alignment builds them now).
  if (!hasLRs) SetLR();
  // Needed on a replay as well, since LevelCompleted hid the guides and they are not rebuilt.
  ShowGuides(true);
  step.ShowCamera(quiltCam);
  co_await engine::Seconds(1.0f);
  sewing_ = true;
  step.BeginPlay();
  // A copy, because the hint is moved into the layer while LevelCompleted still needs
  // playHint.key.
  Hint hint = playHint;
  hint.target = sewGun;
  // The step that opens a level says what to do every time, seen before or not.
  HintLayer::Offer(GetWorld(), std::move(hint), step.OpensLevel());
}

// Expects the indices to point at the new line already. sewing_ stays true, so the progress ring
// is still reported during the glide.
engine::Task Quilting::MoveToLocation() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  SetSewPos();
  co_await GameManager::MoveOnPopCurve(sewGun, sewPos, sewRot, kNextLineSpeed);
  step.BeginPlay();
}

engine::Task Quilting::LevelCompleted() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  sewing_ = false;
  HintLayer::Dismiss(GetWorld(), playHint.key);
  // Sewn: the guides go before the quilt is printed.
  ShowGuides(false);
  step.PrintOntoGarment();
  step.ReturnToAlignmentCamera();
  co_await engine::Seconds(0.5f);
  // Checked again because the gun may have gone during the wait.
  if (sewGun) {
    co_await GameManager::MoveOnPopCurve(sewGun, sewGun->Position() + glm::vec3(kExitDistance, 0.0f, 0.0f),
                                         sewGun->Rotation(), kExitSpeed, ExtensionMethod::Ends::Hidden);
  }
  co_await engine::Seconds(1.0f);
  // Comes last, so the step is not reported done until the gun has left and the final pause is
  // over.
  step.Done();
}

}  // namespace game
