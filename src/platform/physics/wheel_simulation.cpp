// Wheel colliders, once per step before the bodies' velocities are integrated, in four phases:
//   1. ground: a ray down each wheel's suspension (never hitting its own body or triggers);
//   2. suspension: spring and damper push the body up at the contact;
//   3. friction: forward grip from wheel spin against ground speed, sideways grip against
//      sliding, each from its slip curve and capped so it never does more than stop the slip
//      in one step (that keeps a parked car parked and a light wheel from jittering);
//   4. spin: motor, tyre reaction and brake change the wheel's spin; the model turns with it.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/conventions.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {

// Slip is divided by the rolling speed, but never by less than this (m/s), so it stays small
// and smooth when the vehicle barely moves.
constexpr float kSlipSpeedFloor = 1.0f;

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

}  // namespace

void PhysicsWorld::UpdateWheels(float dt) {
  if (wheels_.empty()) return;
  std::vector<WheelStep>& steps = wheelSteps_;
  steps.clear();
  std::unordered_map<const BodyRecord*, int>& grounded = groundedWheels_;
  grounded.clear();

  // 1. Ground under every wheel.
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
    step.ground = RaycastNearest(step.origin, -step.up, wheel->suspensionDistance() + wheel->radius(), filter);
    if (step.ground && step.body) ++grounded[step.body];
    steps.push_back(step);
  }

  for (WheelStep& step : steps) {
    WheelCollider& wheel = *step.wheel;
    const float inertia = 0.5f * wheel.mass() * wheel.radius() * wheel.radius();
    wheel.grounded_ = step.ground.has_value();
    float omega = wheel.angularVelocity_ + wheel.motorTorque() / inertia * dt;

    if (!step.ground) {
      // In the air the wheel hangs at full travel and spins freely.
      wheel.travel_ = wheel.suspensionDistance();
      wheel.hit_ = WheelHit{};
      wheel.hitCollider_ = nullptr;
      omega = Oppose(omega, wheel.wheelDampingRate() * std::abs(omega), inertia, dt);
      wheel.angularVelocity_ = Oppose(omega, wheel.brakeTorque(), inertia, dt);
      wheel.spinDegrees_ = Math::Repeat(wheel.spinDegrees_ + wheel.angularVelocity_ * Math::Rad2Deg * dt, 360.0f);
      continue;
    }
    const RaycastHit& ground = *step.ground;
    const Vector3 normal = ground.normal;
    const Vector3 point = ground.point;
    wheel.travel_ = std::clamp(ground.distance - wheel.radius(), 0.0f, wheel.suspensionDistance());

    // Contact velocity relative to the ground (which may be a moving body).
    Vector3 velocity(0.0f);
    if (step.body) velocity = step.body->rigidbody->GetPointVelocity(point);
    if (ground.rigidbody) velocity -= ground.rigidbody->GetPointVelocity(point);

    // 2. Suspension: the spring pushes toward its rest point, the damper against compression speed.
    const JointSpring& spring = wheel.suspensionSpring();
    const float compression = wheel.suspensionDistance() - wheel.travel_;
    const float rest = std::clamp(spring.targetPosition, 0.0f, 1.0f) * wheel.suspensionDistance();
    const float compressionSpeed = -glm::dot(velocity, step.up);
    const float load = std::max(0.0f, spring.spring * (compression - rest) + spring.damper * compressionSpeed);

    // 3. Friction, in the ground's plane.
    const Vector3 steered = wheel.transform()->rotation() * Math::AngleAxis(wheel.steerAngle(), Vec3::up) * Vec3::forward;
    Vector3 forward = Math::Normalized(steered - normal * glm::dot(steered, normal));
    if (forward == Vec3::zero) forward = Math::Normalized(wheel.transform()->forward());
    const Vector3 sideways = Math::Normalized(glm::cross(normal, forward));
    const float rollingSpeed = glm::dot(velocity, forward);
    const float slidingSpeed = glm::dot(velocity, sideways);
    const float slipSpeed = omega * wheel.radius() - rollingSpeed;
    const float slipScale = std::max(std::abs(rollingSpeed), kSlipSpeedFloor);
    const float forwardSlip = slipSpeed / slipScale;
    const float sidewaysSlip = slidingSpeed / slipScale;

    float forwardForce = 0.0f, sidewaysForce = 0.0f;
    if (step.body && load > 0) {
      const btRigidBody& body = *step.body->body();
      const int wheels = grounded[step.body];
      // Forward: the impulse that would bring spin and ground speed together, shared between the
      // body and the wheel's own inertia. A brake strong enough to hold the wheel against the tyre
      // makes the wheel part of the body, so then the impulse moves the body alone (otherwise a
      // braking car creeps to a halt instead of stopping).
      const float tyreLimit = wheel.forwardFriction().Evaluate(forwardSlip) * load;
      const bool brakeHolds = wheel.brakeTorque() >= tyreLimit * wheel.radius();
      const float forwardInverseMass = InverseMassAlong(body, point, forward, wheels) +
                                       (brakeHolds ? 0.0f : wheel.radius() * wheel.radius() / inertia);
      const float forwardStop = std::abs(slipSpeed) / forwardInverseMass / dt;
      forwardForce = std::copysign(std::min(tyreLimit, forwardStop), slipSpeed);
      const float sidewaysStop = std::abs(slidingSpeed) / InverseMassAlong(body, point, sideways, wheels) / dt;
      sidewaysForce =
          -std::copysign(std::min(wheel.sidewaysFriction().Evaluate(sidewaysSlip) * load, sidewaysStop), slidingSpeed);
      // Together they stay inside the tyre's grip.
      const float grip = load * std::max(wheel.forwardFriction().extremumValue * wheel.forwardFriction().stiffness,
                                         wheel.sidewaysFriction().extremumValue * wheel.sidewaysFriction().stiffness);
      const float total = std::hypot(forwardForce, sidewaysForce);
      if (total > grip && total > 0) {
        forwardForce *= grip / total;
        sidewaysForce *= grip / total;
      }
      step.body->rigidbody->AddForceAtPosition(step.up * load + forward * forwardForce + sideways * sidewaysForce, point);
    }

    // 4. Spin: the tyre's reaction, rolling resistance of the bearing, then the brake.
    omega -= forwardForce * wheel.radius() / inertia * dt;
    omega = Oppose(omega, wheel.wheelDampingRate() * std::abs(omega), inertia, dt);
    wheel.angularVelocity_ = Oppose(omega, wheel.brakeTorque(), inertia, dt);
    wheel.spinDegrees_ = Math::Repeat(wheel.spinDegrees_ + wheel.angularVelocity_ * Math::Rad2Deg * dt, 360.0f);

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
