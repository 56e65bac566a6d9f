#include "game/stations/cutting/cutting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/flow/game_manager.h"
#include "game/flow/step_context.h"
#include "game/fx/curve_geometry.h"
#include "game/fx/node_tweens.h"
#include "game/stations/cutting/dress_choice.h"
#include "game/ui/hold_progress.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// The knife rides just below the line, so it reads as cutting into the cloth.
constexpr glm::vec3 kKnifeBelowLine{0.0f, -0.01f, 0.0f};

}  // namespace

void Cutting::Reflect(engine::Visitor& v) {
  v("cuttingData", cuttingData);
  v("curCutInd", curCutInd);
  v("cutSpeed", cutSpeed);
  v("knife", knife);
  v("cutCam", cutCam);
  v("cutPreviewCam", cutPreviewCam);
  v("knifeIdlePos", knifeIdlePos);
  v("knifeIdleRot", knifeIdleRot);
  v("knifeCutRot", knifeCutRot);
  v("cuttingTools", cuttingTools);
  v("dressSelector", dressSelector);
  v("jean", jean);
  v("cuttingPreviewDatas", cuttingPreviewDatas);
  v("dressLooks", dressLooks);
  v("choiceHint", choiceHint);
  v("nextHint", nextHint);
  v("playHint", playHint);
  v("cutGuide", cutGuide);
  if (v.Dumping()) {
    v("chosenDressID", chosenDressID);
    v("cutLerpVal", cutLerpVal);
    v("totalBlendLen", totalBlendLen);
    v("totalCutLen", totalCutLen);
    v("knifePt", knifePt);
  }
}

void Cutting::CheckLoaded(engine::LoadCheck& check) const {
  CheckLines(check, false);
  check.Require(dressSelector.Get() != nullptr, "dressSelector", "the dress selector's node");
  check.Require(jean.Get() != nullptr, "jean", "the garment's node");
  check.Require(cuttingTools.Get() != nullptr, "cuttingTools", "the cutting tools' node");
  // A dress is found by its id (its look, the button the strip highlights): two choices of one id would be
  // one dress behind two buttons.
  for (size_t i = 0; i < cuttingPreviewDatas.size(); ++i) {
    for (size_t k = 0; k < i; ++k) {
      check.Require(cuttingPreviewDatas[k].id != cuttingPreviewDatas[i].id,
                    "cuttingPreviewDatas/" + std::to_string(i) + "/id",
                    "a dress choice with an id of its own, but choice " + std::to_string(k) + " has the id " +
                        std::to_string(cuttingPreviewDatas[i].id) + " too");
    }
  }
}

void Cutting::CheckLines(engine::LoadCheck& check, bool piecesRequired) const {
  check.Require(!cuttingData.empty(), "cuttingData", "at least one cut line");
  check.Require(curCutInd >= 0 && curCutInd < static_cast<int32_t>(cuttingData.size()), "curCutInd",
                "the first line to play, an index into cuttingData (0 to " +
                    std::to_string(cuttingData.empty() ? 0 : cuttingData.size() - 1) + ")");
  check.Require(knife.Get() != nullptr, "knife", "the knife's node");
  check.Require(cutCam.Get() != nullptr, "cutCam", "the station's camera");
  for (size_t i = 0; i < cuttingData.size(); ++i) {
    const CuttingData& line = cuttingData[i];
    const std::string at = "cuttingData/" + std::to_string(i);
    check.Require(line.cutPts.size() >= 2, at + "/cutPts", "at least two anchors");
    for (size_t k = 0; k < line.cutPts.size(); ++k) {
      check.Require(line.cutPts[k].Get() != nullptr, at + "/cutPts/" + std::to_string(k),
                    "an anchor, not null");
    }
    if (piecesRequired) check.Require(line.cutObj.Get() != nullptr, at + "/cutObj", "the piece to peel");
  }
}

void Cutting::OnCreate() {
  RegisterService(this);
  firstCutInd = curCutInd;
}

void Cutting::OnTick(float /*dt*/) {
  const StepContext step = StepContext::Of(GetWorld());
  if (step.Is(ThriftTypes::Cutting)) Cut(step);
}

// --- the dress choice --------------------------------------------------------------------------------------

