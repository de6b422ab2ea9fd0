#include "platform/physics/capsule_box_contact.h"

#include <algorithm>
#include <cmath>

namespace {

/// Squared distance from a point to the box (0 inside).
float OutsideDistanceSquared(const Vector3& p, const Vector3& h) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float over = std::abs(p[i]) - h[i];
    if (over > 0) sum += over * over;
  }
  return sum;
}

/// The contact of a sphere at `centre` with the box.
BoxContact SphereContact(const Vector3& centre, float radius, const Vector3& h) {
  BoxContact contact;
  const Vector3 nearest = glm::clamp(centre, -h, h);
  const Vector3 away = centre - nearest;
  const float length = glm::length(away);
  if (length > 1e-6f) {
    contact.pointOnBox = nearest;
    contact.normal = away / length;
    contact.distance = length - radius;
    return contact;
  }
  // The centre is inside: out through the nearest face.
  int axis = 0;
  float depth = h.x - std::abs(centre.x);
  for (int i = 1; i < 3; ++i) {
    const float d = h[i] - std::abs(centre[i]);
    if (d < depth) {
      depth = d;
      axis = i;
    }
  }
  const float side = centre[axis] >= 0 ? 1.0f : -1.0f;
  contact.pointOnBox = centre;
  contact.pointOnBox[axis] = side * h[axis];
  contact.normal[axis] = side;
  contact.distance = -depth - radius;
  return contact;
}

/// Where along a -> b (0..1) the segment comes nearest the box. The squared distance is convex
/// and piecewise quadratic between the points where the segment crosses a face plane, so each
/// piece has its minimum in closed form.
float NearestAlong(const Vector3& a, const Vector3& d, const Vector3& h) {
  float breaks[8];
  int count = 0;
  breaks[count++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) continue;
    for (const float plane : {-h[i], h[i]}) {
      const float t = (plane - a[i]) / d[i];
      if (t > 0 && t < 1) breaks[count++] = t;
    }
  }
  breaks[count++] = 1;
  std::sort(breaks, breaks + count);
  float best = 0, bestValue = OutsideDistanceSquared(a, h);
  for (int k = 0; k + 1 < count; ++k) {
    const float lo = breaks[k], hi = breaks[k + 1];
    if (hi - lo < 1e-9f) continue;
    const Vector3 mid = a + d * (0.5f * (lo + hi));
    float numerator = 0, denominator = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(mid[i]) <= h[i]) continue;  // inside this slab on the whole piece
      const float bound = mid[i] > 0 ? h[i] : -h[i];
      numerator -= (a[i] - bound) * d[i];
      denominator += d[i] * d[i];
    }
    const float t = denominator > 0 ? std::clamp(numerator / denominator, lo, hi) : 0.5f * (lo + hi);
    const float value = OutsideDistanceSquared(a + d * t, h);
    if (value < bestValue) {
      bestValue = value;
      best = t;
    }
  }
  return best;
}

}  // namespace

BoxContacts CapsuleBoxContacts(const Vector3& a, const Vector3& b, float radius, const Vector3& halfExtents,
                               float maxDistance) {
  BoxContacts contacts;
  const BoxContact ends[2] = {SphereContact(a, radius, halfExtents), SphereContact(b, radius, halfExtents)};
  for (const BoxContact& end : ends)
    if (end.distance <= maxDistance) contacts.items[contacts.count++] = end;
  // Between the ends only when it is nearer than both (a capsule lying across an edge or corner).
  const Vector3 d = b - a;
  const float t = NearestAlong(a, d, halfExtents);
  if (t > 1e-3f && t < 1 - 1e-3f) {
    const BoxContact middle = SphereContact(a + d * t, radius, halfExtents);
    if (middle.distance <= maxDistance && middle.distance < std::min(ends[0].distance, ends[1].distance) - 1e-4f)
      contacts.items[contacts.count++] = middle;
  }
  return contacts;
}
