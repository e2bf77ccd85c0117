// Vector comparison with a tolerance per component, printing both vectors when it fails.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/math.h"

namespace test {

inline ::testing::AssertionResult Near(eng::Vector3 a, eng::Vector3 b, float tol = 1e-4f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace test
