// The tufting station: plays a Tufting step. The player chooses a tuft design on the choice strip (its
// outline is drawn on the frame's cloth), presses NEXT, chooses a colour, and then holds a finger down: the
// tufting gun follows the lines of the design's first region, leaving a tuft of the colour in every frame the
// finger is held, its needle punching up and down. When a region is done the strip offers the colours again
// and the next region is tufted in the colour then chosen. After the last region the tufting is printed onto
// the model's garment, the gun leaves to the side and the game manager moves on.
//
// Tufts are many (one per held frame, never removed; a design of three regions leaves thousands): they are
// not nodes but copies in one InstancedMeshRenderer on `threadContainer`, made from the `threadObj` template's
// mesh and material, so each costs the same to make however many there are and all of them draw in one call.
//
// States (game state in brackets): design choice (Transition) → first colour choice (Transition) → entry
// (Transition) → tufting (Playing) → next line (Transition) → tufting ... → region colour choice
// (Transition) → tufting ... → exit (Transition) after the last region. Each frame task sets Transition in
// its first step, which runs as it starts, so the end of a line or a region is never handled twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/sprite.h"
#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "game/flow/game_service.h"
#include "game/fx/tween_ends.h"
#include "game/stations/tufting/tuft_color.h"
#include "game/stations/tufting/tuft_shape.h"
#include "game/ui/hint_layer.h"

namespace game {

class Tufting final : public engine::Component, public GameService<Tufting> {
 public:
  static constexpr std::string_view kTypeName = "Tufting";

  void Reflect(engine::Visitor& v) override;
  // What the step needs to end: designs whose every region has lines of two anchors or more, two colours or
  // more, the gun with its needle, a tuft template with a mesh, the cameras and the props.
  void CheckLoaded(engine::LoadCheck& check) const override;

  // --- designer data ---------------------------------------------------------------------------------------
  // The gun; its first child is the needle.
  engine::Ref<engine::Node> thriftGun;
  // Template of one outline polyline of a design.
  engine::Ref<engine::PolylineRenderer> shapeLineObj;
  // The design templates, in strip order; each has a TuftShape on its root.
  std::vector<engine::Ref<engine::Node>> tuftShapesObjs;
  std::vector<TuftColor> tuftColors;
  // Every colour button's icon; the strip tints it with the button's colour.
  std::shared_ptr<engine::Sprite> tuftColorIcon;
  engine::Ref<engine::Node> tuftPreviewCam;
  engine::Ref<engine::Node> tuftCam;
  // Degrees a second the gun may turn towards the line's direction.
  float rotSpeed = 360.0f;
  // Bézier segments a second of holding, whatever their length.
  float moveSpeed = 1.0f;
  // The needle's greatest lift (units) and its strokes per segment.
  float punchHeight = 0.01f;
  float punchFreq = 4.0f;
  // Template of one tuft: its first child carries the mesh renderer whose mesh and material the tufts take.
  engine::Ref<engine::Node> threadObj;
  // Where the tufts are: an InstancedMeshRenderer on it draws them (made by the creation hook if missing).
  engine::Ref<engine::Node> threadContainer;
  // Kept at the gun's position while tufting (the tufting camera hangs under it).
  engine::Ref<engine::Node> tuftCamItem;
  // The tufting props, shown when the step begins.
  engine::Ref<engine::Node> tuftTools;
  // The design's reference image while tufting; its grandparent is the panel shown and hidden with it.
  engine::Ref<engine::Image> tuftImg;
  // Shown the first time the gun may tuft, pointing at the gun; it goes with the first press.
  Hint playHint;
  // Shown after every region but the last, pointing at the next colour along; it goes with the pick.
  Hint colorHint;

  // --- the step, in the order it plays ---------------------------------------------------------------------
  // The design choice opens.
  engine::Task PreviewTufts();
  // The strip applied a design: its outline replaces the one shown.
  engine::Task SetShape(engine::Ref<TuftShape> shapeData, bool showMove);
  // The colour choice: the first one, or the strip shown again after a region.
  engine::Task StepCompleted();
  // The strip applied a colour: the first starts the entry, a later one resumes at the next region.
  engine::Task SetTuftColor(TuftColor tuftCol);
  // From the entry to play: the gun to the first line, the reference image, the camera.
  engine::Task StartLevel();
  // Once a frame while tufting.
  void Move();
  void SetSewPos();
  // One tuft where the gun is, in the current colour.
  void SpawnThread();
  // The gun flies to the start of the next line of the region.
  engine::Task MoveToLocation();
  // Prints the tufting onto the garment, sends the gun away and hands back to the game manager.
  engine::Task LevelCompleted();

  // --- what others read ------------------------------------------------------------------------------------
  // The working copies of the designs, one per template (read by the choice strip).
  std::vector<engine::Ref<TuftShape>> tuftShapes;
  // The strip ignores taps while this is true.
  bool touchDisabled = false;

  TuftShape* SelShape() const { return selShape.Get(); }
  const std::optional<TuftColor>& SelTuftCol() const { return selTuftCol; }
  glm::vec3 SewPos() const { return sewPos; }
  glm::quat SewRot() const { return sewRot; }
  float ThriftTime() const { return thriftTime; }
  int32_t CurThriftNodeInd() const { return curThriftNodeInd; }
  int32_t CurLineInd() const { return curLineInd; }
  int32_t CurRegionInd() const { return curRegionInd; }
  float PunchVal() const { return punchVal; }
  engine::Node* PunchMachine() const { return punchMachine.Get(); }
  // The tufts made so far (null before the creation hook).
  engine::InstancedMeshRenderer* Tufts() const { return tufts.Get(); }
  // True from the end of a region until its next colour is picked: the strip is offering the colours again.
  bool AwaitingRegionColor() const { return awaitingRegionColor; }
  // How far along the current region's lines the gun is, 0 to 1 (each segment an equal share).
  float RegionShare() const;

 private:
  void OnCreate() override;
  void OnTick(float dt) override;

  // The line of the current region and index, or null when the design has no such line.
  const QuiltPoints* CurLine() const;
  // The tufts' renderer on threadContainer, with the tuft template's mesh and material.
  void PrepareTufts();
  engine::Task MoveGun(glm::vec3 position, glm::quat rotation, float speed, ExtensionMethod::Ends ends);
  void ShowReferencePanel(bool shown);

  engine::Ref<engine::Node> punchMachine;
  engine::Ref<engine::InstancedMeshRenderer> tufts;
  // The tuft template's own pose under the tuft (its first child's matrix and the root's scale).
  glm::mat4 tuftLocal{1.0f};
  glm::vec3 sewPos{0.0f};
  glm::quat sewRot{1.0f, 0.0f, 0.0f, 0.0f};
  float thriftTime = 0.0f;
  int32_t curThriftNodeInd = 0;
  int32_t curLineInd = 0;
  int32_t curRegionInd = 0;
  engine::Ref<TuftShape> selShape;
  std::optional<TuftColor> selTuftCol;
  float punchVal = 0.0f;
  bool awaitingRegionColor = false;
  // A region is being tufted (from its first frame of play to its end): its progress shows.
  bool onRegion_ = false;
};

}  // namespace game
