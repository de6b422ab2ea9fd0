/*
 * Holds a body's settings and gathers what game code asks of it until the physics world picks it
 * up. Setters refuse bad input first, then store; those for mass, centre of mass, constraints,
 * kinematic state and permission to sleep also tell the system through Changed(). The force and
 * torque calls end in Accumulate, which sums them by kind, while pose moves and sleep or wake
 * calls are left as requests. Everything works without a system too: values are kept and the
 * notification is skipped.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_system.h"

namespace {

// One entry per axis and kind, without the combined flags. The "constraints" getter walks this
// list, so a combined flag is written out as the single flags it contains and nothing appears
// twice.
constexpr RigidbodyConstraints kSingleFlags[] = {
    RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ,
    RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ};

}  // namespace

void Rigidbody::Describe(Fields<Rigidbody>& f) {
  // Fields are bound to the members and not to the setters, so the limits that SetMass, SetDrag
  // and the others enforce are stated again here. Keep the two in step.
  f.Field("mass", &Rigidbody::mass_).Min(0.0000001).Unit("kg");
  f.Field("drag", &Rigidbody::drag_).Min(0).Unit("1/s");
  f.Field("angularDrag", &Rigidbody::angularDrag_).Min(0).Unit("1/s");
  f.Field("useGravity", &Rigidbody::useGravity_);
  f.Field("isKinematic", &Rigidbody::isKinematic_);
  f.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_).Min(0).Unit("rad/s");
  f.Field("sleepingAllowed", &Rigidbody::sleepingAllowed_);
  f.Property<std::vector<RigidbodyConstraints>>(
       "constraints",
       [](const Rigidbody& rb) {
         std::vector<RigidbodyConstraints> flags;
         for (RigidbodyConstraints flag : kSingleFlags)
           if (HasAll(rb.constraints_, flag)) flags.push_back(flag);
         return flags;
       },
       [](Rigidbody& rb, const std::vector<RigidbodyConstraints>& flags) {
         // Starts from None, so an empty list clears every constraint and repeated or overlapping
         // flags do no harm.
         RigidbodyConstraints all = RigidbodyConstraints::None;
         for (RigidbodyConstraints flag : flags) all = all | flag;
         rb.SetConstraints(all);
       })
      .Help("list of FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation, FreezeAll");
  // A list rather than a vector, so "worked out" survives Instantiate's copy instead of turning
  // into a fixed offset: [] is worked out from the colliders.
  f.Property<std::vector<float>>(
       "centerOfMass",
       [](const Rigidbody& rb) {
         if (!rb.centerOfMass_) return std::vector<float>{};
         return std::vector<float>{rb.centerOfMass_->x, rb.centerOfMass_->y, rb.centerOfMass_->z};
       },
       [](Rigidbody& rb, const std::vector<float>& offset) {
         if (offset.empty()) return rb.ResetCenterOfMass();
         // A list of any other length is refused before indexing, and the current offset stays as
         // it was.
         if (offset.size() != 3)
           return RefuseValue(rb, "centre of mass", "expected [x, y, z], or [] to work it out from the colliders");
         rb.SetCenterOfMass({offset[0], offset[1], offset[2]});
       })
      .Unit("m")
      .Help("[x, y, z] in object axes; [] (the default): worked out from the colliders");
  f.Field("velocity", &Rigidbody::velocity_).Unit("m/s");
  f.Field("angularVelocity", &Rigidbody::angularVelocity_).Unit("rad/s");
}

// Covers a body destroyed while still registered, so that the system is told before the object's
// memory goes away.
Rigidbody::~Rigidbody() {
  if (system_) system_->Remove(*this);
}

void Rigidbody::Changed() {
  if (system_) system_->Changed(*this);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!AcceptFinite(*this, "velocity", velocity)) return;
  velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  if (!AcceptFinite(*this, "angular velocity", angularVelocity)) return;
  angularVelocity_ = angularVelocity;
}

// Each mode has its own pair of sums, because mass and inertia enter differently for each. Calls
// add up: two forces of 10 N along x leave 20 N in force_. Both vectors must already be in world
// space.
void Rigidbody::Accumulate(const Vector3& linear, const Vector3& angular, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += linear;
      torque_ += angular;
      break;
    case ForceMode::Acceleration:
      acceleration_ += linear;
      angularAcceleration_ += angular;
      break;
    case ForceMode::Impulse:
      impulse_ += linear;
      angularImpulse_ += angular;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += linear;
      angularVelocityChange_ += angular;
      break;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!AcceptFinite(*this, "force", force)) return;
  Accumulate(force, Vector3(0.0f), mode);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  if (!AcceptFinite(*this, "force", force)) return;
  // Turned into world axes with the rotation at the time of the call; a later turn of the body
  // does not change what was added.
  Accumulate(rotation() * force, Vector3(0.0f), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!AcceptFinite(*this, "force", force) || !AcceptFinite(*this, "force position", position)) return;
  // A mass-independent push at a point is a push scaled by the mass, so it turns the body alike.
  const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  // The lever arm runs from the centre of mass, so a push through that point gives no turn. With
  // mass 2, an acceleration of 3 along x applied 1 m above it counts as 6 N and gives a torque of
  // -6 about z.
  const Vector3 turn = glm::cross(position - worldCenterOfMass(), massFree ? force * mass_ : force);
  if (massFree) {
    Accumulate(force, Vector3(0.0f), mode);
    // The turn already contains the mass, so it goes in as a real torque or angular impulse.
    // Passing it on with the original mode would treat it as an angular acceleration or velocity
    // change and ignore the body's inertia.
    Accumulate(Vector3(0.0f), turn, mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
  } else {
    Accumulate(force, turn, mode);
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!AcceptFinite(*this, "torque", torque)) return;
  Accumulate(Vector3(0.0f), torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  if (!AcceptFinite(*this, "torque", torque)) return;
  Accumulate(Vector3(0.0f), rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!AcceptFinite(*this, "explosion force", force) || !AcceptFinite(*this, "explosion centre", centre) ||
      !AcceptFinite(*this, "explosion radius", radius) || !AcceptFinite(*this, "explosion upwards modifier", upwardsModifier))
    return;
  const Vector3 body = worldCenterOfMass();
  const float distance = glm::length(body - centre);
  if (radius > 0 && distance > radius) return;
  // Linear fade: at 4 m from a blast of radius 10 the factor is 0.6, so a force of 500 pushes with
  // 300. A radius of zero or less skips both the cut-off and the fade.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vector3 away = body - (centre - Vector3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // A body sitting on the lowered centre has no direction to be pushed in, so it goes straight up
  // instead of dividing by zero.
  away = length > 1e-6f ? away / length : Vector3(0.0f, 1.0f, 0.0f);
  const Vector3 towardCentre = centre - body;
  // Steps reach_ metres from the centre of mass toward the blast: 5 m away with a reach of 1 gives
  // a point 1 m out. The division is sound because distance exceeds reach_, which is not negative.
  const Vector3 meets = distance > reach_ ? body + towardCentre * (reach_ / distance) : centre;
  AddForceAtPosition(away * (force * falloff), meets, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Spin adds a sideways part: at 2 rad/s about z, a point 1 m along x moves 2 m/s along y on top
  // of velocity_.
  return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::SetMass(float mass) {
  if (!AcceptPositive(*this, "mass", mass) || mass == mass_) return;
  mass_ = mass;
  Changed();
}

Vector3 Rigidbody::centerOfMass() const { return centerOfMass_.value_or(automaticCenterOfMass_); }

void Rigidbody::SetCenterOfMass(const Vector3& localOffset) {
  if (!AcceptFinite(*this, "centre of mass", localOffset)) return;
  // Compared only with an offset set earlier, not with the automatic one. Setting a value equal to
  // the automatic centre still pins it until ResetCenterOfMass().
  if (centerOfMass_ && *centerOfMass_ == localOffset) return;
  centerOfMass_ = localOffset;
  Changed();
}

void Rigidbody::ResetCenterOfMass() {
  if (!centerOfMass_) return;
  centerOfMass_.reset();
  Changed();
}

// The offset is rotated but not scaled, as in PhysicsWorld::BodyFrame. The two must agree, or
// torques would be taken about a different point from the one the body turns around.
Vector3 Rigidbody::worldCenterOfMass() const { return transform()->position() + transform()->rotation() * centerOfMass(); }

void Rigidbody::SetDrag(float drag) {
  if (AcceptNonNegative(*this, "drag", drag)) drag_ = drag;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  if (AcceptNonNegative(*this, "angular drag", angularDrag)) angularDrag_ = angularDrag;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  if (AcceptNonNegative(*this, "maximum angular velocity", radiansPerSecond)) maxAngularVelocity_ = radiansPerSecond;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Drops bits outside FreezeAll, so the comparison below sees only meaningful flags and stray
  // bits cannot trigger a needless Changed().
  constraints = constraints & RigidbodyConstraints::FreezeAll;
  if (constraints == constraints_) return;
  constraints_ = constraints;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) { useGravity_ = useGravity; }

void Rigidbody::SetSleepingAllowed(bool allowed) {
  if (allowed == sleepingAllowed_) return;
  sleepingAllowed_ = allowed;
  // Wakes first, so the system hears of the change with sleeping_ already cleared.
  if (!allowed) WakeUp();
  Changed();
}

// Only a request: IsSleeping() does not change here. Sleep and WakeUp cancel each other's request,
// so the last call before it is read wins.
void Rigidbody::Sleep() {
  sleepRequested_ = true;
  wakeRequested_ = false;
}

void Rigidbody::WakeUp() {
  wakeRequested_ = true;
  sleepRequested_ = false;
  // Unlike Sleep(), this shows at once: IsSleeping() is false as soon as WakeUp() returns.
  sleeping_ = false;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& position) {
  // Kept as a target without touching the transform, so position() does not change in this call. A
  // second call before the target is used replaces the first.
  if (AcceptFinite(*this, "position", position)) movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!AcceptFinite(*this, "rotation", rotation)) return;
  const float length = glm::length(rotation);
  if (length < 1e-6f) return RefuseValue(*this, "rotation", "a zero quaternion is no rotation");
  // Normalised so that callers may pass a quaternion that has drifted from unit length; the check
  // above keeps the division away from zero.
  moveRotation_ = rotation / length;
}

void Rigidbody::OnEnable() {
  // With no current system the body is not added, and system_ is what later calls test.
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->Add(*this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->Remove(*this);
}
