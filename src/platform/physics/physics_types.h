#pragma once
// Plain values of the physics API: force modes, freeze flags, query options, surface materials
// and ray-cast hits. Nothing here knows about the simulation behind it.

#include <cstdint>
#include <limits>

#include "platform/math/types.h"

template <class T>
class Fields;
class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,          // newtons, spread over the next step (scaled by mass)
  Acceleration,   // metres per second squared, spread over the next step (mass ignored)
  Impulse,        // newton seconds, all at once (scaled by mass)
  VelocityChange  // metres per second, all at once (mass ignored)
};

/// Whether a query hits trigger colliders. UseGlobal follows Physics::queriesHitTriggers (off by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Axes a body may not move along (world axes) or turn about (its own axes). Files write them as
/// a list of names: ["FreezeRotationX", "FreezePositionY"].
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                           static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) { return (value & flags) == flags; }

/// How two touching surfaces combine their friction or bounciness; where they differ, the later
/// entry of this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// The surface of a collider.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;  // 0 is ice; 1 holds a box on a 45 degree slope
  float bounciness = 0.0f;       // 0 to 1: share of the approach speed kept after an impact
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static void Describe(Fields<PhysicMaterial>& f);
};

/// One hit of a ray or sphere cast. The pointers are valid until the end of the frame (destruction
/// is deferred); keep a Ref to hold on longer.
struct RaycastHit {
  Vector3 point{0.0f};    // world position of the hit
  Vector3 normal{0.0f};   // surface normal at the hit, pointing back toward the caster
  float distance = 0.0f;  // along the ray from its origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, or null
  Transform* transform = nullptr;  // the body's transform, else the collider's

  GameObject* gameObject() const;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
