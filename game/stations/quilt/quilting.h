// The quilting station: the sewing half of a quilt step. While the player holds a finger down, the sewing gun
// travels along the stitch lines over the assembled quilt, its needle bobbing up and down and leaving a
// stitch at every punch. Each line is sewn from its first anchor to its last; between lines the gun flies to
// the start of the next; after the last line the quilt (what the print camera sees) is printed onto the
// garment, the gun leaves to the right and the game manager moves on.
//
// It follows the alignment station (quilt_align.h) inside a QuiltingAlign step, or plays a Quilting step on
// its own. The gun's path: segment j of line i runs from anchor j of sewPts[i] to anchor j + 1 of
// quiltPts[i]; one segment takes 1 / moveSpeed seconds of holding, whatever its length.
//
// States (game state in brackets): entry (Transition) → sewing (Playing) → next line (Transition) → sewing
// ... → exit (Transition) after the last line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/render/polyline_renderer.h"
#include "engine/tasks/task.h"
#include "game/flow/game_service.h"
#include "game/fx/quilt_points.h"
#include "game/ui/hint_layer.h"

namespace game {

class Quilting final : public engine::Component, public GameService<Quilting> {
 public:
  static constexpr std::string_view kTypeName = "Quilting";
  // A needle lift above this share of punchHeight makes a stitch (once per hump).
  static constexpr float kPunchThreshold = 0.8f;
  // Guide polyline points per segment (t = 0, 0.1, ..., 1).
  static constexpr int kGuidePointsPerSegment = 11;
  // A stitch sits this far above the gun's point, and turned by this in the gun's own frame.
  static constexpr float kStitchLift = 0.001f;
  static constexpr glm::vec3 kStitchEuler{90.0f, 90.0f, 0.0f};
  // The gun's moves: to the first line in 1/3 s, to the next line in 0.5 s, out to the right in 1/3 s.
  static constexpr float kEntrySpeed = 3.0f;
  static constexpr float kNextLineSpeed = 2.0f;
  static constexpr float kExitSpeed = 3.0f;
  static constexpr float kExitDistance = 1.0f;

  void Reflect(engine::Visitor& v) override;
  // Lines the gun could not sew (too few anchors, an anchor without handles, no needle) are refused at load.
  void CheckLoaded(engine::LoadCheck& check) const override;

  // --- designer data ---------------------------------------------------------------------------------------
  // The stitch lines as drawn: one guide polyline each; each gun segment ends at an anchor of these.
  std::vector<QuiltPoints> quiltPts;
  // The lines the gun sews, in order; each gun segment starts at an anchor of these.
  std::vector<QuiltPoints> sewPts;
  // Template of one guide polyline.
  engine::Ref<engine::PolylineRenderer> quiltLR;
  engine::Ref<engine::Node> quiltCam;
  // Its first child is the needle.
  engine::Ref<engine::Node> sewGun;
  // Degrees per second.
  float rotSpeed = 360.0f;
  // Segments per second of holding.
  float moveSpeed = 0.5f;
  float punchHeight = 0.05f;
  // Punches (and stitches) per segment.
  int32_t punchFreq = 4;
  // Template of one stitch.
  engine::Ref<engine::Node> threadObj;
  engine::Ref<engine::Node> threadContainer;
  // Shown the first time a quilting step plays, pointing at the gun; it goes at the first press.
  Hint playHint;

  // --- the step, in the order it plays ---------------------------------------------------------------------
  // From the entry to play: progress, the gun to the first line, the guides shown (built here when no alignment
  // built them), the camera.
  engine::Task StartLevel();
  // One frame of sewing: the gun on the curve, its turn, the needle, the stitches, the next segment or line.
  void Move();
  // Where the gun belongs (sewPos, sewRot) for the current line, segment and sewTime.
  void SetSewPos();
  // One guide polyline per line of quiltPts.
  void SetLR();
  engine::PolylineRenderer* CreateLR(const QuiltPoints& quiltPt);
  // Every guide polyline shown or hidden.
  void ShowGuides(bool shown);
  // The gun flies to the start of the next line.
  engine::Task MoveToLocation();
  // Prints the quilt on the garment, sends the gun away and hands back to the game manager.
  engine::Task LevelCompleted();

  glm::vec3 SewPos() const { return sewPos; }
  glm::quat SewRot() const { return sewRot; }
  float SewTime() const { return sewTime; }
  int32_t CurSewInd() const { return curSewInd; }
  int32_t CurSewNodeInd() const { return curSewNodeInd; }
  float PunchVal() const { return punchVal; }
  // How far along every line the gun is, 0 to 1 (each segment an equal share).
  float StepShare() const;
  const std::vector<engine::Ref<engine::PolylineRenderer>>& QltLRs() const { return qltLRs; }
  engine::Node* PunchMachine() const { return punchMachine.Get(); }

 private:
  void OnCreate() override;
  void OnTick(float dt) override;

  engine::Ref<engine::Node> punchMachine;
  glm::vec3 sewPos{0.0f};
  glm::quat sewRot{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<engine::Ref<engine::PolylineRenderer>> qltLRs;
  bool hasLRs = false;
  engine::Ref<engine::PolylineRenderer> quiltLRInstance;
  float sewTime = 0.0f;
  int32_t curSewNodeInd = 0;
  int32_t curSewInd = 0;
  float punchVal = 0.0f;
  bool punched = false;
  // From the first line's start to the last line's end: the progress shows.
  bool sewing_ = false;
};

}  // namespace game
