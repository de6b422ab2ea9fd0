/*
 * Checks the vector helpers: spherical blending, angles with and without a sign, projection,
 * reflection, length limits and normalising. Results are compared with values worked out by hand,
 * and SignedAngle is also checked against AngleAxis so that both agree on which way is positive.
 * Zero, parallel and opposite vectors get their own cases, because they leave a direction or an
 * axis undefined.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"
#include "platform/math/conventions.h"

namespace {

// Direction and length blend separately: halfway between lengths 2 and 4 is 3, pointing at 45
// degrees. A straight blend would give (2, 0, 1), which is shorter and points elsewhere.
TEST(VectorSlerp, SwingsDirectionAndBlendsLength) {
  const Vector3 halfway = Math::Slerp(Vec3::forward * 2.0f, Vec3::right * 4.0f, 0.5f);
  EXPECT_NEAR(glm::length(halfway), 3.0f, 1e-5f);
  ExpectVectorNear(glm::normalize(halfway), glm::normalize(Vector3(1, 0, 1)), 1e-5f);

  // A third of the way round is 30 degrees, whatever the lengths.
  const Vector3 third = Math::Slerp(Vec3::forward, Vec3::right * 10.0f, 1 / 3.0f);
  // The length goes a third of the way from 1 to 10, so 1 + 9 / 3 = 4; dividing by it below leaves
  // the direction (sin 30, 0, cos 30).
  EXPECT_NEAR(glm::length(third), 4.0f, 1e-5f);
  ExpectVectorNear(third / 4.0f, Vector3(0.5f, 0, std::sqrt(3.0f) / 2), 1e-5f);
}

TEST(VectorSlerp, ClampsTAndHandlesDegenerateInputs) {
  ExpectVectorNear(Math::Slerp(Vec3::forward, Vec3::right, 2.0f), Vec3::right, 1e-6f);
  ExpectVectorNear(Math::Slerp(Vec3::forward, Vec3::right, -1.0f), Vec3::forward, 1e-6f);
  // No direction on one side: a straight blend.
  ExpectVectorNear(Math::Slerp(Vec3::zero, Vec3::up * 2.0f, 0.5f), Vec3::up, 1e-6f);
  // Opposite directions still pass through a unit-length perpendicular.
  const Vector3 across = Math::Slerp(Vec3::forward, Vec3::back, 0.5f);
  // Many perpendiculars would do, so only the length and the right angle are checked, not which
  // side it swings through.
  EXPECT_NEAR(glm::length(across), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(across, Vec3::forward), 0.0f, 1e-5f);
  // Parallel vectors have no angle between them, so weights divided by its sine would fail; the
  // lengths still have to blend to 2.
  ExpectVectorNear(Math::Slerp(Vec3::up, Vec3::up * 3.0f, 0.5f), Vec3::up * 2.0f, 1e-6f);
}

TEST(VectorAngle, IsUnsignedAndPreciseAtTheExtremes) {
  EXPECT_NEAR(Math::Angle(Vec3::forward, Vec3::right), 90, 1e-4f);
  EXPECT_NEAR(Math::Angle(Vec3::forward * 5.0f, Vector3(1, 0, 1)), 45, 1e-4f);
  EXPECT_NEAR(Math::Angle(Vec3::forward, Vec3::back), 180, 1e-4f);
  // The angle is atan(0.001). Near a cosine of 1 a single float step shifts acos by about 0.003
  // degrees here, far over this tolerance, so the angle cannot come from acos of a float dot
  // product.
  EXPECT_NEAR(Math::Angle(Vec3::forward, Vector3(0.001f, 0, 1)), 0.0572958f, 1e-5f);
  // A zero vector has no direction; the answer is 0 rather than NaN.
  EXPECT_FLOAT_EQ(Math::Angle(Vec3::zero, Vec3::forward), 0);
}

TEST(SignedAngle, PositiveMeansAngleAxisTurnsFromOntoTo) {
  EXPECT_NEAR(Math::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90, 1e-4f);
  EXPECT_NEAR(Math::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90, 1e-4f);
  const Vector3 pairs[][2] = {{Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)}, {Vector3(0, 0, 1), Vector3(1, 0, -1)}};
  const Vector3 axes[] = {Vec3::up, Vector3(0.3f, -1, 0.2f)};
  for (const auto& pair : pairs) {
    for (const Vector3& axis : axes) {
      // With the axis along the cross product, the turn maps one direction onto the other exactly.
      const Vector3 turnAxis = glm::dot(axis, glm::cross(pair[0], pair[1])) >= 0 ? glm::cross(pair[0], pair[1])
                                                                                   : -glm::cross(pair[0], pair[1]);
      // The cross product of the first pair is (0.5, -7, 4.5), which points away from up, so there
      // the axis is flipped and the angle comes out negative. A negative turn about the flipped
      // axis is the same turn, so the mapping must still hold.
      const float angle = Math::SignedAngle(pair[0], pair[1], turnAxis);
      ExpectVectorNear(Math::AngleAxis(angle, turnAxis) * glm::normalize(pair[0]), glm::normalize(pair[1]), 1e-5f);
      // Swapping the two directions flips the sign and keeps the size, about an axis that is not
      // perpendicular to them too.
      EXPECT_NEAR(Math::SignedAngle(pair[0], pair[1], axis), -Math::SignedAngle(pair[1], pair[0], axis), 1e-4f);
    }
  }
}

TEST(VectorHelpers, ProjectClampAndReflect) {
  // The length of the axis must cancel out: 3 * 5 / 25 = 0.6, and 0.6 * 5 = 3.
  ExpectVectorNear(Math::Project(Vector3(2, 3, 4), Vec3::up * 5.0f), Vector3(0, 3, 0), 1e-6f);
  ExpectVectorNear(Math::ProjectOnPlane(Vector3(2, 3, 4), Vec3::up * 5.0f), Vector3(2, 0, 4), 1e-6f);
  EXPECT_EQ(Math::Project(Vector3(2, 3, 4), Vec3::zero), Vec3::zero);
  // The vector is 5 long, so a limit of 2.5 halves it; the longer limit on the next line leaves it
  // unchanged.
  ExpectVectorNear(Math::ClampMagnitude(Vector3(3, 0, 4), 2.5f), Vector3(1.5f, 0, 2), 1e-6f);
  EXPECT_EQ(Math::ClampMagnitude(Vector3(3, 0, 4), 10.0f), Vector3(3, 0, 4));
  // The part along the normal is reversed: (1, -1, 0) + 2 * (0, 1, 0) = (1, 1, 0).
  ExpectVectorNear(Math::Reflect(Vector3(1, -1, 0), Vec3::up), Vector3(1, 1, 0), 1e-6f);
  // A vector this short counts as zero instead of being blown up to unit length, where its
  // direction could be mere rounding noise.
  EXPECT_EQ(Math::Normalized(Vector3(1e-7f, 0, 0)), Vec3::zero);
  ExpectVectorNear(Math::Normalized(Vector3(0, 0, -7)), Vec3::back, 1e-6f);
  EXPECT_FLOAT_EQ(Math::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
  EXPECT_EQ(Math::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
}

}  // namespace
