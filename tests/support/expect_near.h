// Closeness of vectors and rotations, for every test that checks where things are: each coordinate within
// `tolerance`, a rotation within `maxDegrees` of the expected one (either sign of the quaternion). `label`
// says which value failed when a test checks several in a loop.
#pragma once

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/math/rotation.h"

namespace engine::testing {

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f,
                       std::string_view label = {}) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

inline void ExpectSameRotation(glm::quat actual, glm::quat expected, float maxDegrees = 0.01f) {
  EXPECT_LT(Angle(actual, expected), maxDegrees);
}

}  // namespace engine::testing