void Cutting::PreviewCut(bool openIt) {
  dressSelector->SetActive(openIt);
  if (!openIt) {
    HintLayer::Dismiss(GetWorld(), choiceHint.key);
    HintLayer::Dismiss(GetWorld(), nextHint.key);
    StartTask(StartLevel());
    return;
  }
  const StepContext step = StepContext::Of(GetWorld());
  jean->SetActive(false);
  // The dress choice is a phase of its own on the progress bar.
  step.AdvanceProgress();
  step.BeginTransition();
  UIManager* shown = UIManager::Of(GetWorld());
  if (!SNIP_NEEDS(shown, "a UIManager in the game scene (the dress choice goes on its strip)")) return;
  UIManager& ui = *shown;
  OfferWardrobe();
  step.AskChoice(DressChoice(*this, "CHOOSE DRESS"));
  MarkOwnedButtons();
  // The hand taps a dress other than the one already on (the second button), or NEXT when there is no choice.
  engine::Node* content = ui.buttonContainerContent.Get();
  Hint hint = choiceHint;
  hint.target = content && content->ChildCount() > 1 ? content->Child(1) : ui.nextStep.Get();
  // The step that opens a level says what to do every time, seen before or not.
  HintLayer::Offer(GetWorld(), std::move(hint), step.OpensLevel());
}

engine::Task Cutting::SetPreviewShape(CuttingPreviewData cutPreview, bool showMove) {
  // The selector turns in place; the dress picked is remembered for the garment's look when the cut begins
  // (DressJean); the cut lines stay the station's own.
  chosenDressID = cutPreview.id;
  if (const UIManager* ui = showMove ? UIManager::Of(GetWorld()) : nullptr) {
    // A dress picked by the player: now say what the next-step button does.
    Hint hint = nextHint;
    hint.target = ui->nextStep;
    HintLayer::Offer(GetWorld(), std::move(hint));
  }
  if (showMove) {
    co_await GameManager::MoveOnPopCurve(dressSelector, dressSelector->Position(),
                                         engine::Euler(0.0f, cutPreview.rotVal, 0.0f), 2.0f);
  }
  co_await engine::NextFrame();
}

// --- the cut -----------------------------------------------------------------------------------------------

engine::Task Cutting::StartLevel() {
  const StepContext step = StepContext::Of(GetWorld());
  step.AdvanceProgress();
  if (step.Is(ThriftTypes::Cutting)) {
    cuttingTools->SetActive(true);
    jean->SetActive(true);
    DressJean();
  }
  step.BeginTransition();
  step.ShowCamera(cutCam);
  // A level may play this step again: it starts over from the first line, like the first time.
  curCutInd = firstCutInd;
  cutLerpVal = 0.0f;
  co_await engine::Seconds(0.5f);
  InitCut();
  co_await GameManager::MoveOnPopCurve(knife, curCutData.cutPts[0]->Position(), engine::Euler(knifeCutRot),
                                       2.0f);
  onLines_ = true;
  step.BeginPlay();
  Hint hint = playHint;
  hint.target = knife;
  // A peel that opens a level says what to do every time (a cut has said it at its dress choice).
  HintLayer::Offer(GetWorld(), std::move(hint), step.Is(ThriftTypes::Peeling) && step.OpensLevel());
}

void Cutting::DressJean() {
  auto look = std::find_if(dressLooks.begin(), dressLooks.end(),
                           [this](const GarmentLook& each) { return each.id == chosenDressID; });
  if (look == dressLooks.end() || !jean) return;
  look->ApplyUnder(*jean);
}

void Cutting::ShowCutGuide(bool shown) {
  engine::PolylineRenderer* guide = cutGuide.Get();
  if (!guide) return;
  if (shown) {
    std::vector<glm::vec3> points = ExtensionMethod::GetPointsFromCurve(curCutData.cutPts, 0.1f);
    for (glm::vec3& point : points) point = guide->GetNode()->InverseTransformPoint(point);
    guide->SetPositions(points);
    guide->GetNode()->SetActive(true);
  }
  guide->SetEnabled(shown);
}

