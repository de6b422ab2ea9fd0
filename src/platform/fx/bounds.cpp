/*
 * Works out corners from the stored centre and half-size and back again; corners 1 and 5 on an
 * axis become centre 3 and half-size 2.
 */
#include "platform/fx/bounds.h"

#include <glm/common.hpp>

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

// A default box is a single point at the origin, so growing one from there keeps the origin
// inside.
void Bounds::Encapsulate(const Vector3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 lo = min(), hi = max();
  return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
         point.z <= hi.z;
}
