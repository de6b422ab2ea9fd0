/*
 * Holds a wheel's settings and hands out what the last physics step left; the forces are worked
 * out in PhysicsWorld::UpdateWheels, which as a friend writes the state members directly. Setters
 * store a value only once its checks pass, and the next step picks it up. OnEnable enters the
 * wheel in the current PhysicsSystem; OnDisable and the destructor take it out. Evaluate is the
 * grip curve that the tyre solver and the sideways force sample.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/math/conventions.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  float value = 0.0f;
  if (extremumSlip <= 0 || s >= extremumSlip) {
    // An asymptote at or before the peak leaves no falling stretch; catching it here keeps the
    // division below from a zero width.
    if (asymptoteSlip <= extremumSlip || s >= asymptoteSlip) {
      value = s >= asymptoteSlip ? asymptoteValue : extremumValue;
    } else {
      // From the peak down to the sliding grip, smoothly.
      const float x = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
      value = extremumValue + (asymptoteValue - extremumValue) * x * x * (3.0f - 2.0f * x);
    }
  } else {
    // Up to the peak, flattening as it gets there.
    const float x = s / extremumSlip;
    value = extremumValue * x * (2.0f - x);
  }
  return std::max(0.0f, value * stiffness);
}

void WheelFrictionCurve::Describe(Fields<WheelFrictionCurve>& f) {
  f.Field("extremumSlip", &WheelFrictionCurve::extremumSlip).Min(0);
  f.Field("extremumValue", &WheelFrictionCurve::extremumValue).Min(0);
  f.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip).Min(0);
  f.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue).Min(0);
  f.Field("stiffness", &WheelFrictionCurve::stiffness).Min(0);
}

void JointSpring::Describe(Fields<JointSpring>& f) {
  f.Field("spring", &JointSpring::spring).Min(0).Unit("N/m");
  f.Field("damper", &JointSpring::damper).Min(0).Unit("N s/m");
  f.Field("targetPosition", &JointSpring::targetPosition).Range(0, 1);
}

void WheelCollider::Describe(Fields<WheelCollider>& f) {
  f.Field("center", &WheelCollider::center_);
  f.Field("radius", &WheelCollider::radius_).Min(0.0001).Unit("m");
  f.Field("suspensionDistance", &WheelCollider::suspensionDistance_).Min(0).Unit("m");
  f.Field("suspensionSpring", &WheelCollider::suspensionSpring_);
  f.Field("mass", &WheelCollider::mass_).Min(0.0001).Unit("kg");
  f.Field("wheelDampingRate", &WheelCollider::wheelDampingRate_).Min(0);
  f.Field("forwardFriction", &WheelCollider::forwardFriction_);
  f.Field("sidewaysFriction", &WheelCollider::sidewaysFriction_);
  f.Field("motorTorque", &WheelCollider::motorTorque_).Unit("N m");
  f.Field("brakeTorque", &WheelCollider::brakeTorque_).Min(0).Unit("N m");
  f.Field("steerAngle", &WheelCollider::steerAngle_).Unit("degrees");
  // What the last step left, for --dump (the simulation writes them; files cannot).
  f.ReadOnly("isGrounded", &WheelCollider::grounded_);
  f.ReadOnly("rpm", &WheelCollider::rpm_);
  f.ReadOnly("forwardSlip", &WheelCollider::forwardSlip_);
  f.ReadOnly("sidewaysSlip", &WheelCollider::sidewaysSlip_);
  f.ReadOnly("compression", &WheelCollider::compression_).Help("0 extended .. 1 at the stop");
  f.ReadOnly("load", &WheelCollider::load_).Unit("N");
}

// UpdateWheels walks raw wheel pointers, so a wheel still registered has to leave before its
// memory goes.
WheelCollider::~WheelCollider() {
  if (system_) system_->Remove(*this);
}

void WheelCollider::SetCenter(const Vector3& center) {
  if (AcceptFinite(*this, "center", center)) center_ = center;
}
// Zero must stay out, here and in SetMass: the step divides by the inertia 0.5 * mass * radius *
// radius, 2.5 kg m2 for the default 20 kg and 0.5 m.
void WheelCollider::SetRadius(float radius) {
  if (AcceptPositive(*this, "radius", radius)) radius_ = radius;
}
void WheelCollider::SetSuspensionDistance(float distance) {
  if (AcceptNonNegative(*this, "suspension distance", distance)) suspensionDistance_ = distance;
}
// All three values must pass or the old spring stays whole. The target may lie outside 0..1, since
// SuspensionLoad clamps it: 1.5 acts as 1.
void WheelCollider::SetSuspensionSpring(const JointSpring& spring) {
  if (AcceptNonNegative(*this, "suspension spring", spring.spring) &&
      AcceptNonNegative(*this, "suspension damper", spring.damper) &&
      AcceptFinite(*this, "suspension target position", spring.targetPosition))
    suspensionSpring_ = spring;
}
void WheelCollider::SetMass(float mass) {
  if (AcceptPositive(*this, "mass", mass)) mass_ = mass;
}
void WheelCollider::SetWheelDampingRate(float rate) {
  if (AcceptNonNegative(*this, "wheel damping rate", rate)) wheelDampingRate_ = rate;
}
void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
  if (AcceptFinite(*this, "forward friction", Vector3(curve.extremumSlip, curve.extremumValue, curve.stiffness)) &&
      AcceptFinite(*this, "forward friction", Vector3(curve.asymptoteSlip, curve.asymptoteValue, 0)))
    forwardFriction_ = curve;
}
void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
  if (AcceptFinite(*this, "sideways friction", Vector3(curve.extremumSlip, curve.extremumValue, curve.stiffness)) &&
      AcceptFinite(*this, "sideways friction", Vector3(curve.asymptoteSlip, curve.asymptoteValue, 0)))
    sidewaysFriction_ = curve;
}
void WheelCollider::SetMotorTorque(float torque) {
  if (AcceptFinite(*this, "motor torque", torque)) motorTorque_ = torque;
}
void WheelCollider::SetBrakeTorque(float torque) {
  if (AcceptNonNegative(*this, "brake torque", torque)) brakeTorque_ = torque;
}
void WheelCollider::SetSteerAngle(float degrees) {
  if (AcceptFinite(*this, "steer angle", degrees)) steerAngle_ = degrees;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  hit.collider = hitCollider_.get();
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  // center_ is the top of the travel, so a wheel hanging at the default 0.3 m sits 0.3 m below it
  // along the suspension.
  position = t->TransformPoint(center_) - t->up() * travel_;
  // Read from the right: spin about the axle first, then steer, then the object's rotation.
  // Swapping the first two would tilt the steering axis as the wheel rolls.
  rotation = t->rotation() * Math::AngleAxis(steerAngle_, Vec3::up) * Math::AngleAxis(spinDegrees_, Vec3::right);
}

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void WheelCollider::OnEnable() {
  // Starts fully extended, as in the air, so GetWorldPose has a hanging wheel to show before the
  // first step.
  travel_ = suspensionDistance_;
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->Add(*this);
}

void WheelCollider::OnDisable() {
  grounded_ = false;
  // Drops the old anchor; otherwise a wheel enabled again on the same ground could be pulled back
  // toward where it stood before.
  holding_ = false;
  if (system_) system_->Remove(*this);
}
