/*
 * Finds where a ray first enters a box, sphere or capsule centred on the origin, and the surface
 * normal there. The box narrows one distance interval against three pairs of planes. The sphere
 * and both capsule caps share a single quadratic, and the capsule adds a cylinder test and keeps
 * the nearest result. The ray parameter is returned as the distance, which holds only because the
 * direction has unit length.
 */
#include "platform/physics/ray_primitives.h"

#include <algorithm>
#include <cmath>

namespace {

/// The nearer root of |origin + t d - centre|^2 = r^2 with t >= 0, for a unit d.
std::optional<float> SphereEntry(const Vector3& origin, const Vector3& direction, const Vector3& centre, float radius) {
  const Vector3 m = origin - centre;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  // Worked case: a centre 5 ahead with radius 1 gives b = -5, c = 24 and discriminant 1, so the
  // entry is at 5 - 1 = 4.
  if (c <= 0) return std::nullopt;  // starts inside
  if (b > 0) return std::nullopt;   // outside and pointing away
  const float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  return -b - std::sqrt(discriminant);
}

}  // namespace

std::optional<PrimitiveHit> RayBox(const Vector3& origin, const Vector3& direction, const Vector3& halfExtents,
                                   float maxDistance) {
  if (std::abs(origin.x) <= halfExtents.x && std::abs(origin.y) <= halfExtents.y && std::abs(origin.z) <= halfExtents.z)
    return std::nullopt;
  float enter = 0.0f, exit = maxDistance;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = direction[axis], h = halfExtents[axis];
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return std::nullopt;  // parallel and outside the slab
      continue;
    }
    // From x = 5 along -x with h = 1, t0 = 6 and t1 = 4; the swap makes t0 the entry whichever way
    // the ray runs.
    float t0 = (-h - o) / d, t1 = (h - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    exit = std::min(exit, t1);
    // Also rejects a box behind the ray, whose t1 is negative while enter starts at 0.
    if (enter > exit) return std::nullopt;
  }
  if (enterAxis < 0) return std::nullopt;
  PrimitiveHit hit;
  hit.distance = enter;
  // The face that was entered last looks back against the ray.
  hit.normal[enterAxis] = direction[enterAxis] > 0 ? -1.0f : 1.0f;
  return hit;
}

std::optional<PrimitiveHit> RaySphere(const Vector3& origin, const Vector3& direction, float radius,
                                      float maxDistance) {
  const std::optional<float> t = SphereEntry(origin, direction, Vector3(0.0f), radius);
  if (!t || *t > maxDistance) return std::nullopt;
  return PrimitiveHit{*t, glm::normalize(origin + direction * *t)};
}

std::optional<PrimitiveHit> RayCapsule(const Vector3& origin, const Vector3& direction, float radius, float halfHeight,
                                       int axis, float maxDistance) {
  // Inside: closer to the core segment than the radius.
  const float along = std::clamp(origin[axis], -halfHeight, halfHeight);
  Vector3 nearest(0.0f);
  nearest[axis] = along;
  if (glm::dot(origin - nearest, origin - nearest) <= radius * radius) return std::nullopt;

  std::optional<PrimitiveHit> best;
  auto keep = [&](float t, const Vector3& normal) {
    if (t < 0 || t > maxDistance || (best && t >= best->distance)) return;
    best = PrimitiveHit{t, normal};
  };
  // The straight part: an infinite cylinder about the axis, cut to the segment.
  Vector3 o = origin, d = direction;
  // Dropping the axis component leaves a 2D circle test. d is not normalised again, so t stays a
  // distance along the full ray and compares directly with the cap distances.
  o[axis] = 0;
  d[axis] = 0;
  const float a = glm::dot(d, d);
  if (a > 1e-12f) {
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - radius * radius;
    const float discriminant = b * b - a * c;
    if (discriminant >= 0) {
      const float t = (-b - std::sqrt(discriminant)) / a;
      const float at = origin[axis] + direction[axis] * t;
      // A crossing beyond the segment is not on the capsule; a cap may still be hit.
      if (at >= -halfHeight && at <= halfHeight) {
        Vector3 normal = o + d * t;
        keep(t, glm::normalize(normal));
      }
    }
  }
  // The two caps.
  for (const float end : {-halfHeight, halfHeight}) {
    Vector3 centre(0.0f);
    centre[axis] = end;
    if (const std::optional<float> t = SphereEntry(origin, direction, centre, radius))
      keep(*t, glm::normalize(origin + direction * *t - centre));
  }
  return best;
}
