#include "game/flow/game_manager.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "game/art/garment_print.h"
#include "game/audio/sound_cues.h"
#include "game/flow/level_earnings.h"
#include "game/flow/publishing_sdk.h"
#include "game/flow/station.h"
#include "game/flow/step_ui.h"
#include "game/flow/wardrobe.h"
#include "game/fx/node_tweens.h"
#include "game/fx/texture_utilities.h"

namespace game {

void GameManager::Reflect(engine::Visitor& v) {
  v("levelProgress", levelProgress);
  v("curCam", curCam);
  v("finalCam", finalCam);
  v("popCurve", popCurve);
  v("levels", levels);
  // Run-time state, in dumps only; in this place, so a dump lists the fields as it always has.
  if (v.Dumping()) {
    v("curThriftType", curThriftType);
    v("gameState", gameState);
  }
  v("curGirl", curGirl);
  v("girlPant", girlPant);
  v("confettiFX", confettiFX);
  v("confettiBursts", confettiBursts);
  v("stepSparkleFX", stepSparkleFX);
  v("putAwayForPose", putAwayForPose);
  v("revealFrom", revealFrom);
  v("revealSpeed", revealSpeed);
  v("printClothCam", printClothCam);
  v("curGirlCloth", curGirlCloth);
  if (v.Dumping()) {
    v("curLevel", curLevel);
    v("curLvlInd", curLvlInd);
    v("curDIYInd", curDIYInd);
  }
}

void GameManager::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(levelProgress.Get() != nullptr, "levelProgress", "the level's progress bar");
  check.Require(!levels.empty(), "levels", "at least one level");
  for (size_t i = 0; i < levels.size(); ++i) {
    check.Require(levels[i].Get() != nullptr, "levels/" + std::to_string(i), "a level, not null");
  }
  // Every station's moves and the success panel's fade run on it: a curve that does not end at 1 leaves each
  // of them short of where it goes, and the game waits for them.
  const float end = popCurve.Evaluate(1.0f);
  check.Require(std::abs(end - 1.0f) <= 1e-3f, "popCurve",
                "the game's ease curve, ending at 1 at time 1 (\"easeInOut\", say), found " +
                    (popCurve.Keys().empty() ? std::string("none") : "one ending at " + std::to_string(end)));
  // Only a station that prints the garment reads it.
  check.Recommend(printClothCam.Get() != nullptr && printClothCam->targetTexture != nullptr, "printClothCam",
                  "a camera that draws into a texture (without one nothing can be printed on the garment)");
}

// --- start -------------------------------------------------------------------------------------------------

void GameManager::OnCreate() {
  RegisterService(this);
  PublishingSdk::Initialize();
  curLvlInd = ReadStoredLevel();
  curLevel = levels.empty() ? nullptr : levels[static_cast<size_t>(curLvlInd)];
}

// With 5 levels a stored 7 gives 0 and a warning, while an empty list gives 0 silently. The stored
// value itself is not rewritten here; that waits for SaveLevel.
int32_t GameManager::ReadStoredLevel() const {
  int32_t stored = GetWorld().Prefs().GetInt(kLevelKey, 0);
  int32_t count = static_cast<int32_t>(levels.size());
  if (stored >= 0 && stored < count) return stored;
  // The list of levels may have grown shorter since the index was stored, or the file was edited.
  if (count > 0) {
    engine::Log::Warning("GameManager: the stored " + std::string(kLevelKey) + " " + std::to_string(stored) +
                         " is not one of the " + std::to_string(count) + " levels; playing level 0");
  }
  return 0;
}

void GameManager::OnStart() {
  // The level's own garment goes on before its first station shows it.
  DressShownGarments();
  LoadLevel();
  levelProgress->DisplayProgress(true);
}

void GameManager::OnTick(float /*dt*/) {
  const double now = GetWorld().Time();
  if (curDIYInd != watchedStep || gameState != watchedState) {
    watchedStep = curDIYInd;
    watchedState = gameState;
    watchedSince = now;
    stallSaid = false;
    return;
  }
  const bool inAStep = curLevel && curDIYInd < static_cast<int32_t>(curLevel->dIYDatas.size());
  if (stallSaid || !inAStep || gameState != GameState::Transition || now - watchedSince < kStuckSeconds)
    return;
  stallSaid = true;
  const std::string kind = engine::EnumName(curThriftType);
  const Station* station = Stations::Find(curThriftType);
  engine::Log::Error("GameManager: level " + std::to_string(curLvlInd) + ", step " +
                     std::to_string(curDIYInd) + " (" + kind + ") has waited " +
                     std::to_string(static_cast<int>(kStuckSeconds)) + " s in Transition: " +
                     (station ? "its station (" + station->name + ") has not handed the step back"
                              : std::string("no station plays it")) +
                     "; the level cannot go on");
}

