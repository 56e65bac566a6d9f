// Rotations, Euler angles and transform matrices for the whole game.
//
// The world is left-handed: +x right, +y up, +z forward. A node's forward is its local +z. Rotations are unit
// quaternions (glm::quat, constructor order w, x, y, z) and every angle here is in degrees. There is exactly
// one Euler convention in the game: rotate about z first, then x, then y (q = qy * qx * qz), so Euler(0, 90,
// 0) turns forward (+z) to the right (+x) and Euler(90, 0, 0) pitches forward down to -y.
//
// Internally the trigonometry runs in double and whole quarter turns are exact, so a designer's Euler(0, 180,
// 0) is exactly (0, 0, 1, 0) and ToEuler of it reads back as whole degrees.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The rotation from Euler angles in degrees: about z first, then x, then y.
glm::quat Euler(glm::vec3 degrees);
glm::quat Euler(float x, float y, float z);

// Euler angles (degrees, each in [0, 360)) with Euler(ToEuler(q)) the same rotation as q (possibly -q).
// x comes out in [0, 90] or [270, 360), the half of the circle that keeps the forward axis in front. Looking
// straight up or down (x = 270 or 90) leaves z and y turning about the same axis; there z is 0 and y carries
// the whole turn. Values within 1e-4 degrees of a whole degree are written as that whole degree, so rotations
// a designer typed come back as typed.
glm::vec3 ToEuler(glm::quat q);

// The rotation about `axis` (any length) by `degrees`; the identity for a zero axis.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

// The rotation whose forward (+z) is `forward` and whose up lies in the plane of forward and `up`, on up's
// side: z = normalize(forward), x = normalize(cross(up, z)), y = cross(z, x). A zero forward gives the
// identity. When forward is parallel to up (or up is zero) the result is the shortest turn that takes +z onto
// forward, so looking straight up or down keeps +x as the right-hand axis, and looking straight back is a
// half turn about +y.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));

// The angle between two rotations in degrees, 2 * acos(min(|dot(a, b)|, 1)); q and -q are 0 apart. The inputs
// are normalised first so a stored rotation that drifted off unit length does not read as a turn.
float Angle(glm::quat a, glm::quat b);

// Spherical interpolation along the shorter arc, t clamped to [0, 1]. t = 0 gives a and t = 1 gives b exactly
// as passed (re-normalised only if they are off unit length), so a tween ends on precisely its target.
glm::quat Slerp(glm::quat a, glm::quat b, float t);
// The same without the clamp: t outside [0, 1] keeps turning along the shorter arc past either end.
glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t);

// Turns `current` towards `target` by at most `maxDegrees`. Rotations closer than the tolerance of the dot
// product (|dot| > 0.999999, about 0.16 degrees) take the target at once, and so does any turn no larger
// than the step. A negative step does not turn at all.
glm::quat RotateTowards(glm::quat current, glm::quat target, float maxDegrees);

// Moves `from` towards `to` by `step`: `to` if they are equal or if 0 <= step and the distance is at most
// step; otherwise step along the line (a negative step moves away from `to`).
glm::vec3 StepTowards(glm::vec3 from, glm::vec3 to, float step);
float StepTowards(float from, float to, float step);

// 0 below 0, 1 above 1, else x.
inline float Saturate(float x) {
  return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// q scaled to unit length; the identity for a zero or non-finite q.
glm::quat NormalizeRotation(glm::quat q);

// The matrix that scales, then rotates, then translates: T * R * S.
glm::mat4 TRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale);

// Splits a matrix into position, rotation and scale such that TRS(pos, rot, scale) rebuilds it when it has no
// shear. Scale is the length of each basis column; a mirrored matrix gets a negative x scale. With shear the
// rotation is the orthonormalised basis (x kept, then y); with a zero column the missing axis is rebuilt from
// the others, and a matrix that collapses to a line or a point still yields a valid rotation.
void DecomposeTRS(const glm::mat4& matrix, glm::vec3& position, glm::quat& rotation, glm::vec3& scale);

}  // namespace engine
