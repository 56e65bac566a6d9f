#include "engine/physics/shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Gaps smaller than this count as touching: it absorbs the rounding of a shape placed exactly at a contact.
constexpr float kTouch = 1e-5f;

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  glm::vec3 ab = b - a;
  float lengthSquared = glm::dot(ab, ab);
  if (lengthSquared <= 0.0f) return a;
  float t = std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
  return a + ab * t;
}

// The closest points of segments p1–q1 and p2–q2 (after Ericson, Real-Time Collision Detection 5.1.9).
std::pair<glm::vec3, glm::vec3> ClosestBetweenSegments(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2,
                                                       glm::vec3 q2) {
  glm::vec3 d1 = q1 - p1;
  glm::vec3 d2 = q2 - p2;
  glm::vec3 r = p1 - p2;
  float a = glm::dot(d1, d1);
  float e = glm::dot(d2, d2);
  float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  constexpr float kTiny = 1e-12f;
  if (a <= kTiny && e <= kTiny) return {p1, p2};
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denominator = a * e - b * b;
      s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return {p1 + d1 * s, p2 + d2 * t};
}

// The closest points of a segment and a solid box, by alternating projections (they converge for convex
// sets; a few rounds are plenty for the direction the axis test needs).
std::pair<glm::vec3, glm::vec3> ClosestSegmentBox(glm::vec3 a, glm::vec3 b, const Shape& box) {
  glm::vec3 onSegment = (a + b) * 0.5f;
  glm::vec3 onBox = box.ClosestPoint(onSegment);
  for (int round = 0; round < 8; ++round) {
    onSegment = ClosestOnSegment(a, b, onBox);
    onBox = box.ClosestPoint(onSegment);
  }
  return {onSegment, onBox};
}

// A shape's core: the point, segment or box that its radius (if any) is wrapped around.
struct Core {
  glm::vec3 a, b;  // a point (a == b) or a segment
  const Shape* box = nullptr;
};

Core CoreOf(const Shape& shape) {
  switch (shape.kind) {
    case Shape::Kind::Box:
      return {shape.center, shape.center, &shape};
    case Shape::Kind::Sphere:
      return {shape.center, shape.center, nullptr};
    case Shape::Kind::Capsule:
      return {shape.a, shape.b, nullptr};
  }
  return {};
}

// The direction from the closest core feature of `first` to that of `second` (zero for two boxes, whose face
// and edge axes are complete, or when the cores touch).
glm::vec3 CoreDirection(const Shape& first, const Shape& second) {
  Core one = CoreOf(first);
  Core two = CoreOf(second);
  if (one.box && two.box) return glm::vec3(0.0f);
  std::pair<glm::vec3, glm::vec3> closest;
  if (one.box) {
    auto [onSegment, onBox] = ClosestSegmentBox(two.a, two.b, *one.box);
    closest = {onBox, onSegment};
  } else if (two.box) {
    closest = ClosestSegmentBox(one.a, one.b, *two.box);
  } else {
    closest = ClosestBetweenSegments(one.a, one.b, two.a, two.b);
  }
  return closest.second - closest.first;
}

struct AxisList {
  std::array<glm::vec3, 20> axes{};
  int count = 0;
  void Add(glm::vec3 direction) {
    float length = glm::length(direction);
    if (length > 1e-6f && count < static_cast<int>(axes.size()))
      axes[static_cast<size_t>(count++)] = direction / length;
  }
};

AxisList CandidateAxes(const Shape& first, const Shape& second) {
  AxisList list;
  list.Add(CoreDirection(first, second));
  for (const Shape* shape : {&first, &second}) {
    if (shape->kind != Shape::Kind::Box) continue;
    for (int i = 0; i < 3; ++i) list.Add(shape->axes[i]);
  }
  // Edge against edge: box edges and capsule segments crossed.
  auto directions = [](const Shape& shape, std::array<glm::vec3, 3>& out) {
    if (shape.kind == Shape::Kind::Box) {
      out = {shape.axes[0], shape.axes[1], shape.axes[2]};
      return 3;
    }
    if (shape.kind == Shape::Kind::Capsule) {
      out[0] = shape.b - shape.a;
      return 1;
    }
    return 0;
  };
  std::array<glm::vec3, 3> one{};
  std::array<glm::vec3, 3> two{};
  int ones = directions(first, one);
  int twos = directions(second, two);
  for (int i = 0; i < ones; ++i) {
    for (int j = 0; j < twos; ++j)
      list.Add(glm::cross(one[static_cast<size_t>(i)], two[static_cast<size_t>(j)]));
  }
  if (list.count == 0) list.Add({0.0f, 1.0f, 0.0f});  // concentric round shapes: any axis will do
  return list;
}

