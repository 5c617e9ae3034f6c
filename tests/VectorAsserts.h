#pragma once
// Comparing vectors component by component, for every test program.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Math.h"

inline void ExpectNear(const platform::Vector3& actual, const platform::Vector3& expected, float tolerance = 1e-4f,
                       const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
