#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other side of one touching pair, seen from the
// receiver. The record and its pointers are valid only during the call.

#include <vector>

#include "platform/math/types.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0.0f};    // world position, midway between the two surfaces
  Vector3 normal{0.0f};   // unit, pointing from the other collider toward the receiver's
  Collider* thisCollider = nullptr;   // the receiver's collider at this point
  Collider* otherCollider = nullptr;  // the other side's collider at this point
  float separation = 0.0f;            // negative while the surfaces overlap
};

struct Collision {
  GameObject* gameObject = nullptr;  // the other object: its body's object, else its collider's
  Transform* transform = nullptr;    // that object's transform
  Collider* collider = nullptr;      // the other collider (at the first contact)
  Rigidbody* rigidbody = nullptr;    // the other body, or null for a static collider
  std::vector<ContactPoint> contacts;  // empty on exit
  /// Velocity of the other side relative to the receiver, as it was when the step began
  /// (so the approach speed of an impact, not what is left after it).
  Vector3 relativeVelocity{0.0f};
  /// Sum of the impulses that kept the two apart in this step (newton seconds), along the
  /// receiver's contact normals.
  Vector3 impulse{0.0f};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};
