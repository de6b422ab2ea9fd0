#pragma once
// Comparisons for math tests that do not lean on the functions being tested.

#include <gtest/gtest.h>

#include "platform/math/types.h"

inline void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Two quaternions are the same rotation when they move each axis to the same place (q and -q agree).
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance) {
  for (const Vector3& axis : {Vec3::right, Vec3::up, Vec3::forward}) {
    SCOPED_TRACE(testing::Message() << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ")");
    ExpectVectorNear(actual * axis, expected * axis, tolerance);
  }
}

inline float QuaternionLength(const Quaternion& q) { return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z); }
