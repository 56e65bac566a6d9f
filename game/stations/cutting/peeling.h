// The peeling station: plays a Peeling step. It is the cutting station run on its own data (peel lines whose
// cutObj is the piece to peel, the peeling tool, its camera and speed), entered straight through StartLevel,
// so there is no dress choice and no cutting tools come out. After each line the peeled piece slides away
// before the tool goes on.
#pragma once

#include <string_view>

#include "engine/tasks/task.h"
#include "game/flow/game_service.h"
#include "game/stations/cutting/cutting.h"

namespace game {

class Peeling final : public Cutting, public GameService<Peeling> {
 public:
  static constexpr std::string_view kTypeName = "Peeling";
  // The peeling station's own; Cutting::Of stays the cutting station.
  using GameService<Peeling>::Of;

  // Moves the finished piece away (one unit back along its own z), then runs the cutting station's
  // transition.
  engine::Task TransitionCut() override;
  // The peeler rips.
  Cue ToolCue() const override { return Cue::PeelRip; }
  // The cutting station's needs of its lines, and a piece on every line to peel away; no dress choice.
  void CheckLoaded(engine::LoadCheck& check) const override;

 protected:
  // Registers the world's Peeling only: the base hook would take over the world's Cutting.
  void OnCreate() override;
  void OnTick(float dt) override;
};

}  // namespace game
