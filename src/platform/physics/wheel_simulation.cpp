// Wheel colliders, once per step before the bodies' velocities are integrated, in four phases:
//   1. ground: a ray from the top of each tyre down through its suspension (never hitting its own
//      body or triggers), so a wheel pushed through the ground still finds it;
//   2. suspension: the spring on the compression, the damper on the rate the travel changes, and
//      a hard stop at full compression that takes whatever the spring and damper leave;
//   3. friction: forward grip solved together with the wheel's spin (motor, brake and tyre in one
//      step, so slip readings are the slip the force came from), sideways grip against sliding,
//      and a static hold for a slow wheel: braked, it stays where it stands, also on a slope;
//   4. spin: the model turns with the wheel, and the readings for --dump are written.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/conventions.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/tyre_slip_solver.h"
#include "platform/physics/wheel_collider.h"

namespace {

// Slip is divided by the rolling speed, but never by less than this (m/s), so it stays small
// and smooth when the vehicle barely moves.
constexpr float kSlipSpeedFloor = 1.0f;
// A wheel whose contact moves slower than this (m/s) grips where it stands instead of by slip.
constexpr float kHoldSpeed = 0.3f;
// Shares, per step, of a stop overlap pushed back out and of a held wheel's drift taken back:
// enough to recover within a few steps, little enough not to bounce.
constexpr float kStopRecovery = 0.3f;
constexpr float kHoldRecovery = 0.2f;
// The travel is measured along the ground's normal; this keeps its rate finite on a suspension
// that lies nearly flat against the ground.
constexpr float kLeastUpOnNormal = 0.2f;

/// The inverse mass a push along `direction` at `point` meets, for a body shared by `wheels` wheels.
float InverseMassAlong(const btRigidBody& body, const Vector3& point, const Vector3& direction, int wheels) {
  const Vector3 arm = point - OriginOf(body.getWorldTransform());
  const btVector3 turn = ToBullet(glm::cross(arm, direction));
  const float angular = turn.dot(body.getInvInertiaTensorWorld() * turn);
  return static_cast<float>(std::max(wheels, 1)) * (body.getInvMass() + angular);
}

/// Turns the spin down by up to `torque` over the step without reversing it.
float Oppose(float angularVelocity, float torque, float inertia, float dt) {
  const float change = torque / inertia * dt;
  if (std::abs(angularVelocity) <= change) return 0.0f;
  return angularVelocity - std::copysign(change, angularVelocity);
}

/// The force along `direction` that keeps a held contact where it is: it cancels the contact's
/// speed, what gravity will add this step and part of its drift from the anchor.
float HoldingForce(float speed, float gravityAlong, float drift, float inverseMass, float dt) {
  return -(speed + gravityAlong * dt + kHoldRecovery * drift / dt) / (inverseMass * dt);
}

float Peak(const WheelFrictionCurve& curve) { return curve.extremumValue * curve.stiffness; }

}  // namespace