std::optional<ShapeRayHit> RaySphere(glm::vec3 center, float radius, glm::vec3 origin, glm::vec3 direction) {
  glm::vec3 m = origin - center;
  float b = glm::dot(m, direction);
  float c = glm::dot(m, m) - radius * radius;
  if (c < 0.0f) return std::nullopt;  // starts inside
  if (b > 0.0f) return std::nullopt;  // outside and heading away
  float discriminant = b * b - c;
  if (discriminant < 0.0f) return std::nullopt;
  float t = std::max(-b - std::sqrt(discriminant), 0.0f);
  glm::vec3 normal = radius > 0.0f ? (origin + direction * t - center) / radius : -direction;
  return ShapeRayHit{t, glm::normalize(normal)};
}

std::optional<ShapeRayHit> RayBox(const Shape& box, glm::vec3 origin, glm::vec3 direction) {
  glm::mat3 toLocal = glm::transpose(box.axes);
  glm::vec3 o = toLocal * (origin - box.center);
  glm::vec3 d = toLocal * direction;
  glm::vec3 e = box.halfExtents;
  if (std::abs(o.x) < e.x && std::abs(o.y) < e.y && std::abs(o.z) < e.z) return std::nullopt;  // inside
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > e[i]) return std::nullopt;
      continue;
    }
    float t1 = (-e[i] - o[i]) / d[i];
    float t2 = (e[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterAxis = i;
    }
    leave = std::min(leave, t2);
  }
  if (enterAxis < 0 || enter > leave || enter < 0.0f) return std::nullopt;
  glm::vec3 normal = box.axes[enterAxis] * (d[enterAxis] > 0.0f ? -1.0f : 1.0f);
  return ShapeRayHit{enter, normal};
}

std::optional<ShapeRayHit> RayCapsule(const Shape& capsule, glm::vec3 origin, glm::vec3 direction) {
  glm::vec3 axis = capsule.b - capsule.a;
  float length = glm::length(axis);
  float r = capsule.radius;
  glm::vec3 fromAxis = origin - ClosestOnSegment(capsule.a, capsule.b, origin);
  if (glm::dot(fromAxis, fromAxis) < r * r) return std::nullopt;  // starts inside
  // Entering the union of the two end spheres and the side: the earliest entry of the three.
  std::optional<ShapeRayHit> best = RaySphere(capsule.a, r, origin, direction);
  auto consider = [&best](std::optional<ShapeRayHit> hit) {
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  };
  consider(RaySphere(capsule.b, r, origin, direction));
  if (length > 1e-9f) {
    glm::vec3 u = axis / length;
    glm::vec3 m = origin - capsule.a;
    glm::vec3 dPerp = direction - u * glm::dot(direction, u);
    glm::vec3 mPerp = m - u * glm::dot(m, u);
    float qa = glm::dot(dPerp, dPerp);
    float qb = glm::dot(mPerp, dPerp);
    float qc = glm::dot(mPerp, mPerp) - r * r;
    float discriminant = qb * qb - qa * qc;
    if (qa > 1e-12f && discriminant >= 0.0f) {
      float t = (-qb - std::sqrt(discriminant)) / qa;
      float along = glm::dot(m + direction * t, u);
      if (t >= 0.0f && along >= 0.0f && along <= length) {
        glm::vec3 normal = mPerp + dPerp * t;
        consider(ShapeRayHit{t, r > 0.0f ? glm::normalize(normal) : -direction});
      }
    }
  }
  return best;
}

}  // namespace

Shape Shape::Box(glm::vec3 center, glm::mat3 axes, glm::vec3 halfExtents) {
  Shape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  shape.axes = axes;
  shape.halfExtents = halfExtents;
  return shape;
}

