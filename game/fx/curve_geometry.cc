/*
 * Evaluates cubic Bézier segments between anchor nodes and derives lengths, directions,
 * orientations and sampled paths from them. The node-based functions gather four control positions
 * into a Segment, and the arithmetic then works on plain vectors. GetOrientation combines
 * GetTangent and GetNormal, while GetPointsFromCurve takes its samples through GetPoint. The two
 * clamping helpers use plain numbers and no curve.
 */
#include "game/fx/curve_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/math/rotation.h"

namespace game::ExtensionMethod {
namespace {

struct Segment {
  glm::vec3 p0, p1, p2, p3;
};

// A missing handle sits on its anchor, which keeps the path drawable while the designer fixes the data.
glm::vec3 HandlePosition(const engine::Node& anchor, size_t child) {
  const engine::Node* handle = anchor.ChildCount() > child ? anchor.Child(child) : nullptr;
  return handle ? handle->Position() : anchor.Position();
}

Segment SegmentBetween(const engine::Node& from, const engine::Node& to) {
  return {from.Position(), HandlePosition(from, 1), HandlePosition(to, 0), to.Position()};
}

glm::vec3 Evaluate(const Segment& s, float t) {
  float u = 1.0f - t;
  return u * u * u * s.p0 + 3.0f * u * u * t * s.p1 + 3.0f * u * t * t * s.p2 + t * t * t * s.p3;
}

void ReportMissingHandles(const engine::Node& anchor) {
  if (anchor.ChildCount() <= 1) engine::Log::Info(anchor.Name());
}

}  // namespace

// The handle check runs on every call, so sampling a path with a missing handle each frame logs
// the anchor's name each frame.
glm::vec3 GetPoint(const engine::Node& node1, const engine::Node& node2, float t1) {
  ReportMissingHandles(node1);
  ReportMissingHandles(node2);
  return Evaluate(SegmentBetween(node1, node2), t1);
}

float GetBezierDistance(const engine::Node& node1, const engine::Node& node2) {
  Segment segment = SegmentBetween(node1, node2);
  float sum = 0.0f;
  float t = 0.0f;
  do {
    sum += glm::distance(Evaluate(segment, t), Evaluate(segment, t + 0.05f));
    t += 0.05f;
  } while (t < 0.95f);
  return sum;
}

glm::vec3 GetTangent(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t1) {
  float t = t1;
  float u = 1.0f - t;
  // The cubic's derivative divided by 3, a factor that normalising removes anyway; at t = 0 it is
  // p1 - p0.
  glm::vec3 v = -u * u * p0 + (3.0f * u * u - 2.0f * u) * p1 + (2.0f * t - 3.0f * t * t) * p2 + t * t * p3;
  float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

glm::vec3 GetNormal(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t, glm::vec3 upAxisRef) {
  glm::vec3 tangent = GetTangent(p0, p1, p2, p3, t);
  glm::vec3 binormal = glm::cross(tangent, upAxisRef);
  return glm::cross(tangent, binormal);
}

glm::quat GetOrientation(const engine::Node& t1, const engine::Node& t2, float t, glm::vec3 upAxisRef) {
  Segment s = SegmentBetween(t1, t2);
  glm::vec3 forward = GetTangent(s.p0, s.p1, s.p2, s.p3, t);
  glm::vec3 up = GetNormal(s.p0, s.p1, s.p2, s.p3, t, upAxisRef);
  return engine::LookRotation(forward, up);
}

// Negative angles gain one turn, then the upper half circle is held to `from` and the lower to
// `to`. With from = -45 and to = 45, -60 becomes 300 and returns 315, while 100 returns 45.
float ClampAngle(float angle, float from, float to) {
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 180.0f) return std::max(angle, from + 360.0f);
  return std::min(angle, to);
}

std::vector<glm::vec3> GetPointsFromCurve(std::span<const engine::Ref<engine::Node>> curvePath,
                                          float increment) {
  // The path needs at least one anchor, and with two or more the increment must be positive or t
  // never reaches 1.
  std::vector<glm::vec3> points{curvePath[0]->Position()};
  for (size_t i = 0; i + 1 < curvePath.size(); ++i) {
    float t = 0.0f;
    do {
      // Clamping makes the last step land exactly on the anchor: an increment of 0.4 samples 0.4,
      // 0.8 and 1.
      t = std::clamp(t + increment, 0.0f, 1.0f);
      points.push_back(GetPoint(*curvePath[i], *curvePath[i + 1], t));
    } while (t < 1.0f);
  }
  return points;
}

float ModularClamp(float val, float min, float max, float rangemin, float rangemax) {
  float range = std::fabs(rangemax - rangemin);
  float wrapped = range > 0.0f ? std::fmod(val, range) : 0.0f;
  // fmod keeps the sign of val: over a range of 0 to 360, -30 stays -30 and becomes 330 here.
  if (wrapped < 0.0f) wrapped += range;
  float x = std::min(rangemin, rangemax) + wrapped;
  if (x < min) return min;
  if (x > max) return max;
  return x;
}

}  // namespace game::ExtensionMethod
