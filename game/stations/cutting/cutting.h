// The cutting station: plays a Cutting step. First the player picks a dress shape on the choice strip, which
// turns the dress selector to it. The next-step button starts the cut: while the finger is held anywhere on
// the screen the knife travels along the designer's Bézier cut lines, one after another, and fills the
// garment's blend shapes in order, so the garment is cut to shape. After the last line the knife goes back to
// rest and the game manager moves on.
//
// The dress picked is the one cut: when the cut begins, `jean` takes the chosen dress's look (DressJean,
// garment_look.h). A first-time hint (hint_layer.h) goes with each phase, and a faint guide lies over each
// line until the knife starts along it.
//
// The peeling station (peeling.h) is this station with its creation hook, tick and TransitionCut replaced; it
// plays on its own copy of the data.
//
// States (game state in brackets): dress choice (Transition) → entry (Transition) → cutting (Playing) →
// between lines (Transition) → cutting ... → exit (Transition). Each frame task sets Transition in its first
// step, which runs as it starts, so a line's end is never handled twice.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/render/polyline_renderer.h"
#include "engine/tasks/task.h"
#include "game/art/garment_look.h"
#include "game/audio/sound_cues.h"
#include "game/flow/game_service.h"
#include "game/stations/cutting/cutting_data.h"
#include "game/stations/cutting/cutting_preview_data.h"
#include "game/ui/hint_layer.h"

namespace game {

class StepContext;

class Cutting : public engine::Component, public GameService<Cutting> {
 public:
  static constexpr std::string_view kTypeName = "Cutting";

  void Reflect(engine::Visitor& v) override;
  // At least one line, each with at least two anchors and no empty one, the first line played among them,
  // and the knife and camera it plays with; the cutting station also needs the dress choice's pieces.
  void CheckLoaded(engine::LoadCheck& check) const override;

  // --- designer data ---------------------------------------------------------------------------------------
  // The cut lines, played in order.
  std::vector<CuttingData> cuttingData;
  // The current cut line; its scene value is the first one played, each time a level plays this station's
  // step (a level may list a step kind more than once).
  int32_t curCutInd = 0;
  // Cut lines per second of holding.
  float cutSpeed = 1.0f;
  engine::Ref<engine::Node> knife;
  engine::Ref<engine::Node> cutCam;
  engine::Ref<engine::Node> cutPreviewCam;
  glm::vec3 knifeIdlePos{0.0f};
  glm::vec3 knifeIdleRot{0.0f};  // Euler degrees
  glm::vec3 knifeCutRot{0.0f};   // Euler degrees
  engine::Ref<engine::Node> cuttingTools;
  engine::Ref<engine::Node> dressSelector;
  engine::Ref<engine::Node> jean;
  std::vector<CuttingPreviewData> cuttingPreviewDatas;
  // How each dress choice looks on `jean` once the cut begins, by the choice's id (garment_look.h).
  std::vector<GarmentLook> dressLooks;
  // First-time hints (hint_layer.h): on the choice strip, on the next-step button after a pick, and on the
  // tool once it may cut. An empty key gives no hint.
  Hint choiceHint;
  Hint nextHint;
  Hint playHint;
  // A faint line over the current cut line, shown from when the line is loaded until the cut along it begins
  // (optional).
  engine::Ref<engine::PolylineRenderer> cutGuide;

  // --- the step, in the order it plays ---------------------------------------------------------------------
  // true: the dress choice opens.
  // false (the next-step button): it closes and the cut begins.
  void PreviewCut(bool openIt);
  // Turns the dress selector to the chosen dress (with the move when asked), then waits a frame.
  engine::Task SetPreviewShape(CuttingPreviewData cutPreview, bool showMove);
  // From the entry to play: camera, then the knife to the first line.
  engine::Task StartLevel();
  // The one place a dress choice reaches the garment: every Garment-recipe skinned mesh under `jean` takes
  // the look of the dress chosen last (none chosen, or no look for it: the garment stays as it is).
  void DressJean();
  void InitCut();
  // Once a frame while a step of the station's kind is on, with that frame's `step`: the ring beside the
  // knife, and while the player may act, the cut advances while the finger is held.
  void Cut(const StepContext& step);
  // The current line is done: on to the next one, or the end of the step.
  virtual engine::Task TransitionCut();
  // What the tool sounds like while it moves along a line: the knife's snip.
  virtual Cue ToolCue() const { return Cue::KnifeSnip; }
  // Parks the knife and hands back to the game manager.
  engine::Task LevelCompleted();
  // The dress preview camera; no step starts it.
  engine::Task ClothSelection();
  // The dresses the player owns (Wardrobe) join the dress choice after the station's own, once a scene: their
  // buttons, their looks and their dresses on the selector, which spaces all its dresses round again
  // (wardrobe_offer.cc).
  void OfferWardrobe();
  // The owned mark on the choice buttons of owned dresses, once the strip shows them.
  void MarkOwnedButtons() const;

  float CutLerpVal() const { return cutLerpVal; }
  // The id of the dress the choice strip applied last; -1 before any.
  int32_t ChosenDressID() const { return chosenDressID; }
  glm::vec3 KnifePt() const { return knifePt; }
  // How far along the step's lines the knife is, 0 to 1 (each line an equal share).
  float StepShare() const;

 protected:
  void OnCreate() override;
  void OnTick(float dt) override;

  // The current cut line (a copy of cuttingData[curCutInd]).
  CuttingData curCutData;
  // What each line of the station needs, for its own check and the peeling station's.
  void CheckLines(engine::LoadCheck& check, bool piecesRequired) const;
  // The scene's curCutInd: where every playing of the step starts.
  int32_t firstCutInd = 0;

 private:
  // The point of the current line at `progress`: every piece between two anchors gets an equal share.
  glm::vec3 PointOnCutLine(float progress) const;
  // Shape j runs from 0 to 100 while the progress runs from j / N to (j + 1) / N; later shapes are left
  // alone.
  void FillBlendShapes(float progress) const;
  void ShowCutGuide(bool shown);

  float cutLerpVal = 0.0f;
  // The knife is at the lines (from its arrival at the first to the end of the last): its progress shows.
  bool onLines_ = false;
  int32_t chosenDressID = -1;
  // How many of cuttingPreviewDatas are the station's own, once the wardrobe has joined them; -1 before.
  int32_t ownDresses = -1;
  int32_t totalBlendLen = 0;
  int32_t totalCutLen = 0;
  glm::vec3 knifePt{0.0f};
};

}  // namespace game
