#pragma once
// Exact ray tests against the primitive shapes, in the shape's own frame (centred on it, axes
// along it). Cheaper than a general convex cast and exact at the edges, which is what a
// thousand enemies casting every frame need. A ray that starts inside the shape misses it.

#include <optional>

#include "platform/math/types.h"

struct PrimitiveHit {
  float distance = 0.0f;
  Vector3 normal{0.0f};  // unit, in the shape's frame
};

/// `direction` is unit length; hits at a distance in [0, maxDistance] count.
std::optional<PrimitiveHit> RayBox(const Vector3& origin, const Vector3& direction, const Vector3& halfExtents,
                                   float maxDistance);
std::optional<PrimitiveHit> RaySphere(const Vector3& origin, const Vector3& direction, float radius,
                                      float maxDistance);
/// A capsule along `axis` (0 x, 1 y, 2 z): a straight part from -halfHeight to +halfHeight, capped.
std::optional<PrimitiveHit> RayCapsule(const Vector3& origin, const Vector3& direction, float radius, float halfHeight,
                                       int axis, float maxDistance);
