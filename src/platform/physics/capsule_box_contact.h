#pragma once
// Exact contacts between a capsule and a box, in the box's own frame: the capsule's two end
// spheres, and the point of its core segment nearest the box when that lies between them (a
// capsule across an edge). Bullet's general convex test gets there by iteration; characters
// standing on box ground make this the most common pair in the game, so it is worth doing exactly.

#include "platform/math/types.h"

struct BoxContact {
  Vector3 pointOnBox{0.0f};  // on the box's surface
  Vector3 normal{0.0f};      // unit, from the box toward the capsule
  float distance = 0.0f;     // between the surfaces; negative while they overlap
};

/// At most three contacts (no allocation: this runs for every such pair every step).
struct BoxContacts {
  BoxContact items[3];
  int count = 0;
};

/// Contacts no further apart than maxDistance between a box of halfExtents centred at the origin
/// and a capsule whose core runs from `a` to `b` with `radius`.
BoxContacts CapsuleBoxContacts(const Vector3& a, const Vector3& b, float radius, const Vector3& halfExtents,
                               float maxDistance);
