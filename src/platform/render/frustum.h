#pragma once
// The six planes of a view volume, for leaving out what a camera (or the sun's shadow box)
// cannot see.

#include <array>

#include "platform/fx/bounds.h"
#include "platform/math/types.h"

class Frustum {
 public:
  /// The volume a view-projection matrix maps into clip space (x, y, z within -w..w).
  static Frustum FromViewProjection(const Matrix4x4& viewProjection);

  /// False only when the box lies wholly outside one of the planes (so a box near a corner may
  /// pass without being seen; nothing seen is ever left out).
  bool Intersects(const Bounds& box) const;

 private:
  std::array<Vector4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0
};
