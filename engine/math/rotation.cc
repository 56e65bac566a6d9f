// Rotation helpers. The arithmetic runs in double and is rounded to float once at the end: the game stores
// float quaternions, but composing, measuring and interpolating them in double keeps small turns (a few
// degrees per frame) measurable, and keeps designer values such as 90 or 180 degrees exact.
#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;

// |dot| above this counts as the same rotation when turning towards a target.
constexpr double kSameRotationDot = 0.999999;
// Above this dot (a half-angle under about 0.026 degrees) slerp's weights lose precision; a normalised lerp
// is exact enough there.
constexpr double kSlerpLerpDot = 0.9999999;
// The forward axis counts as vertical (looking straight up or down) when cos(pitch) falls under this. It
// sits well above the noise of a float quaternion, so a pitch of 90 built up in float reads back with no
// roll instead of a large roll cancelled by a large yaw.
constexpr double kPoleCos = 4e-6;
// Angles this close to a whole degree are written as the whole degree.
constexpr double kWholeDegreeSnap = 1e-4;

// sin and cos of an angle in degrees, exact at every multiple of 90 degrees.
void SinCosDegrees(double degrees, double& s, double& c) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  const double quadrant = std::round(r / 90.0);
  const double rest = (r - quadrant * 90.0) / kRadToDeg;  // within [-45, 45] degrees
  const double sr = std::sin(rest);
  const double cr = std::cos(rest);
  switch (static_cast<int>(quadrant) & 3) {
    case 0:
      s = sr, c = cr;
      break;
    case 1:
      s = cr, c = -sr;
      break;
    case 2:
      s = -sr, c = -cr;
      break;
    default:
      s = -cr, c = sr;
      break;
  }
}

glm::dquat ToDouble(glm::quat q) {
  return glm::dquat(q.w, q.x, q.y, q.z);
}
// Adding 0 turns a -0 (from cos 90 and the like) into +0, so exact designer rotations print cleanly.
glm::quat ToFloat(const glm::dquat& q) {
  return glm::quat(static_cast<float>(q.w) + 0.0f, static_cast<float>(q.x) + 0.0f,
                   static_cast<float>(q.y) + 0.0f, static_cast<float>(q.z) + 0.0f);
}

// Unit length in double; the identity for a zero or non-finite input.
glm::dquat UnitDouble(glm::quat q) {
  const glm::dquat d = ToDouble(q);
  const double length = std::sqrt(glm::dot(d, d));
  if (!(length > 0.0) || !std::isfinite(length)) return glm::dquat(1.0, 0.0, 0.0, 0.0);
  return d * (1.0 / length);
}

// The caller's own quaternion when it is already unit within float noise, so exact inputs come back bit for
// bit.
glm::quat KeepOrNormalize(glm::quat q) {
  const float lengthSquared = glm::dot(q, q);
  if (std::abs(lengthSquared - 1.0f) <= 1e-6f) return q;
  return NormalizeRotation(q);
}