void Cutting::InitCut() {
  curCutData = cuttingData[static_cast<size_t>(curCutInd)];
  totalBlendLen = static_cast<int32_t>(curCutData.blendShapeID.size());
  totalCutLen = static_cast<int32_t>(curCutData.cutPts.size());
  ShowCutGuide(true);
}

float Cutting::StepShare() const {
  const int32_t lines = static_cast<int32_t>(cuttingData.size()) - firstCutInd;
  if (lines <= 0) return 1.0f;
  return std::clamp((static_cast<float>(curCutInd - firstCutInd) + cutLerpVal) / static_cast<float>(lines),
                    0.0f, 1.0f);
}

void Cutting::Cut(const StepContext& step) {
  // From the knife's arrival at the first line to its last, the ring beside it shows how far along it is.
  if (onLines_ && knife) HoldProgress::Report(*knife, StepShare());
  // Only the station that brought its knife to its lines plays the step: a second one of its kind that some
  // code showed meanwhile (the load refuses two in a level) has no line to cut.
  if (!onLines_ || !step.Playing() || !GetWorld().Input().Pointer().Held()) return;
  cutLerpVal = std::clamp(cutLerpVal + cutSpeed * GetWorld().DeltaTime(), 0.0f, 1.0f);
  // The knife has started along the line: its guide has done its job.
  ShowCutGuide(false);
  if (cutLerpVal == 1.0f) {
    // The line is done: its shapes end fully cut (or peeled) at any frame rate, not at the weights of the
    // frame before (60 of 100 at 10 frames a second); the knife does not move in this frame.
    FillBlendShapes(1.0f);
    StartTask(TransitionCut());
    return;
  }
  // The tool sounds while it moves; the loop stops in the first frame it does not (audio.h).
  SoundCues::Hold(GetWorld(), ToolCue());
  knifePt = PointOnCutLine(cutLerpVal);
  FillBlendShapes(cutLerpVal);
  knife->SetPosition(knifePt + kKnifeBelowLine);
}

glm::vec3 Cutting::PointOnCutLine(float progress) const {
  if (totalCutLen < 2) return knife->Position() - kKnifeBelowLine;
  float share = 1.0f / static_cast<float>(totalCutLen - 1);
  float s = progress / share;
  int32_t piece = std::min(static_cast<int32_t>(std::floor(s)), totalCutLen - 2);
  float t = std::fmod(s, 1.0f);
  const auto& anchors = curCutData.cutPts;
  return ExtensionMethod::GetPoint(*anchors[static_cast<size_t>(piece)],
                                   *anchors[static_cast<size_t>(piece) + 1], t);
}

void Cutting::FillBlendShapes(float progress) const {
  if (totalBlendLen == 0 || !curCutData.cutObj) return;
  float k = progress / (1.0f / static_cast<float>(totalBlendLen));
  int32_t current = std::min(static_cast<int32_t>(std::floor(k)), totalBlendLen - 1);
  for (int32_t j = 0; j <= current; ++j) {
    float weight = j < current || progress >= 1.0f ? 100.0f : std::fmod(k, 1.0f) * 100.0f;
    curCutData.cutObj->SetBlendShapeWeight(curCutData.blendShapeID[static_cast<size_t>(j)], weight);
  }
}

engine::Task Cutting::TransitionCut() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  cutLerpVal = 0.0f;
  ++curCutInd;
  if (curCutInd >= static_cast<int32_t>(cuttingData.size())) {
    StartTask(LevelCompleted());
    co_return;
  }
  InitCut();
  co_await GameManager::MoveOnPopCurve(knife, curCutData.cutPts[0]->Position(), engine::Euler(knifeCutRot),
                                       2.0f);
  // The finished line's shapes stay as they are.
  step.BeginPlay();
}

engine::Task Cutting::LevelCompleted() {
  onLines_ = false;
  ShowCutGuide(false);
  HintLayer::Dismiss(GetWorld(), playHint.key);
  const StepContext step = StepContext::Of(GetWorld());
  co_await GameManager::MoveOnPopCurve(knife, knifeIdlePos, engine::Euler(knifeIdleRot), 2.0f);
  step.Done();
}

engine::Task Cutting::ClothSelection() {
  StepContext::Of(GetWorld()).ShowCamera(cutPreviewCam);
  co_await engine::EndOfFrame();
}

}  // namespace game