void PhysicsWorld::UpdateWheels(float dt) {
  if (wheels_.empty()) return;
  std::vector<WheelStep>& steps = wheelSteps_;
  steps.clear();
  std::unordered_map<const BodyRecord*, int>& grounded = groundedWheels_;
  grounded.clear();

  // 1. Ground under every wheel, looked for from the top of the tyre at full compression.
  for (WheelCollider* wheel : wheels_) {
    WheelStep step;
    step.wheel = wheel;
    Rigidbody* rb = wheel->attachedRigidbody();
    BodyRecord* record = rb ? rb->record_ : nullptr;
    step.body = record && record->isDynamic() ? record : nullptr;
    const Transform* transform = wheel->transform();
    step.up = transform->up();
    step.origin = transform->TransformPoint(wheel->center());
    QueryFilter filter{LayerMask::All(), false, record};
    step.ground = RaycastNearest(step.origin + step.up * wheel->radius(), -step.up,
                                 wheel->suspensionDistance() + 2.0f * wheel->radius(), filter);
    if (step.ground && step.body) ++grounded[step.body];
    steps.push_back(step);
  }

  for (WheelStep& step : steps) {
    WheelCollider& wheel = *step.wheel;
    const float radius = wheel.radius();
    const float inertia = 0.5f * wheel.mass() * radius * radius;
    float omega = wheel.angularVelocity_;
    omega = Oppose(omega, wheel.wheelDampingRate() * std::abs(omega), inertia, dt);
    wheel.grounded_ = step.ground.has_value();

    if (!step.ground) {
      // In the air the wheel hangs at full travel and spins freely.
      wheel.travel_ = wheel.suspensionDistance();
      wheel.hit_ = WheelHit{};
      wheel.hitCollider_ = nullptr;
      wheel.holding_ = false;
      wheel.angularVelocity_ = Oppose(omega + wheel.motorTorque() / inertia * dt, wheel.brakeTorque(), inertia, dt);
      wheel.spinDegrees_ = Math::Repeat(wheel.spinDegrees_ + wheel.angularVelocity_ * Math::Rad2Deg * dt, 360.0f);
      wheel.rpm_ = wheel.angularVelocity_ * 60.0f / (2.0f * Math::PI);
      wheel.compression_ = wheel.load_ = wheel.forwardSlip_ = wheel.sidewaysSlip_ = 0.0f;
      continue;
    }
    const RaycastHit& ground = *step.ground;
    const Vector3 normal = ground.normal;
    const Vector3 point = ground.point;
    // How far the tyre's bottom is above the ground at full compression; below 0 it is through it.
    const float gap = ground.distance - 2.0f * radius;
    wheel.travel_ = std::clamp(gap, 0.0f, wheel.suspensionDistance());

    // Velocities relative to the ground (which may be a moving body): of the contact, and of the
    // suspension's mount, whose motion along the normal is what changes the travel.
    const Rigidbody* rb = step.body ? step.body->rigidbody : nullptr;
    const Vector3 groundVelocity = ground.rigidbody ? ground.rigidbody->GetPointVelocity(point) : Vector3(0.0f);
    const Vector3 velocity = (rb ? rb->GetPointVelocity(point) : Vector3(0.0f)) - groundVelocity;
    const Vector3 mountVelocity = (rb ? rb->GetPointVelocity(step.origin) : Vector3(0.0f)) - groundVelocity;
    const Vector3 gravity = rb && rb->useGravity() ? gravity_ : Vector3(0.0f);
    const int sharing = step.body ? grounded[step.body] : 1;

    // 2. Suspension: the spring toward its rest point, the damper on the travel's rate (never more
    // than stops it in one step), then the stop takes what would close past full compression.
    const JointSpring& spring = wheel.suspensionSpring();
    const float upOnNormal = std::max(glm::dot(step.up, normal), kLeastUpOnNormal);
    const float compressionRate = -glm::dot(mountVelocity, normal) / upOnNormal;
    const float compression = wheel.suspensionDistance() - wheel.travel_;
    const float rest = std::clamp(spring.targetPosition, 0.0f, 1.0f) * wheel.suspensionDistance();
    float load = spring.spring * (compression - rest);
    if (step.body) {
      const float inverseMassUp = InverseMassAlong(*step.body->body(), point, step.up, sharing);
      const float stopping = std::abs(compressionRate) / (inverseMassUp * dt);
      load = std::max(0.0f, load + std::copysign(std::min(spring.damper * std::abs(compressionRate), stopping),
                                                 compressionRate));
      const float closing = compressionRate - glm::dot(gravity, normal) / upOnNormal * dt - load * inverseMassUp * dt;
      const float allowed = gap >= 0 ? gap / dt : kStopRecovery * gap / dt;
      if (closing > allowed) load += (closing - allowed) / (inverseMassUp * dt);
    } else {
      load = std::max(0.0f, load + spring.damper * compressionRate);
    }

    // 3. Friction, in the ground's plane.
    const Vector3 steered = wheel.transform()->rotation() * Math::AngleAxis(wheel.steerAngle(), Vec3::up) * Vec3::forward;
    Vector3 forward = Math::Normalized(steered - normal * glm::dot(steered, normal));
    if (forward == Vec3::zero) forward = Math::Normalized(wheel.transform()->forward());
    const Vector3 sideways = Math::Normalized(glm::cross(normal, forward));
    const float rollingSpeed = glm::dot(velocity, forward);
    const float slidingSpeed = glm::dot(velocity, sideways);
    const float slipScale = std::max(std::abs(rollingSpeed), kSlipSpeedFloor);
    const float motor = wheel.motorTorque();
    const float brake = wheel.brakeTorque();

    float forwardForce = 0.0f, sidewaysForce = 0.0f;
    float forwardInverseMass = 0.0f;
    bool locked = false;
    float omegaFree = omega + motor / inertia * dt;
    if (step.body && load > 0) {
      const btRigidBody& body = *step.body->body();
      forwardInverseMass = InverseMassAlong(body, point, forward, sharing);
      const float sidewaysInverseMass = InverseMassAlong(body, point, sideways, sharing);
      const float forwardGrip = Peak(wheel.forwardFriction()) * load;
      const float sidewaysGrip = Peak(wheel.sidewaysFriction()) * load;

      // A slow contact holds to where it first went slow; a fast one lets go.
      if (std::hypot(rollingSpeed, slidingSpeed) >= kHoldSpeed) {
        wheel.holding_ = false;
      } else if (!wheel.holding_) {
        wheel.holding_ = true;
        wheel.holdAnchor_ = point;
      }
      const Vector3 drift = point - wheel.holdAnchor_;

      // Sideways: held, or gripping by slip, never more than stops the slide in one step.
      if (wheel.holding_) {
        sidewaysForce = HoldingForce(slidingSpeed, glm::dot(gravity, sideways), glm::dot(drift, sideways),
                                     sidewaysInverseMass, dt);
      } else {
        const float stop = std::abs(slidingSpeed) / (sidewaysInverseMass * dt);
        sidewaysForce = -std::copysign(
            std::min(wheel.sidewaysFriction().Evaluate(slidingSpeed / slipScale) * load, stop), slidingSpeed);
      }
      if (std::abs(sidewaysForce) > sidewaysGrip) {
        sidewaysForce = std::copysign(sidewaysGrip, sidewaysForce);
        wheel.holding_ = false;
      }

      // Forward: first whether the brake can keep the wheel still (the tyre then moves the body
      // alone, held or sliding), else the wheel turns with the brake against it and the tyre's slip
      // is solved together with the spin.
      if (brake > 0) {
        float lockedForce = 0.0f;
        if (wheel.holding_) {
          lockedForce = std::clamp(HoldingForce(rollingSpeed, glm::dot(gravity, forward), glm::dot(drift, forward),
                                                forwardInverseMass, dt),
                                   -forwardGrip, forwardGrip);
        } else {
          lockedForce = SolveTyreSlip(wheel.forwardFriction(), load, -rollingSpeed, forwardInverseMass * dt, slipScale)
                            .force;
        }
        const float brakeNeeded = motor - lockedForce * radius + inertia * omega / dt;
        if (std::abs(brakeNeeded) <= brake) {
          locked = true;
          forwardForce = lockedForce;
        } else {
          omegaFree -= std::copysign(brake, brakeNeeded) / inertia * dt;
        }
      }
      if (!locked) {
        // Rolling: the anchor follows the wheel along its way.
        wheel.holdAnchor_ += forward * glm::dot(drift, forward);
        forwardForce = SolveTyreSlip(wheel.forwardFriction(), load, omegaFree * radius - rollingSpeed,
                                     (forwardInverseMass + radius * radius / inertia) * dt, slipScale)
                           .force;
      }

      // Together they stay inside the tyre's grip.
      const float grip = std::max(forwardGrip, sidewaysGrip);
      const float total = std::hypot(forwardForce, sidewaysForce);
      if (total > grip && total > 0) {
        forwardForce *= grip / total;
        sidewaysForce *= grip / total;
        wheel.holding_ = false;
      }
      step.body->rigidbody->AddForceAtPosition(step.up * load + forward * forwardForce + sideways * sidewaysForce,
                                               point);
    } else {
      wheel.holding_ = false;
      omegaFree = Oppose(omegaFree, brake, inertia, dt);
    }

    // 4. Spin, and what the step leaves for readers.
    wheel.angularVelocity_ = locked ? 0.0f : omegaFree - forwardForce * radius / inertia * dt;
    wheel.spinDegrees_ = Math::Repeat(wheel.spinDegrees_ + wheel.angularVelocity_ * Math::Rad2Deg * dt, 360.0f);
    const float rolledOn = rollingSpeed + forwardForce * forwardInverseMass * dt;
    const float forwardSlip = (wheel.angularVelocity_ * radius - rolledOn) / slipScale;
    const float sidewaysSlip = slidingSpeed / slipScale;
    wheel.rpm_ = wheel.angularVelocity_ * 60.0f / (2.0f * Math::PI);
    wheel.compression_ = wheel.suspensionDistance() > 0 ? compression / wheel.suspensionDistance() : 1.0f;
    wheel.load_ = load;
    wheel.forwardSlip_ = forwardSlip;
    wheel.sidewaysSlip_ = sidewaysSlip;

    WheelHit& hit = wheel.hit_;
    hit.point = point;
    hit.normal = normal;
    hit.forwardDir = forward;
    hit.sidewaysDir = sideways;
    hit.force = load;
    hit.forwardSlip = forwardSlip;
    hit.sidewaysSlip = sidewaysSlip;
    hit.collider = ground.collider;
    wheel.hitCollider_ = ground.collider;
  }
}
