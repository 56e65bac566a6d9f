/*
 * Samples a design's outline into polylines and switches them on and off. The first ActivateShape
 * runs SetLR, which asks CreateLR for each line and keeps those it could make. The template comes
 * from the world's Tufting station, so that must be found by then: later calls only toggle what
 * the first build made.
 */
#include "game/stations/tufting/tuft_shape.h"

#include "engine/core/world.h"
#include "game/fx/curve_geometry.h"
#include "game/stations/tufting/tufting.h"

namespace game {

void TuftShape::Reflect(engine::Visitor& v) {
  v("id", id);
  v("shapeSpr", shapeSpr);
  v("shapeOutline", shapeOutline);
  v("tuftRegion", tuftRegion);
  if (v.Dumping()) v("shapeLines", shapeLines);
}

void TuftShape::ActivateShape(bool show) {
  if (!built) SetLR();
  for (const auto& line : shapeLines) {
    if (line) line->SetEnabled(show);
  }
}

void TuftShape::SetLR() {
  // A flag, not an empty list, marks the build, so an outline with no drawable line is not tried
  // again at each call.
  built = true;
  shapeLines.clear();
  for (const QuiltPoints& line : shapeOutline) {
    if (engine::PolylineRenderer* made = CreateLR(line)) shapeLines.emplace_back(made);
  }
}

engine::PolylineRenderer* TuftShape::CreateLR(const QuiltPoints& shapePt) {
  const Tufting* station = Tufting::Of(GetWorld());
  const engine::PolylineRenderer* lineTemplate = station ? station->shapeLineObj.Get() : nullptr;
  const auto& anchors = shapePt.quiltPts;
  // A line with fewer than two anchors has no point to stand on; one with a missing anchor cannot be drawn.
  if (!lineTemplate || anchors.size() < 2) return nullptr;
  for (const auto& anchor : anchors) {
    if (!anchor) return nullptr;
  }
  std::vector<glm::vec3> points;
  points.reserve((anchors.size() - 1) * kPointsPerSegment);
  for (size_t k = 0; k + 1 < anchors.size(); ++k) {
    for (int m = 0; m < kPointsPerSegment; ++m) {
      // Dividing by 10 makes t reach 1, so inner anchors appear twice: three anchors give 22
      // points.
      float t = static_cast<float>(m) / static_cast<float>(kPointsPerSegment - 1);
      points.push_back(ExtensionMethod::GetPoint(*anchors[k], *anchors[k + 1], t));
    }
  }
  engine::Node* made = GetWorld().Instantiate(*lineTemplate->GetNode(), GetNode());
  auto* polyline = made ? made->GetComponent<engine::PolylineRenderer>() : nullptr;
  if (!polyline) return nullptr;
  // A copy, since the loop below zeroes points.front() first and a reference would leave the other
  // points unshifted.
  const glm::vec3 first = points.front();
  made->SetPosition(first);
  for (glm::vec3& point : points) point -= first;
  polyline->SetPositions(points);
  return polyline;
}

}  // namespace game
