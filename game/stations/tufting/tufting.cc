// Sections: fields and checks; creation and tick; the design choice; the colour choice; the entry; tufting;
// the exit.
#include "game/stations/tufting/tufting.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/sound_cues.h"
#include "game/flow/game_manager.h"
#include "game/flow/step_context.h"
#include "game/fx/curve_geometry.h"
#include "game/fx/curve_gun.h"
#include "game/fx/node_tweens.h"
#include "game/stations/tufting/tuft_choices.h"
#include "game/ui/hold_progress.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// The gun looks along the line with world up as its up: GetOrientation takes the downward reference.
constexpr glm::vec3 kDownReference{0.0f, -1.0f, 0.0f};
// A tuft stands just above the cloth, and turned so that its loop rises from it.
constexpr glm::vec3 kTuftLift{0.0f, 0.001f, 0.0f};
constexpr glm::vec3 kTuftTurn{90.0f, 90.0f, 0.0f};
// A segment ends when its parameter reaches 1, give or take the rounding that adding a frame's step a
// hundred times leaves (a moveSpeed of 0.5 at 60 frames a second makes 120 tufts, not 121).
constexpr float kSegmentEnd = 1.0f - 1e-5f;
// Where the gun goes at the end: one unit to the right.
constexpr glm::vec3 kGunLeaves{1.0f, 0.0f, 0.0f};

// The first child of `node`, or null.
engine::Node* FirstChild(const engine::Node* node) {
  return node && node->ChildCount() > 0 ? node->Child(0) : nullptr;
}

const engine::MeshRenderer* TuftMeshOf(const engine::Node* threadObj) {
  const engine::Node* first = FirstChild(threadObj);
  return first ? first->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

// --- fields and checks -------------------------------------------------------------------------------------

void Tufting::Reflect(engine::Visitor& v) {
  v("thriftGun", thriftGun);
  v("shapeLineObj", shapeLineObj);
  v("tuftShapesObjs", tuftShapesObjs);
  v("tuftColors", tuftColors);
  v("tuftColorIcon", tuftColorIcon);
  v("tuftPreviewCam", tuftPreviewCam);
  v("tuftCam", tuftCam);
  v("rotSpeed", rotSpeed);
  v("moveSpeed", moveSpeed);
  v("punchHeight", punchHeight);
  v("punchFreq", punchFreq);
  v("threadObj", threadObj);
  v("threadContainer", threadContainer);
  v("tuftCamItem", tuftCamItem);
  v("tuftTools", tuftTools);
  v("tuftImg", tuftImg);
  v("playHint", playHint);
  v("colorHint", colorHint);
  if (v.Dumping()) {
    v("tuftShapes", tuftShapes);
    v("touchDisabled", touchDisabled);
    v("sewPos", sewPos);
    v("sewRot", sewRot);
    v("thriftTime", thriftTime);
    v("curThriftNodeInd", curThriftNodeInd);
    v("curLineInd", curLineInd);
    v("curRegionInd", curRegionInd);
    v("selShape", selShape);
    bool hasColor = selTuftCol.has_value();
    v("hasTuftCol", hasColor);
    if (selTuftCol) v("selTuftCol", *selTuftCol);
    v("punchVal", punchVal);
  }
}

void Tufting::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(!tuftShapesObjs.empty(), "tuftShapesObjs", "at least one design template");
  for (size_t i = 0; i < tuftShapesObjs.size(); ++i) {
    const std::string at = "tuftShapesObjs/" + std::to_string(i);
    const engine::Node* design = tuftShapesObjs[i].Get();
    const TuftShape* shape = design ? design->GetComponent<TuftShape>() : nullptr;
    check.Require(shape != nullptr, at, "a design template with a TuftShape on its root");
    if (!shape) continue;
    check.Require(!shape->tuftRegion.empty(), at, "a design with at least one region");
    for (size_t r = 0; r < shape->tuftRegion.size(); ++r) {
      const auto& lines = shape->tuftRegion[r].tuftLines;
      const std::string region = at + ": region " + std::to_string(r);
      check.Require(!lines.empty(), region, "a region with at least one line");
      for (size_t l = 0; l < lines.size(); ++l) {
        bool whole =
            lines[l].quiltPts.size() >= 2 &&
            std::all_of(lines[l].quiltPts.begin(), lines[l].quiltPts.end(),
                        [](const engine::Ref<engine::Node>& anchor) { return anchor.Get() != nullptr; });
        check.Require(whole, region + ", line " + std::to_string(l), "a line of two anchors or more");
      }
    }
  }
  check.Require(tuftColors.size() >= 2, "tuftColors",
                "two colours or more (the strip offers buttons only for two or more)");
  check.Require(FirstChild(thriftGun.Get()) != nullptr, "thriftGun",
                "the gun, with its needle as first child");
  const engine::MeshRenderer* tuft = TuftMeshOf(threadObj.Get());
  check.Require(tuft && tuft->mesh, "threadObj",
                "a tuft template whose first child has a MeshRenderer with a mesh");
  check.Require(threadContainer.Get() != nullptr, "threadContainer", "the node the tufts go under");
  check.Require(tuftCamItem.Get() != nullptr, "tuftCamItem", "the tufting camera's item");
  check.Require(tuftPreviewCam.Get() != nullptr, "tuftPreviewCam", "the design choice's camera");
  check.Require(tuftCam.Get() != nullptr, "tuftCam", "the tufting camera");
  check.Require(tuftTools.Get() != nullptr, "tuftTools", "the tufting props");
  check.Recommend(shapeLineObj.Get() != nullptr, "shapeLineObj",
                  "an outline polyline template (without one no outline is drawn)");
  check.Recommend(
      tuftImg.Get() != nullptr && tuftImg->GetNode()->Parent() && tuftImg->GetNode()->Parent()->Parent(),
      "tuftImg", "the reference image, two levels under its panel (without one no reference shows)");
}

