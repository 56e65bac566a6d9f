// Cubic Bézier paths laid by designers as chains of anchor nodes. Each anchor has two handle children: child
// 0 its incoming handle, child 1 its outgoing one. The segment from anchor A to anchor B runs from A through
// A's outgoing handle and B's incoming handle to B. Everything is read from the nodes' current world
// positions, so moving a node in the scene changes the path at once; the parameter t is never clamped.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/node.h"
#include "engine/core/object.h"

namespace game::ExtensionMethod {

// The point of the segment from node1 to node2 at t1. Logs the name of each anchor that lacks its two
// handles.
glm::vec3 GetPoint(const engine::Node& node1, const engine::Node& node2, float t1);
// The segment's length, approximated by 19 chords of a twentieth each (the last twentieth is not measured).
float GetBezierDistance(const engine::Node& node1, const engine::Node& node2);
// The unit tangent at t1 of the cubic p0..p3, or zero where the curve does not move.
glm::vec3 GetTangent(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t1);
// T × (T × upAxisRef): the part of upAxisRef across the tangent, negated (not normalised).
glm::vec3 GetNormal(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t, glm::vec3 upAxisRef);
// A rotation facing along the segment at t, its up axis pointing away from upAxisRef; tools pass (0, -1, 0).
glm::quat GetOrientation(const engine::Node& t1, const engine::Node& t2, float t, glm::vec3 upAxisRef);
float ClampAngle(float angle, float from, float to);
// The path sampled every `increment` of each segment's parameter: the first anchor, then for every segment
// the points at increment, 2 × increment, ... and exactly one at its end anchor.
std::vector<glm::vec3> GetPointsFromCurve(std::span<const engine::Ref<engine::Node>> curvePath,
                                          float increment);
// Wraps val into the range between rangemin and rangemax, then clamps it to [min, max]. An empty range wraps
// everything onto its one value.
float ModularClamp(float val, float min, float max, float rangemin, float rangemax);

}  // namespace game::ExtensionMethod
