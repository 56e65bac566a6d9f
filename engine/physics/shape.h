// Collision shapes in world space, and the geometry every physics query and step is made of.
//
// A shape is a box (centre, three orthonormal axes, half extents), a sphere (centre, radius) or a capsule
// (the segment a–b, radius). Colliders make theirs from their node's world pose each time they are asked.
//
// Conventions, kept by every function here:
//   - Touching counts: shapes whose surfaces meet overlap (a sphere query that just touches finds the shape).
//   - A ray hits a shape where it enters it. A ray that starts strictly inside a shape never enters it, so it
//     does not hit that shape (it may still hit others); a ray starting on the surface and heading in hits at
//     distance 0.
//   - Non-finite input or a zero direction is no hit, never a crash.
// Contacts and sweeps use the separating axis test over a set of candidate axes: the boxes' face normals and
// their edge crossings, and the direction between the shapes' closest core features (centre, segment, box),
// so box pairs are exact and round shapes are exact whenever their cores do not overlap.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

struct Shape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Sphere;
  glm::vec3 center{0.0f};       // box and sphere; a capsule's midpoint
  glm::mat3 axes{1.0f};         // box: its x, y and z axes (columns, unit length)
  glm::vec3 halfExtents{0.0f};  // box
  glm::vec3 a{0.0f}, b{0.0f};   // capsule: the ends of its inner segment
  float radius = 0.0f;          // sphere and capsule

  static Shape Box(glm::vec3 center, glm::mat3 axes, glm::vec3 halfExtents);
  static Shape Sphere(glm::vec3 center, float radius);
  static Shape Capsule(glm::vec3 a, glm::vec3 b, float radius);

  // The same shape moved by `offset`.
  Shape Moved(glm::vec3 offset) const;
  // The interval the shape covers along the unit axis `n`: (min, max) of dot(point, n).
  glm::vec2 Project(glm::vec3 n) const;
  // The closest point of the (solid) shape to `p`; `p` itself when it lies inside.
  glm::vec3 ClosestPoint(glm::vec3 p) const;
  bool IsFinite() const;
};

struct ShapeRayHit {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};

// Where a ray (unit direction) first enters the shape within maxDistance.
std::optional<ShapeRayHit> RayCast(const Shape& shape, glm::vec3 origin, glm::vec3 direction,
                                   float maxDistance);
// Whether a sphere touches or overlaps the shape.
bool SphereOverlaps(const Shape& shape, glm::vec3 center, float radius);

// How far `a` must move along `normal` to stop overlapping `b` (the normal points from b towards a); none
// when they are apart. Touching shapes give depth 0.
struct Penetration {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
};
std::optional<Penetration> Penetrate(const Shape& a, const Shape& b);

// The first moment `a`, moving by `motion`, touches the still `b`: the fraction of the motion (0 to 1) and
// the normal of the contact (from b towards a). None when it does not touch it within the motion, or when
// they overlap already and the motion leads out of the overlap.
struct Sweep {
  float fraction = 0.0f;
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};
std::optional<Sweep> SweepShape(const Shape& a, glm::vec3 motion, const Shape& b);

}  // namespace engine