// --- creation and tick -------------------------------------------------------------------------------------

void Tufting::OnCreate() {
  RegisterService(this);
  tuftShapes.clear();
  punchMachine = FirstChild(thriftGun.Get());
  for (const auto& design : tuftShapesObjs) {
    if (!design) continue;
    engine::Node* copy = GetWorld().Instantiate(*design, design->Position(), design->Rotation());
    if (!copy) continue;
    copy->SetParent(GetNode(), true);
    if (auto* shape = copy->GetComponent<TuftShape>()) tuftShapes.emplace_back(shape);
  }
  PrepareTufts();
}

void Tufting::PrepareTufts() {
  engine::Node* container = threadContainer.Get();
  const engine::MeshRenderer* tuft = TuftMeshOf(threadObj.Get());
  if (!container || !tuft) return;
  tufts = container->GetComponent<engine::InstancedMeshRenderer>();
  if (!tufts) tufts = container->AddComponent<engine::InstancedMeshRenderer>();
  tufts->mesh = tuft->mesh;
  tufts->sharedMaterial = tuft->sharedMaterial;
  tuftLocal =
      glm::scale(glm::mat4(1.0f), threadObj->LocalScale()) * FirstChild(threadObj.Get())->LocalMatrix();
}

void Tufting::OnTick(float /*dt*/) {
  const StepContext step = StepContext::Of(GetWorld());
  if (!step.Is(ThriftTypes::Tufting)) return;
  // While a region is tufted (its lines and the flights between them), the ring beside the gun fills with it.
  if (onRegion_ && thriftGun) HoldProgress::Report(*thriftGun, RegionShare());
  if (step.Playing()) Move();
}

float Tufting::RegionShare() const {
  const TuftShape* shape = selShape.Get();
  if (!shape || curRegionInd < 0 || curRegionInd >= static_cast<int32_t>(shape->tuftRegion.size()))
    return 1.0f;
  return ShareAlong(shape->tuftRegion[static_cast<size_t>(curRegionInd)].tuftLines, curLineInd,
                    curThriftNodeInd, thriftTime);
}

// --- the design choice -------------------------------------------------------------------------------------

engine::Task Tufting::PreviewTufts() {
  const StepContext step = StepContext::Of(GetWorld());
  if (tuftTools) tuftTools->SetActive(true);
  step.BeginTransition();
  step.AdvanceProgress();
  step.ShowCamera(tuftPreviewCam);
  co_await engine::Seconds(0.5f);
  step.AskChoice(TuftDesignChoice(*this, "CHOOSE TUFT DESIGN"));
}

