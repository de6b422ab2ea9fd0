#pragma once
// Rigidbody: makes its object (with the colliders on it and its children) a moving body. Dynamic
// bodies are moved by the physics and write their pose back to the transform after every step;
// kinematic bodies follow their transform (or MovePosition) and push dynamic bodies out of the
// way. Forces added between steps act in the next step. Values that are not finite (NaN,
// infinity) are refused with an error line and never reach the simulation.

#include <optional>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/physics/physics_types.h"

class PhysicsSystem;
class PhysicsWorld;
struct BodyRecord;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // --- motion ---
  /// Metres per second, world space.
  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& velocity);
  /// Radians per second about world axes.
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& angularVelocity);
  /// World space; see ForceMode for the units.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// The same with the force in the body's own axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// A force at a world point: it also turns the body about its centre of mass.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  /// World space; newton metres for Force, radians per second squared for Acceleration.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `centre`, full strength at the centre and fading to nothing at
  /// `radius` (a radius of 0 reaches everywhere at full strength). The push direction is taken
  /// from a point `upwardsModifier` below the centre, which throws bodies upward. The push meets
  /// the body on its side toward the centre (at the centre itself when that is within the body's
  /// reach), so a blast off the centre of mass spins the body as well as throwing it.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  /// Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // --- mass ---
  /// Kilograms, above zero.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Local offset from the object's origin (object axes, not scaled). Worked out from the
  /// colliders until set (in code or as the scene field "centerOfMass"); ResetCenterOfMass goes
  /// back to that.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& localOffset);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // --- damping and limits ---
  /// Per second, at least zero: every step v *= 1 / (1 + dt * drag).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  /// Radians per second; the spin is clamped to it every step (default 7).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const { return HasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // --- kind ---
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// Off: the body never falls asleep when it comes to rest.
  bool sleepingAllowed() const { return sleepingAllowed_; }
  void SetSleepingAllowed(bool allowed);
  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

  // --- pose ---
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the body to a pose during the next step: a kinematic body sweeps there and pushes
  /// what is in the way; a dynamic body is placed there keeping its velocity.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<Rigidbody>& f);

 private:
  friend class PhysicsWorld;
  void Changed();
  void Accumulate(const Vector3& linear, const Vector3& angular, ForceMode mode);

  PhysicsSystem* system_ = nullptr;  // set while the body is in a physics world
  BodyRecord* record_ = nullptr;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool sleepingAllowed_ = true;
  bool sleeping_ = false;
  bool sleepRequested_ = false;
  bool wakeRequested_ = false;
  std::optional<Vector3> centerOfMass_;  // set by the game; else worked out
  Vector3 automaticCenterOfMass_{0.0f};
  float reach_ = 0.0f;  // metres from the centre of mass to the far side of its solid parts (set by the world)

  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  // What the next step adds, by kind (world space).
  Vector3 force_{0.0f}, acceleration_{0.0f}, impulse_{0.0f}, velocityChange_{0.0f};
  Vector3 torque_{0.0f}, angularAcceleration_{0.0f}, angularImpulse_{0.0f}, angularVelocityChange_{0.0f};
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
};
