/*
 * Keeps the point list and a version counter that moves with it. Each path that can change the
 * points, including loading through Reflect, must increment pointsVersion_, or a reader comparing
 * versions would keep a stale line.
 */
#include "engine/render/polyline_renderer.h"

#include <algorithm>
#include <cassert>

namespace engine {

void PolylineRenderer::Reflect(Visitor& v) {
  v("points", points_);
  v("width", width);
  v("color", color);
  ReflectMaterial(v);
  // The visitor writes into points_ directly, bypassing the setters; writing out changes nothing,
  // so the version stays.
  if (v.Reading()) ++pointsVersion_;
}

void PolylineRenderer::SetPositionCount(int count) {
  assert(count >= 0 && "a polyline cannot have a negative number of points");
  // Shrinking drops points from the end; where asserts are compiled out, a negative count empties
  // the list.
  points_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
  ++pointsVersion_;
}

void PolylineRenderer::SetPosition(int index, glm::vec3 position) {
  assert(index >= 0 && index < PositionCount() &&
         "SetPosition: index past the point count; SetPositionCount first");
  if (index < 0 || index >= PositionCount()) return;
  points_[static_cast<size_t>(index)] = position;
  ++pointsVersion_;
}

glm::vec3 PolylineRenderer::GetPosition(int index) const {
  assert(index >= 0 && index < PositionCount() && "GetPosition: index past the point count");
  if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
  return points_[static_cast<size_t>(index)];
}

void PolylineRenderer::SetPositions(std::span<const glm::vec3> positions) {
  points_.assign(positions.begin(), positions.end());
  ++pointsVersion_;
}

}  // namespace engine
