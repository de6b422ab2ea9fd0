// The fast rotation blend used for sampling and layer blending stays on the spherical one.

#include <gtest/gtest.h>

#include "platform/anim/rotation_blend.h"
#include "platform/math/conventions.h"

namespace {

// Degrees between two rotations, from their difference (acos near 1 is too coarse for this).
float Apart(const Quaternion& a, Quaternion b) {
  if (glm::dot(a, b) < 0) b = -b;
  const glm::vec4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
  return 2 * glm::length(d) * Math::Rad2Deg;
}

TEST(RotationBlend, FollowsTheSphericalBlendAtEveryAngle) {
  const Vector3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0.3f, -0.8f, 0.5f}};
  const float angles[] = {1, 20, 60, 120, 179, 250};  // 250: the short way round is 110 the other way
  float worst = 0;
  for (const Vector3& axis : axes)
    for (float angle : angles) {
      const Quaternion from = Math::Euler(10, -30, 5);
      const Quaternion to = Math::AngleAxis(angle, axis) * from;
      for (float t = 0; t <= 1.0001f; t += 0.05f)
        worst = std::max(worst, Apart(BlendRotation(from, to, t), Math::Slerp(from, to, t)));
    }
  EXPECT_LT(worst, 0.05f);  // the worst case is a half turn
  EXPECT_LT(Apart(BlendRotation(Quat::identity, -Math::Euler(0, 40, 0), 0.5f), Math::Euler(0, 20, 0)), 0.02f);
}

}  // namespace