// --- the steps ---------------------------------------------------------------------------------------------
//
// A level's play, in order:
//   OnStart         the level's garment goes on, the first step is loaded, the progress bar shows;
//   LoadLevel       the step's kind becomes the one playing, and its station's entry is handed the step
//                   (PlayAs; a station may hand it on to another kind the same way, StepContext::HandOver);
//   (the station)   plays its phases through its StepContext and hands the step back (StepContext::Done);
//   UpdateLevel     a sparkle and its cue, then the next step's LoadLevel, or after the last step:
//   LevelCompleted  the next level stored (and paid), the tools put away, the final camera, the pose,
//                   confetti and the success panel (StepUi), whose button loads the next level's scene.

void GameManager::LoadLevel() {
  LevelDIYHandler* level = curLevel.Get();
  if (!level || curDIYInd >= static_cast<int32_t>(level->dIYDatas.size())) return;
  const DIYData* step = level->dIYDatas[static_cast<size_t>(curDIYInd)].get();
  if (!step) return;
  if (!IsStepKind(step->thriftTypes)) return;  // any other value starts nothing
  PlayAs(step->thriftTypes);
}

void GameManager::PlayAs(ThriftTypes kind) {
  // The kind comes first: a station's entry reads it.
  curThriftType = kind;
  // Start the entry of the station for this step kind (a kind whose station has not joined the game yet
  // starts nothing).
  if (const Station* station = Stations::Find(kind)) station->entry(StepContext(*this));
}

void GameManager::UpdateLevel() {
  CelebrateStep();
  ++curDIYInd;
  int32_t steps = curLevel ? static_cast<int32_t>(curLevel->dIYDatas.size()) : 0;
  if (curDIYInd < steps) {
    LoadLevel();
    return;
  }
  levelProgress->DisplayProgress(false);
  StartTask(LevelCompleted(false));
}

engine::Task GameManager::LevelCompleted(bool /*success*/) {
  const bool lastLevel = curLvlInd + 1 == static_cast<int32_t>(levels.size());
  SaveLevel();
  for (const auto& prop : putAwayForPose) {
    if (prop) prop->SetActive(false);
  }
  ToggleCam(finalCam);
  if (finalCam && revealFrom && revealSpeed > 0.0f) {
    const glm::vec3 place = finalCam->Position();
    const glm::quat turn = finalCam->Rotation();
    finalCam->SetPosition(revealFrom->Position());
    finalCam->SetRotation(revealFrom->Rotation());
    StartTask(MoveOnPopCurve(finalCam, place, turn, revealSpeed));
  }
  co_await engine::Seconds(1.0f);
  if (auto* animator = curGirl ? curGirl->GetComponent<engine::Animator>() : nullptr) {
    animator->SetTrigger(kPoseTrigger);
  }
  ThrowConfetti();
  SoundCues::Play(GetWorld(), Cue::SuccessJingle);
  if (StepUi* ui = StepUi::Of(GetWorld())) StartTask(ui->ShowCompleted(true, 1.0f));
  if (!lastLevel) co_return;
  // Every look of the game made: a second round of confetti as the panel says so.
  co_await engine::Seconds(1.2f);
  ThrowConfetti();
  SoundCues::Play(GetWorld(), Cue::SuccessJingle, 1.0f, 1.26f);
}

void GameManager::ThrowConfetti() {
  if (confettiFX) confettiFX->Play();
  for (const auto& burst : confettiBursts) {
    if (burst) burst->Play();
  }
}

void GameManager::CelebrateStep() {
  SoundCues::Play(GetWorld(), Cue::StepDone);
  engine::ParticleEffect* sparkle = stepSparkleFX.Get();
  const engine::Node* cam = curCam.Get();
  if (!sparkle || !cam) return;
  // Just before the camera and a little above the middle of its picture, whatever the size of its set.
  constexpr float kAhead = 0.9f;
  constexpr float kAbove = 0.12f;
  sparkle->GetNode()->SetPosition(cam->Position() + kAhead * cam->Forward() + kAbove * cam->Up());
  sparkle->Play();
}

void GameManager::SaveLevel() {
  if (levels.empty()) return;
  curLvlInd = (curLvlInd + 1) % static_cast<int32_t>(levels.size());
  // Where the scene pays for a level, the pay and the next index are one write (level_earnings.h).
  LevelEarnings* earnings = LevelEarnings::Of(GetWorld());
  if (earnings && curLevel) {
    earnings->PayAndSave(*curLevel, kLevelKey, curLvlInd);
  } else {
    GetWorld().Prefs().SetInt(kLevelKey, curLvlInd);
  }
}

