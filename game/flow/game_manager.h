// The spine of the game scene: the list of levels, the level being played and its fixed sequence of DIY
// steps. It starts the station of each step, and after the last step runs the completion: the next level's
// index is stored, the final camera comes on, the model poses, confetti plays and the success panel opens. It
// also holds what the stations share: the current step kind, the game state that gates their input, the one
// ease curve of every move, the camera switch and the model's garments.
//
// Each level is played in a fresh load of the game scene; the only thing kept between loads is the stored
// index under "LevelNum".
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/core/component.h"
#include "engine/math/value_curve.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/tasks/task.h"
#include "game/flow/game_service.h"
#include "game/flow/game_types.h"
#include "game/flow/level_diy_handler.h"
#include "game/flow/level_progress_bar.h"
#include "game/fx/tween_ends.h"

namespace game {

class GameManager final : public engine::Component, public GameService<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";
  // A step whose station has held the game in Transition this long (seconds of game time) cannot go on: no
  // move of the game lasts a tenth of it. The game says so once, naming the step (it never freezes in
  // silence); the load checks (flow_checks.h) refuse every such scene they can tell from its data.
  static constexpr double kStuckSeconds = 60.0;
  // The persisted index of the level to play at the next load.
  static constexpr std::string_view kLevelKey = "LevelNum";
  // The model's animator trigger for the completion pose.
  static constexpr std::string_view kPoseTrigger = "PoseIt";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  engine::Ref<LevelProgressBar> levelProgress;
  // The camera object active now; the scene gives the one active at start.
  engine::Ref<engine::Node> curCam;
  engine::Ref<engine::Node> finalCam;
  // Every station move and the success panel's fade run on this curve.
  engine::ValueCurve popCurve;
  std::vector<engine::Ref<LevelDIYHandler>> levels;
  // Run-time state, not designer data: the kind of the step playing now and whether the player may act. The
  // flow alone writes them (LoadLevel, and a station's requests through its StepContext, step_context.h).
  ThriftTypes curThriftType = ThriftTypes::Cutting;
  GameState gameState = GameState::Transition;
  // The model; its animator has the "PoseIt" trigger.
  engine::Ref<engine::Node> curGirl;
  // Entry 0 the intact garment, entry 1 the torn one.
  std::vector<engine::Ref<engine::Node>> girlPant;
  engine::Ref<engine::ParticleEffect> confettiFX;
  // More bursts thrown with confettiFX (cannons from the sides of the final picture); the last level throws
  // them all twice, its own moment before the game starts again from the first.
  std::vector<engine::Ref<engine::ParticleEffect>> confettiBursts;
  // The sparkle each step's end throws just before the camera of that step, with its cue.
  engine::Ref<engine::ParticleEffect> stepSparkleFX;
  // Where the final camera starts: it moves from there to its own place on the ease curve at revealSpeed, so
  // the look is revealed by a move, not a cut (none: it cuts to its place).
  engine::Ref<engine::Node> revealFrom;
  float revealSpeed = 0.6f;
  // What is put away before the pose (the tools that rest by her feet), so the final picture is her look.
  std::vector<engine::Ref<engine::Node>> putAwayForPose;
  engine::Ref<engine::Camera> printClothCam;
  engine::Ref<engine::SkinnedMeshRenderer> curGirlCloth;

  // Starts the current step's station.
  void LoadLevel();
  // The current step goes on as a step of `kind`: it becomes the kind playing, and its station's entry is
  // handed the step (StepContext::HandOver).
  void PlayAs(ThriftTypes kind);
  // A station's step has ended: a sparkle and its cue, then the next step, or the completion after the last.
  void UpdateLevel();
  // The completion sequence; `success` does not change it.
  engine::Task LevelCompleted(bool success);
  void SaveLevel();
  // The testers' "next level" (the window's N key): the next level from its first step, as after the
  // success panel's button, whatever step is playing.
  void SkipToNextLevel();
  // How many progress markers the current level's steps make.
  int32_t GetLevelCount() const;
  void TogglePant(bool tornPant);
  void ToggleCam(engine::Ref<engine::Node> cam);
  // `now` is shown in place of `was` (a scene reload that keeps the camera shown, --watch): when the game's
  // record of the camera shown holds `was`, it holds `now`, so the next switch turns `now` off.
  void CameraShownInstead(const engine::Node& was, engine::Node& now);
  // The print: from now on the garment's own material shows what the print camera sees (its render target
  // itself, not a copy), with a shimmer; on a skirt cut short it is raised onto the cloth that is left.
  // Nothing without a garment or a print camera that draws into a target.
  void PrintOntoGarment();
  // A 1024 × 1024 readable copy of the print camera's image; null without a print camera that draws into a
  // texture.
  std::shared_ptr<engine::Texture> SnapPrintCam() const;

  // A move of `node` on the game's ease curve (popCurve), as every station moves its tools and pieces: speed s
  // lasts 1 / s seconds, and the node is left active or not as `isActive` says.
  static engine::Task MoveOnPopCurve(engine::Ref<engine::Node> node, glm::vec3 position, glm::quat rotation,
                                     float speed,
                                     ExtensionMethod::Ends isActive = ExtensionMethod::Ends::Shown);

  // The markers one step of this kind shows on the progress bar (0 for a kind no station plays).
  static int32_t MarkersOf(ThriftTypes kind);

  LevelDIYHandler* CurLevel() const { return curLevel.Get(); }
  int32_t CurLvlInd() const { return curLvlInd; }
  int32_t CurDIYInd() const { return curDIYInd; }

 private:
  void OnCreate() override;
  void OnStart() override;
  // Watches for a step that cannot go on (kStuckSeconds).
  void OnTick(float dt) override;
  // The stored level index, or 0 (with a line in the log) when it names no level of this scene.
  int32_t ReadStoredLevel() const;
  // Puts the level's own look (its first garment entry) on each of girlPant that shows now and does not
  // wear it yet; without the cut shapes where the level does not cut.
  void DressShownGarments();
  // The sparkle before the current camera and the step's cue.
  void CelebrateStep();
  void ThrowConfetti();

  engine::Ref<LevelDIYHandler> curLevel;
  int32_t curLvlInd = 0;
  int32_t curDIYInd = 0;
  // Which of girlPant wear the level's look: a garment is dressed as it first shows, so the torn one, put on
  // only where the jewellery opens a level, costs no dress of its own in the other levels.
  std::vector<bool> pantDressed;
  // The step and state watched for a stall: since when they have stood, and whether it was said.
  int32_t watchedStep = -1;
  GameState watchedState = GameState::Transition;
  double watchedSince = 0.0;
  bool stallSaid = false;
};

}  // namespace game