engine::Task Tufting::SetShape(engine::Ref<TuftShape> shapeData, bool /*showMove*/) {
  if (selShape) selShape->ActivateShape(false);
  selShape = shapeData;
  if (selShape) selShape->ActivateShape(true);
  touchDisabled = false;
  co_await engine::NextFrame();
}

// --- the colour choice -------------------------------------------------------------------------------------

engine::Task Tufting::StepCompleted() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  onRegion_ = false;
  step.ShowCamera(tuftPreviewCam);
  co_await engine::Seconds(0.5f);
  UIManager* ui = UIManager::Of(GetWorld());
  if (!ui) co_return;
  if (!selTuftCol) {
    step.AskChoice(TuftColorChoice(*this, "CHOOSE TUFT Color"));
  } else {
    // A region is done: the strip still holds the colour buttons of the first choice. The hint asks for the
    // next colour, pointing at the next one along, each time: until a colour is tapped, holding does nothing.
    awaitingRegionColor = true;
    ui->DisplayBottomUI(true);
    engine::Node* content = ui->buttonContainerContent.Get();
    if (content && content->ChildCount() > 0) {
      Hint hint = colorHint;
      const size_t next = (static_cast<size_t>(std::max(ui->SelButtonInd(), 0)) + 1) % content->ChildCount();
      hint.target = content->Child(next);
      HintLayer::Offer(GetWorld(), std::move(hint), true);
    }
  }
}

engine::Task Tufting::SetTuftColor(TuftColor tuftCol) {
  std::optional<TuftColor> previous = selTuftCol;
  selTuftCol = tuftCol;
  if (!previous) {
    StartTask(StartLevel());
    co_return;
  }
  // A later colour may be picked only while the strip is offered again; a tap that comes while the region
  // is being tufted (the strip is hidden then, so only a script can make one) changes nothing but the colour.
  if (!awaitingRegionColor) co_return;
  awaitingRegionColor = false;
  HintLayer::Dismiss(GetWorld(), colorHint.key);
  const StepContext step = StepContext::Of(GetWorld());
  step.ShowCamera(tuftCam);
  co_await engine::Seconds(0.5f);
  // The gun is not moved: the first frame of play puts it on the new region's start, and the camera item with it.
  onRegion_ = true;
  step.BeginPlay();
}

// --- the entry ---------------------------------------------------------------------------------------------

engine::Task Tufting::StartLevel() {
  const StepContext step = StepContext::Of(GetWorld());
  step.AdvanceProgress();
  if (selShape) selShape->ActivateShape(false);
  step.BeginTransition();
  if (thriftGun) thriftGun->SetActive(true);
  SetSewPos();
  if (tuftCamItem) {
    StartTask(ExtensionMethod::MoveObject(tuftCamItem, sewPos, tuftCamItem->Rotation(), 3.0f,
                                          ExtensionMethod::Ends::Shown, step.Ease()));
  }
  co_await MoveGun(sewPos, sewRot, 3.0f, ExtensionMethod::Ends::Shown);
  if (tuftImg && selShape) tuftImg->sprite = selShape->shapeSpr;
  ShowReferencePanel(true);
  step.ShowCamera(tuftCam);
  co_await engine::Seconds(0.5f);
  onRegion_ = true;
  step.BeginPlay();
  Hint hint = playHint;
  hint.target = thriftGun;
  // The step that opens a level says what to do every time, seen before or not.
  HintLayer::Offer(GetWorld(), std::move(hint), step.OpensLevel());
}

// --- tufting -----------------------------------------------------------------------------------------------

const QuiltPoints* Tufting::CurLine() const {
  const TuftShape* shape = selShape.Get();
  if (!shape || curRegionInd < 0 || curRegionInd >= static_cast<int32_t>(shape->tuftRegion.size()))
    return nullptr;
  const auto& lines = shape->tuftRegion[static_cast<size_t>(curRegionInd)].tuftLines;
  if (curLineInd < 0 || curLineInd >= static_cast<int32_t>(lines.size())) return nullptr;
  return &lines[static_cast<size_t>(curLineInd)];
}

void Tufting::SetSewPos() {
  const QuiltPoints* line = CurLine();
  if (!line) return;
  const auto& anchors = line->quiltPts;
  size_t j = static_cast<size_t>(std::max(curThriftNodeInd, 0));
  if (j + 1 >= anchors.size() || !anchors[j] || !anchors[j + 1]) return;
  sewPos = ExtensionMethod::GetPoint(*anchors[j], *anchors[j + 1], thriftTime);
  sewRot = ExtensionMethod::GetOrientation(*anchors[j], *anchors[j + 1], thriftTime, kDownReference);
}

