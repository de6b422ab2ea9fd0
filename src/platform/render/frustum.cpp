/*
 * Turns a view-projection matrix into six inward-facing planes and turns away boxes that lie
 * wholly behind one of them.
 */
#include "platform/render/frustum.h"

#include <cmath>

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  // glm indexes columns first, so a row is gathered across all four.
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum f;
  // -w <= x rearranges to w + x >= 0, hence row 3 plus row 0.
  f.planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vector4& plane : f.planes_) {
    const float length = glm::length(Vector3(plane));
    if (length > 0) plane /= length;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& plane : planes_) {
    const Vector3 normal(plane);
    // The box corner furthest along the plane's inside direction.
    const float reach = glm::dot(glm::abs(normal), box.extents);
    if (glm::dot(normal, box.center) + plane.w + reach < 0) return false;
  }
  return true;
}