Shape Shape::Sphere(glm::vec3 center, float radius) {
  Shape shape;
  shape.kind = Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

Shape Shape::Capsule(glm::vec3 a, glm::vec3 b, float radius) {
  Shape shape;
  shape.kind = Kind::Capsule;
  shape.center = (a + b) * 0.5f;
  shape.a = a;
  shape.b = b;
  shape.radius = radius;
  return shape;
}

Shape Shape::Moved(glm::vec3 offset) const {
  Shape moved = *this;
  moved.center += offset;
  moved.a += offset;
  moved.b += offset;
  return moved;
}

glm::vec2 Shape::Project(glm::vec3 n) const {
  switch (kind) {
    case Kind::Box: {
      float c = glm::dot(center, n);
      float reach = halfExtents.x * std::abs(glm::dot(axes[0], n)) +
                    halfExtents.y * std::abs(glm::dot(axes[1], n)) +
                    halfExtents.z * std::abs(glm::dot(axes[2], n));
      return {c - reach, c + reach};
    }
    case Kind::Sphere: {
      float c = glm::dot(center, n);
      return {c - radius, c + radius};
    }
    case Kind::Capsule: {
      float pa = glm::dot(a, n);
      float pb = glm::dot(b, n);
      return {std::min(pa, pb) - radius, std::max(pa, pb) + radius};
    }
  }
  return {0.0f, 0.0f};
}

glm::vec3 Shape::ClosestPoint(glm::vec3 p) const {
  switch (kind) {
    case Kind::Box: {
      glm::vec3 local = glm::transpose(axes) * (p - center);
      local = glm::clamp(local, -halfExtents, halfExtents);
      return center + axes * local;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      glm::vec3 core = kind == Kind::Sphere ? center : ClosestOnSegment(a, b, p);
      glm::vec3 out = p - core;
      float distance = glm::length(out);
      return distance <= radius ? p : core + out * (radius / distance);
    }
  }
  return p;
}

bool Shape::IsFinite() const {
  return Finite(center) && Finite(a) && Finite(b) && Finite(halfExtents) && std::isfinite(radius) &&
         Finite(axes[0]) && Finite(axes[1]) && Finite(axes[2]);
}

std::optional<ShapeRayHit> RayCast(const Shape& shape, glm::vec3 origin, glm::vec3 direction,
                                   float maxDistance) {
  std::optional<ShapeRayHit> hit;
  switch (shape.kind) {
    case Shape::Kind::Box:
      hit = RayBox(shape, origin, direction);
      break;
    case Shape::Kind::Sphere:
      hit = RaySphere(shape.center, shape.radius, origin, direction);
      break;
    case Shape::Kind::Capsule:
      hit = RayCapsule(shape, origin, direction);
      break;
  }
  if (hit && hit->distance > maxDistance) return std::nullopt;
  return hit;
}

bool SphereOverlaps(const Shape& shape, glm::vec3 center, float radius) {
  glm::vec3 closest = shape.ClosestPoint(center);
  float reach = radius + kTouch;
  glm::vec3 apart = closest - center;
  return glm::dot(apart, apart) <= reach * reach;
}

std::optional<Penetration> Penetrate(const Shape& a, const Shape& b) {
  AxisList list = CandidateAxes(a, b);
  Penetration best{{0.0f, 1.0f, 0.0f}, std::numeric_limits<float>::infinity()};
  for (int i = 0; i < list.count; ++i) {
    glm::vec3 n = list.axes[static_cast<size_t>(i)];
    glm::vec2 pa = a.Project(n);
    glm::vec2 pb = b.Project(n);
    if (pa.y < pb.x - kTouch || pb.y < pa.x - kTouch) return std::nullopt;
    float up = pb.y - pa.x;    // moving a along +n
    float down = pa.y - pb.x;  // moving a along -n
    float depth = std::min(up, down);
    if (depth < best.depth) best = {up <= down ? n : -n, std::max(depth, 0.0f)};
  }
  return best;
}

std::optional<Sweep> SweepShape(const Shape& a, glm::vec3 motion, const Shape& b) {
  float length = glm::length(motion);
  if (!(length > 0.0f)) return std::nullopt;
  float t = 0.0f;
  glm::vec3 lastNormal{0.0f, 1.0f, 0.0f};
  // Conservative advancement: along any fixed axis that separates the shapes now, they stay apart until their
  // intervals on it meet, so the shapes are certainly apart up to the latest such meeting. Box faces and
  // edges give the exact moment at once; round shapes close in over a few rounds.
  for (int round = 0; round < 32; ++round) {
    Shape moved = a.Moved(motion * t);
    AxisList list = CandidateAxes(moved, b);
    float advance = 0.0f;
    glm::vec3 normal = lastNormal;
    bool apart = false;
    for (int i = 0; i < list.count; ++i) {
      glm::vec3 n = list.axes[static_cast<size_t>(i)];
      glm::vec2 pa = moved.Project(n);
      glm::vec2 pb = b.Project(n);
      float rate = glm::dot(motion, n);
      if (pa.y < pb.x - kTouch) {  // a lies below b along n
        if (rate <= 0.0f) return std::nullopt;
        apart = true;
        float when = (pb.x - pa.y) / rate;
        if (when > advance) advance = when, normal = -n;
      } else if (pb.y < pa.x - kTouch) {  // a lies above b along n
        if (rate >= 0.0f) return std::nullopt;
        apart = true;
        float when = (pa.x - pb.y) / -rate;
        if (when > advance) advance = when, normal = n;
      }
    }
    if (!apart) {
      if (round > 0) return Sweep{t, lastNormal};
      // Overlapping or touching already: a contact only if the motion leads further in.
      std::optional<Penetration> overlap = Penetrate(moved, b);
      if (overlap && glm::dot(motion, overlap->normal) < 0.0f) return Sweep{0.0f, overlap->normal};
      return std::nullopt;
    }
    t += advance;
    lastNormal = normal;
    if (t > 1.0f) return std::nullopt;
  }
  return Sweep{t, lastNormal};  // certainly apart here, and close enough to count as the contact
}

}  // namespace engine