void Tufting::Move() {
  engine::Node* gun = thriftGun.Get();
  if (!gun) return;
  SetSewPos();
  const float dt = GetWorld().DeltaTime();
  const CurveGunPace pace{moveSpeed, rotSpeed, punchFreq, punchHeight};
  const bool held = GetWorld().Input().Pointer().Held();
  std::optional<float> punch =
      MoveCurveGun(*gun, punchMachine.Get(), sewPos, sewRot, pace, held, dt, thriftTime);
  if (tuftCamItem) tuftCamItem->SetPosition(gun->Position());
  if (punch) {
    punchVal = *punch;
    SpawnThread();
  }
  if (thriftTime < kSegmentEnd) return;

  // The end of a segment; any overshoot is dropped.
  thriftTime = 0.0f;
  ++curThriftNodeInd;
  const QuiltPoints* line = CurLine();
  if (line && curThriftNodeInd < static_cast<int32_t>(line->quiltPts.size()) - 1) return;
  // The end of a line.
  curThriftNodeInd = 0;
  ++curLineInd;
  const TuftShape* shape = selShape.Get();
  const int32_t regions = shape ? static_cast<int32_t>(shape->tuftRegion.size()) : 0;
  const int32_t lines =
      curRegionInd < regions
          ? static_cast<int32_t>(shape->tuftRegion[static_cast<size_t>(curRegionInd)].tuftLines.size())
          : 0;
  if (curLineInd < lines) {
    StartTask(MoveToLocation());
    return;
  }
  // The end of a region.
  curLineInd = 0;
  ++curRegionInd;
  if (curRegionInd < regions) {
    StartTask(StepCompleted());
  } else {
    StartTask(LevelCompleted());
  }
}

void Tufting::SpawnThread() {
  if (!tufts || !thriftGun || !selTuftCol) return;
  const glm::quat rotation = thriftGun->Rotation() * engine::Euler(kTuftTurn);
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), sewPos + kTuftLift) * glm::mat4_cast(rotation);
  tufts->Add(pose * tuftLocal, selTuftCol->col);
  // A tuft a frame: a long frame is played in steps of 1/30 s at most (world.h), so a slow phone lays the
  // tufts a frame of 30 a second lays, not a sixth of them. The cue keeps its own pace, so a long run is a
  // steady patter (sound_cues.cc).
  SoundCues::Play(GetWorld(), Cue::TuftThump);
}

engine::Task Tufting::MoveToLocation() {
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  SetSewPos();
  co_await MoveGun(sewPos, sewRot, 2.0f, ExtensionMethod::Ends::Shown);
  step.BeginPlay();
}

// --- the exit ----------------------------------------------------------------------------------------------

engine::Task Tufting::LevelCompleted() {
  onRegion_ = false;
  ShowReferencePanel(false);
  HintLayer::Dismiss(GetWorld(), playHint.key);
  const StepContext step = StepContext::Of(GetWorld());
  step.BeginTransition();
  step.PrintOntoGarment();
  // The whole design in view, on the quilt where the level made one (the quilt's picture lies under the
  // cloth's tufts), while the gun leaves; then the game manager's next camera.
  step.ShowCamera(tuftPreviewCam);
  co_await engine::Seconds(1.0f);
  if (thriftGun)
    co_await MoveGun(thriftGun->Position() + kGunLeaves, thriftGun->Rotation(), 3.0f,
                     ExtensionMethod::Ends::Hidden);
  co_await engine::Seconds(1.0f);
  step.Done();
}

engine::Task Tufting::MoveGun(glm::vec3 position, glm::quat rotation, float speed,
                              ExtensionMethod::Ends ends) {
  return GameManager::MoveOnPopCurve(thriftGun, position, rotation, speed, ends);
}

void Tufting::ShowReferencePanel(bool shown) {
  engine::Node* image = tuftImg ? tuftImg->GetNode() : nullptr;
  engine::Node* panel = image && image->Parent() ? image->Parent()->Parent() : nullptr;
  if (panel) panel->SetActive(shown);
}

}  // namespace game
