#pragma once
// A quaternion blend that follows the spherical one to within a twentieth of a degree
// for a fraction of its cost: a normalised blend whose factor is corrected by a cubic fitted to
// the angle between the two rotations. Sampling and layer blending run it per bone per frame.

#include <cmath>

#include "platform/math/types.h"

inline Quaternion BlendRotation(const Quaternion& a, Quaternion b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    b = -b;
    d = -d;
  }
  const float ca = 1.0904f + d * (-3.2452f + d * (3.55645f - d * 1.43519f));
  const float cb = 0.848013f + d * (-1.06021f + d * 0.215638f);
  const float k = ca * (t - 0.5f) * (t - 0.5f) + cb;
  const float u = t + t * (t - 0.5f) * (t - 1) * k;
  const Quaternion q(a.w + (b.w - a.w) * u, a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u);
  const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return length > 1e-6f ? q / length : Quaternion(1, 0, 0, 0);
}
