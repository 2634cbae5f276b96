#pragma once
// Compares vectors component by component, so a failure shows which axis is off.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testsupport {

inline void ExpectVecNear(engine::Vec3 actual, engine::Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace testsupport
