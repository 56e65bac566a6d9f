// A step as its station plays it. The game manager hands the station for a step's kind a StepContext at the
// step's entry (Station::entry, station.h); everything a station asks of the flow while it plays goes through
// it, and it hands the step back through it:
//
//   engine::Task Quilting::StartLevel(StepContext step) {
//     step.AdvanceProgress();
//     step.BeginTransition();                   // the station moves, the player waits
//     co_await MoveOnPopCurve(sewGun, ...);
//     step.ShowCamera(quiltCam);
//     step.BeginPlay();                         // the player acts
//   }
//   ...
//   step.Done();                                // the flow celebrates and starts the next step
//
// What the context carries: the step's kind and whether the player may act (the game manager's
// `curThriftType` and `gameState`, which the flow alone writes: a station asks for a phase, it never sets
// them), the camera, the props the stations share (the progress bar, the garment, the print, the sparkle,
// the ease curve) and the hand-overs between stations of one step (the quilt's alignment gives way to its
// sewing, the sewing returns to the alignment camera, the knife left on the stand is put away) without one
// station naming another.
//
// A station's frame hook, which runs whether its step plays or not, asks StepContext::Of(world) whether its
// kind is the one playing. An empty context (no game manager, or one a scene reload has taken away) answers
// as if no step played and does nothing.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/math/value_curve.h"
#include "engine/tasks/task.h"
#include "game/flow/choice_offer.h"
#include "game/flow/game_types.h"

namespace engine {
class ParticleEffect;
class World;
}  // namespace engine

namespace game {

class GameManager;

class StepContext {
 public:
  // The flow of `world`'s game scene; an empty context (false) without a game manager.
  static StepContext Of(const engine::World& world);
  StepContext() = default;
  explicit operator bool() const;
  // The world of the step's game manager; only for a context that is not empty (an entry's always is).
  engine::World& World() const;

  // --- the step ---------------------------------------------------------------------------------------------
  // The kind playing now (a quilt's alignment step becomes a Quilting one when its sewing takes over).
  ThriftTypes Kind() const;
  bool Is(ThriftTypes kind) const;
  // True while the player may act (GameState::Playing); false in Transition.
  bool Playing() const;
  bool PlayingAs(ThriftTypes kind) const { return Is(kind) && Playing(); }
  // The step's place in its level, from 0; the step that opens a level says what to do every time.
  int32_t StepIndex() const;
  bool OpensLevel() const { return StepIndex() == 0; }

  // --- the phases: the flow writes the state a station asks for ---------------------------------------------
  // The station moves its camera and tools; the player's input waits.
  void BeginTransition() const { SetState(GameState::Transition); }
  // The player acts.
  void BeginPlay() const { SetState(GameState::Playing); }

  // --- the camera -------------------------------------------------------------------------------------------
  // `camera` becomes the one active (the one before goes off).
  void ShowCamera(engine::Ref<engine::Node> camera) const;
  // Back to the quilt's alignment camera, where the level has one (the sewing ends there).
  void ReturnToAlignmentCamera() const;

  // --- the choice -----------------------------------------------------------------------------------------
  // Puts `offer` on the choice strip (choice_offer.h); every pick comes back through its `apply`. Nothing
  // without a step UI.
  void AskChoice(ChoiceOffer offer) const;

  // --- the props --------------------------------------------------------------------------------------------
  // The progress bar's next marker.
  void AdvanceProgress() const;
  // The torn garment on the model in place of the intact one.
  void PutOnTornGarment() const;
  // What the print camera sees goes onto the garment (GameManager::PrintOntoGarment).
  void PrintOntoGarment() const;
  // The sparkle a step's end throws; null without one.
  engine::ParticleEffect* Sparkle() const;
  // The one ease curve of every station move (the game manager's popCurve).
  const engine::ValueCurve& Ease() const;

  // --- the hand-overs ---------------------------------------------------------------------------------------
  // Starts `task` on the game manager (an entry's first phase).
  void Start(engine::Task task) const;
  // The station's step is done: the flow celebrates it and starts the next step, or the completion.
  void Done() const;
  // The step goes on as a step of `kind`, played by that kind's station from its entry (the quilt's
  // alignment hands over to its sewing); nothing without a station for it.
  void HandOver(ThriftTypes kind) const;
  // Tools an earlier station has left standing (the knife after a cut) leave by `way` at `speed` on the ease
  // curve and are hidden; ends at once when none stand.
  engine::Task PutAwayToolsLeftOut(glm::vec3 way, float speed) const;

 private:
  explicit StepContext(GameManager& flow);
  void SetState(GameState state) const;
  static engine::Task PutAway(StepContext step, glm::vec3 way, float speed);
  friend class GameManager;

  engine::Ref<GameManager> flow_;
};

}  // namespace game
