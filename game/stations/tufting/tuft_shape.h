// A tuft design the player can choose in the tufting step: its icon for the choice strip and the reference
// image, the outline drawn while it is previewed, and the regions the gun fills. The tufting station makes a
// copy of each design template when it is created and works on the copies.
//
// The outline's polylines are built the first time the outline is shown or hidden, one per outline line,
// as children of the design's node (eleven points per Bézier segment, ends included), and stay until the
// scene is loaded again.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/sprite.h"
#include "game/fx/quilt_points.h"
#include "game/stations/tufting/tuft_region.h"

namespace game {

class TuftShape final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TuftShape";
  // Points of an outline polyline per Bézier segment: t = 0, 0.1, ... 1.
  static constexpr int kPointsPerSegment = 11;

  void Reflect(engine::Visitor& v) override;

  // --- designer data ---------------------------------------------------------------------------------------
  int32_t id = 0;
  std::shared_ptr<engine::Sprite> shapeSpr;
  std::vector<QuiltPoints> shapeOutline;
  std::vector<TuftRegion> tuftRegion;

  // Builds the outline polylines if there are none yet, then shows (or hides) every one of them.
  void ActivateShape(bool show);
  void SetLR();
  // One outline polyline through `shapePt`, placed at its first point; null for a line it cannot draw (fewer
  // than two anchors, or a missing one) or without the tufting station's template.
  engine::PolylineRenderer* CreateLR(const QuiltPoints& shapePt);

  // The outline polylines; empty until the first ActivateShape.
  const std::vector<engine::Ref<engine::PolylineRenderer>>& ShapeLines() const { return shapeLines; }
  bool HasShapeLines() const { return built; }

 private:
  std::vector<engine::Ref<engine::PolylineRenderer>> shapeLines;
  bool built = false;
};

}  // namespace game