// The rotation by `degrees` about one unit axis.
glm::dquat AxisTurn(double degrees, const glm::dvec3& unitAxis) {
  double s = 0.0;
  double c = 1.0;
  SinCosDegrees(degrees * 0.5, s, c);
  return glm::dquat(c, unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

double WrapDegrees(double degrees) {
  double v = std::fmod(degrees, 360.0);
  if (v < 0.0) v += 360.0;
  const double whole = std::round(v);
  if (std::abs(v - whole) < kWholeDegreeSnap) v = whole;
  if (v >= 360.0) v -= 360.0;
  return v + 0.0;  // turns -0 into +0
}

glm::dquat SlerpDouble(glm::quat a, glm::quat b, double t) {
  const glm::dquat from = UnitDouble(a);
  glm::dquat to = UnitDouble(b);
  double cosine = glm::dot(from, to);
  if (cosine < 0.0) {
    to = -to;
    cosine = -cosine;
  }
  glm::dquat result;
  if (cosine > kSlerpLerpDot) {
    result = from + (to - from) * t;
  } else {
    const double theta = std::acos(std::min(cosine, 1.0));
    const double sinTheta = std::sin(theta);
    result = from * (std::sin((1.0 - t) * theta) / sinTheta) + to * (std::sin(t * theta) / sinTheta);
  }
  return glm::normalize(result);
}

}  // namespace

glm::quat Euler(glm::vec3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

glm::quat Euler(float x, float y, float z) {
  const glm::dquat qx = AxisTurn(x, glm::dvec3(1.0, 0.0, 0.0));
  const glm::dquat qy = AxisTurn(y, glm::dvec3(0.0, 1.0, 0.0));
  const glm::dquat qz = AxisTurn(z, glm::dvec3(0.0, 0.0, 1.0));
  return ToFloat(qy * qx * qz);
}

glm::vec3 ToEuler(glm::quat q) {
  const glm::dquat d = UnitDouble(q);
  const double w = d.w, x = d.x, y = d.y, z = d.z;
  // The matrix entries the decomposition needs (row, column) of R = Ry * Rx * Rz:
  // column 2 is (cos x sin y, -sin x, cos x cos y), row 1 is (cos x sin z, cos x cos z, -sin x).
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);

  const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  double pitch = 0.0;
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch < kPoleCos) {
    // Straight up or down: z and y spin about the same axis. Column 0 is then (cos(y -+ z), 0, -sin(y -+ z)).
    pitch = m12 < 0.0 ? 90.0 : -90.0;
    yaw = std::atan2(-m20, m00) * kRadToDeg;
  } else {
    pitch = std::atan2(-m12, cosPitch) * kRadToDeg;
    yaw = std::atan2(m02, m22) * kRadToDeg;
    roll = std::atan2(m10, m11) * kRadToDeg;
  }
  return glm::vec3(static_cast<float>(WrapDegrees(pitch)), static_cast<float>(WrapDegrees(yaw)),
                   static_cast<float>(WrapDegrees(roll)));
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
  const glm::dvec3 a(axis);
  const double length = glm::length(a);
  if (!(length > 0.0) || !std::isfinite(length)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return ToFloat(AxisTurn(degrees, a / length));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const glm::dvec3 f(forward);
  const double forwardLength = glm::length(f);
  if (!(forwardLength > 0.0) || !std::isfinite(forwardLength)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::dvec3 z = f / forwardLength;

  const glm::dvec3 u(up);
  const glm::dvec3 side = glm::cross(u, z);
  const double sideLength = glm::length(side);
  if (!(sideLength > 1e-6 * glm::length(u))) {
    // Forward along up: no plane to put up in. Take the shortest turn from +z, the half-way quaternion
    // (1 + cos, +z x forward), or a half turn about +y when forward points straight back.
    if (1.0 + z.z < 1e-12) return glm::quat(0.0f, 0.0f, 1.0f, 0.0f);
    return ToFloat(glm::normalize(glm::dquat(1.0 + z.z, -z.y, z.x, 0.0)));
  }
  const glm::dvec3 x = side / sideLength;
  const glm::dvec3 y = glm::cross(z, x);
  return ToFloat(glm::normalize(glm::quat_cast(glm::dmat3(x, y, z))));
}

float Angle(glm::quat a, glm::quat b) {
  const double d = std::min(std::abs(glm::dot(UnitDouble(a), UnitDouble(b))), 1.0);
  return static_cast<float>(2.0 * std::acos(d) * kRadToDeg);
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) {
  if (!(t > 0.0f)) return KeepOrNormalize(a);
  if (t >= 1.0f) return KeepOrNormalize(b);
  return ToFloat(SlerpDouble(a, b, t));
}

glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t) {
  if (t == 0.0f) return KeepOrNormalize(a);
  if (t == 1.0f) return KeepOrNormalize(b);
  return ToFloat(SlerpDouble(a, b, t));
}

glm::quat RotateTowards(glm::quat current, glm::quat target, float maxDegrees) {
  const double d = std::min(std::abs(glm::dot(UnitDouble(current), UnitDouble(target))), 1.0);
  if (d > kSameRotationDot) return target;
  const double angle = 2.0 * std::acos(d) * kRadToDeg;
  if (angle == 0.0) return target;
  const double fraction = std::min(1.0, static_cast<double>(maxDegrees) / angle);
  if (!(fraction > 0.0)) return KeepOrNormalize(current);
  if (fraction >= 1.0) return KeepOrNormalize(target);
  return ToFloat(SlerpDouble(current, target, fraction));
}

glm::vec3 StepTowards(glm::vec3 from, glm::vec3 to, float step) {
  if (from == to) return to;
  const glm::dvec3 delta = glm::dvec3(to) - glm::dvec3(from);
  const double distance = glm::length(delta);
  if (step >= 0.0f && distance <= step) return to;
  return glm::vec3(glm::dvec3(from) + delta * (static_cast<double>(step) / distance));
}

float StepTowards(float from, float to, float step) {
  if (from == to) return to;
  const double delta = static_cast<double>(to) - static_cast<double>(from);
  const double distance = std::abs(delta);
  if (step >= 0.0f && distance <= step) return to;
  return static_cast<float>(static_cast<double>(from) + delta * (static_cast<double>(step) / distance));
}

glm::quat NormalizeRotation(glm::quat q) {
  return ToFloat(UnitDouble(q));
}

glm::mat4 TRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(r[0] * scale.x, 0.0f);
  m[1] = glm::vec4(r[1] * scale.y, 0.0f);
  m[2] = glm::vec4(r[2] * scale.z, 0.0f);
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

namespace {

// Any unit vector at right angles to the unit vector v.
glm::dvec3 Perpendicular(const glm::dvec3& v) {
  const glm::dvec3 helper = std::abs(v.x) < 0.9 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
  return glm::normalize(glm::cross(v, helper));
}

}  // namespace

void DecomposeTRS(const glm::mat4& matrix, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
  position = glm::vec3(matrix[3]);

  const glm::dvec3 column[3] = {glm::dvec3(matrix[0]), glm::dvec3(matrix[1]), glm::dvec3(matrix[2])};
  double length[3];
  bool present[3];
  for (int i = 0; i < 3; ++i) {
    length[i] = glm::length(column[i]);
    present[i] = length[i] > 1e-12 && std::isfinite(length[i]);
  }
  // A mirror shows as a negative determinant; it is put on x so the basis left over is a proper rotation.
  const double determinant = glm::dot(column[0], glm::cross(column[1], column[2]));
  if (determinant < 0.0) length[0] = -length[0];
  scale =
      glm::vec3(static_cast<float>(length[0]), static_cast<float>(length[1]), static_cast<float>(length[2]));

  glm::dvec3 unit[3];
  for (int i = 0; i < 3; ++i) unit[i] = present[i] ? column[i] / length[i] : glm::dvec3(0.0);

  // Orthonormalise: keep x, make y square to it, z completes the right-handed basis. A missing column is
  // rebuilt from the ones that are there.
  glm::dvec3 x = unit[0];
  if (!present[0]) {
    const glm::dvec3 fromYZ = glm::cross(unit[1], unit[2]);
    if (glm::length(fromYZ) > 1e-9) {
      x = glm::normalize(fromYZ);
    } else if (present[1]) {
      x = Perpendicular(unit[1]);
    } else if (present[2]) {
      x = Perpendicular(unit[2]);
    } else {
      x = glm::dvec3(1.0, 0.0, 0.0);
    }
  }
  glm::dvec3 y = unit[1] - x * glm::dot(unit[1], x);
  if (glm::length(y) > 1e-9) {
    y = glm::normalize(y);
  } else {
    const glm::dvec3 fromZX = glm::cross(unit[2], x);
    y = glm::length(fromZX) > 1e-9 ? glm::normalize(fromZX) : Perpendicular(x);
  }
  const glm::dvec3 z = glm::cross(x, y);
  rotation = ToFloat(glm::normalize(glm::quat_cast(glm::dmat3(x, y, z))));
}

}  // namespace engine
