// The quilt alignment station: plays a QuiltingAlign step. The loose patches lie on a tray beside the quilt
// board; the player drags them, one at a time, onto the board. Each place on the board is a reference patch
// with the id of the patch that belongs there. A patch dropped on its own place glides into it and stays; a
// patch dropped anywhere else flies back to just above where it was picked up and falls back onto the tray.
// When every patch of stitchingPieces is in place the tray goes and the quilting station (quilting.h) takes
// over within the same step: it sews the stitch lines over the finished quilt and it ends the step.
//
// States (game state in brackets): entry (Transition) → aligning (Playing) ⇄ dragging (Playing) → exit
// (Transition) → one frame later the quilting station's entry.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/tasks/task.h"
#include "game/flow/game_service.h"
#include "game/stations/quilt/quilt_piece.h"
#include "game/ui/hint_layer.h"

namespace game {

class QuiltAlign final : public engine::Component, public GameService<QuiltAlign> {
 public:
  static constexpr std::string_view kTypeName = "QuiltAlign";
  // How far the pick-up, drag and drop rays look (world units).
  static constexpr float kRayDistance = 30.0f;
  // The dragged patch follows the finger at most this fast (world units per second).
  static constexpr float kDragSpeed = 5.0f;
  // The target sits this far in front of the ground, towards the camera.
  static constexpr float kGroundStandOff = 0.1f;
  // A wrong drop sends the patch back this high above its pick-up point, from where it falls.
  static constexpr float kReturnLift = 0.2f;
  // Move speeds: a snap lasts 1/3 s, a return 0.2 s, the cutting tools' exit 1/3 s.
  static constexpr float kSnapSpeed = 3.0f;
  static constexpr float kReturnSpeed = 5.0f;
  static constexpr float kToolsExitSpeed = 3.0f;
  // The cutting tools leave this far to the right (world x) at the entry.
  static constexpr float kToolsExitDistance = 5.0f;

  void Reflect(engine::Visitor& v) override;
  // A step without a camera or without patches to place could never be played: refused at load.
  void CheckLoaded(engine::LoadCheck& check) const override;

  // --- designer data ---------------------------------------------------------------------------------------
  // The layers of the patches, loose and reference (pick-up and drop).
  engine::LayerMask quiltLayer;
  // The layers under a dragged patch (board and tray).
  engine::LayerMask groundLayer;
  // The loose patches that must all be in place.
  std::vector<engine::Ref<QuiltPiece>> stitchingPieces;
  // This station's camera; the quilting and tufting stations come back to it when they end.
  engine::Ref<engine::Node> qltAlgnCam;
  // The quilting tools, shown when the step begins and left shown.
  engine::Ref<engine::Node> quiltTools;
  // Hidden once every patch is in place.
  engine::Ref<engine::Node> tray;
  // Shown the first time an alignment step plays, pointing at the first patch; it goes with the first snap.
  Hint playHint;

  // --- the step, in the order it plays ---------------------------------------------------------------------
  // From the entry to play: progress, tools, guide lines, camera, the cutting tools out of the way.
  engine::Task StartLevel();
  // Drags the held patch; on release snaps it into its place or sends it back.
  void Move();
  // Sends the held patch back above its pick-up point, free to fall, and lets go of it.
  void ReleaseOldPos();
  // Held (switchOn false): kinematic without gravity. Free (true): dynamic with gravity.
  void EnableRB(QuiltPiece& qp, bool switchOn);
  // Starts LevelCompleted once every patch of stitchingPieces is in place.
  void CheckConnected();
  // Hides the tray and, a frame later, hands the step to the quilting station.
  engine::Task LevelCompleted();

  QuiltPiece* SelQuiltPiece() const { return selQuiltPiece.Get(); }
  glm::vec3 TarPos() const { return tarPos; }
  glm::vec3 LastPiecePos() const { return lastPiecePos; }

 private:
  void OnCreate() override;
  void OnTick(float dt) override;
  // The pick-up: the loose patch under the finger in the frame it goes down.
  void TryPickUp();

  engine::Ref<QuiltPiece> selQuiltPiece;
  // Kept from frame to frame and from one drag to the next.
  glm::vec3 tarPos{0.0f};
  // Whether any drag has met the ground yet.
  bool hasTarget = false;
  glm::vec3 lastPiecePos{0.0f};
};

}  // namespace game