void GameManager::SkipToNextLevel() {
  // A skip is no completion: it moves the index on and pays nothing.
  if (!levels.empty()) {
    curLvlInd = (curLvlInd + 1) % static_cast<int32_t>(levels.size());
    GetWorld().Prefs().SetInt(kLevelKey, curLvlInd);
  }
  GetWorld().LoadScene(0);
}

void GameManager::PrintOntoGarment() {
  if (!curGirlCloth || !printClothCam || !printClothCam->targetTexture) return;
  FitPrintToCut(*curGirlCloth);
  engine::Material& cloth = curGirlCloth->OwnMaterial();
  cloth.SetTexture("_SecondaryTex", printClothCam->targetTexture);
  cloth.SetFloat("_HasSecondary", 1.0f);
  SoundCues::Play(GetWorld(), Cue::PrintShimmer);
}

engine::Task GameManager::MoveOnPopCurve(engine::Ref<engine::Node> node, glm::vec3 position,
                                         glm::quat rotation, float speed, ExtensionMethod::Ends isActive) {
  const GameManager* game = node && node->GetWorld() ? Of(*node->GetWorld()) : nullptr;
  SNIP_NEEDS(game, "a GameManager in the scene of the node a station moves (its popCurve eases every move)");
  return ExtensionMethod::MoveObject(node, position, rotation, speed, isActive,
                                     game ? game->popCurve : engine::ValueCurve{});
}

// These numbers have to agree with how often a station advances the progress bar during its step.
// A count too low would move the bar past its last marker, and one too high would leave markers
// unreached.
int32_t GameManager::MarkersOf(ThriftTypes kind) {
  switch (kind) {
    case ThriftTypes::Cutting:
    case ThriftTypes::QuiltingAlign:
    case ThriftTypes::Tufting:
      return 2;
    case ThriftTypes::Peeling:
    case ThriftTypes::Accessories:
    case ThriftTypes::Quilting:
      return 1;
  }
  return 0;
}

// Steps of Cutting, Peeling and Accessories give 2 + 1 + 1 = 4 markers. The whole level is
// counted, whichever step is playing.
int32_t GameManager::GetLevelCount() const {
  int32_t count = 0;
  if (const LevelDIYHandler* level = curLevel.Get()) {
    for (const auto& step : level->dIYDatas) {
      if (step) count += MarkersOf(step->thriftTypes);
    }
  }
  return count;
}

// --- shared props ------------------------------------------------------------------------------------------

void GameManager::TogglePant(bool tornPant) {
  // Both entries are needed for a swap; with fewer, the garment that shows is left as it is.
  if (girlPant.size() < 2) return;
  if (girlPant[0]) girlPant[0]->SetActive(!tornPant);
  if (girlPant[1]) girlPant[1]->SetActive(tornPant);
  // Dressing comes after the switch because it passes over garments that are not active.
  DressShownGarments();
}

void GameManager::DressShownGarments() {
  const LevelDIYHandler* level = curLevel.Get();
  if (!level || level->garment.empty()) return;
  const GarmentLook::CutShapes shapes =
      level->Plays(ThriftTypes::Cutting) ? GarmentLook::CutShapes::Keep : GarmentLook::CutShapes::Leave;
  // A dress the player bought, the last one, in place of the level's own look (wardrobe.h).
  const GarmentLook* look = &level->garment.front();
  if (const Wardrobe* wardrobe = Wardrobe::Of(GetWorld())) {
    const std::vector<const WardrobeDress*> owned = wardrobe->Owned();
    if (!owned.empty()) look = &owned.back()->look;
  }
  pantDressed.resize(girlPant.size(), false);
  for (size_t i = 0; i < girlPant.size(); ++i) {
    engine::Node* node = girlPant[i].Get();
    if (!node || pantDressed[i] || !node->ActiveInHierarchy()) continue;
    look->ApplyUnder(*node, shapes);
    pantDressed[i] = true;
  }
}

// Switching off before switching on matters when `cam` is already the current camera: it ends up
// active, where the reverse order would leave it off. A null `cam` leaves curCam null and the old
// camera off.
void GameManager::ToggleCam(engine::Ref<engine::Node> cam) {
  if (curCam) curCam->SetActive(false);
  curCam = cam;
  if (cam) cam->SetActive(true);
}

void GameManager::CameraShownInstead(const engine::Node& was, engine::Node& now) {
  if (curCam.Get() == &was) curCam = &now;
}

std::shared_ptr<engine::Texture> GameManager::SnapPrintCam() const {
  if (!printClothCam || !printClothCam->targetTexture) return nullptr;
  return ExtensionMethod::ScaleTexture(printClothCam->targetTexture, 1024, 1024);
}

}  // namespace game
