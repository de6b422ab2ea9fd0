// Wheel colliders, once per step before the bodies' velocities are integrated, in four phases:
//   1. ground: a ray from the top of each tyre down through its suspension (never hitting its own
//      body or triggers), so a wheel pushed through the ground still finds it;
//   2. suspension: the spring on the compression, the damper on the rate the travel changes, and
//      a hard stop at full compression that takes whatever the spring and damper leave;
//   3. friction: forward grip solved together with the wheel's spin (motor, brake and tyre in one
//      step, so slip readings are the slip the force came from), sideways grip against sliding,
//      and a static hold for a slow wheel: braked, it stays where it stands, also on a slope or
//      on a moving deck;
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

/// One wheel's ground this step, as the suspension and the tyre see it (velocities relative to
/// the ground, which may be a moving body).
struct Contact {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  Vector3 up{0.0f};        // the suspension's axis
  Vector3 gravity{0.0f};   // what gravity does to the body this step (0 without it)
  float gap = 0.0f;        // the tyre's bottom above the ground at full compression; below 0 it is through
  float compressionRate = 0.0f;  // metres per second the travel shortens
  float rollingSpeed = 0.0f;
  float slidingSpeed = 0.0f;
  Vector3 forward{0.0f};
  Vector3 sideways{0.0f};
  const btRigidBody* body = nullptr;  // the dynamic body the forces go to, or null
  int sharing = 1;                    // grounded wheels on that body
};

/// Newtons the suspension pushes with: the spring toward its rest point, the damper on the
/// travel's rate (never more than stops it in one step), then the stop takes what would close
/// past full compression.
float SuspensionLoad(const WheelCollider& wheel, const Contact& c, float compression, float dt) {
  const JointSpring& spring = wheel.suspensionSpring();
  const float rest = std::clamp(spring.targetPosition, 0.0f, 1.0f) * wheel.suspensionDistance();
  const float springForce = spring.spring * (compression - rest);
  if (!c.body) return std::max(0.0f, springForce + spring.damper * c.compressionRate);
  const float inverseMassUp = InverseMassAlong(*c.body, c.point, c.up, c.sharing);
  const float stopping = std::abs(c.compressionRate) / (inverseMassUp * dt);
  float load = std::max(
      0.0f, springForce + std::copysign(std::min(spring.damper * std::abs(c.compressionRate), stopping), c.compressionRate));
  const float upOnNormal = std::max(glm::dot(c.up, c.normal), kLeastUpOnNormal);
  const float closing = c.compressionRate - glm::dot(c.gravity, c.normal) / upOnNormal * dt - load * inverseMassUp * dt;
  const float allowed = c.gap >= 0 ? c.gap / dt : kStopRecovery * c.gap / dt;
  if (closing > allowed) load += (closing - allowed) / (inverseMassUp * dt);
  return load;
}

/// Where a slow wheel holds to; `holding` says whether it does.
struct Hold {
  bool holding = false;
  Vector3 anchor{0.0f};
};

/// The tyre's forces on the body and the wheel's spin at the end of the step.
struct Grip {
  float forward = 0.0f;
  float sideways = 0.0f;
  float angularVelocity = 0.0f;
  float forwardInverseMass = 0.0f;
};

/// Sideways: held, or gripping by slip, never more than stops the slide in one step.
float SidewaysForce(const WheelCollider& wheel, const Contact& c, float load, Hold& hold, const Vector3& drift,
                    float slipScale, float dt) {
  const float inverseMass = InverseMassAlong(*c.body, c.point, c.sideways, c.sharing);
  float force = 0.0f;
  if (hold.holding) {
    force = HoldingForce(c.slidingSpeed, glm::dot(c.gravity, c.sideways), glm::dot(drift, c.sideways), inverseMass, dt);
  } else {
    const float stop = std::abs(c.slidingSpeed) / (inverseMass * dt);
    force = -std::copysign(std::min(wheel.sidewaysFriction().Evaluate(c.slidingSpeed / slipScale) * load, stop),
                           c.slidingSpeed);
  }
  const float grip = Peak(wheel.sidewaysFriction()) * load;
  if (std::abs(force) > grip) {
    force = std::copysign(grip, force);
    hold.holding = false;
  }
  return force;
}

/// Forward: first whether the brake can keep the wheel still (the tyre then moves the body alone,
/// held or sliding), else the wheel turns with the brake against it and the tyre's slip is solved
/// together with the spin.
Grip ForwardGrip(const WheelCollider& wheel, const Contact& c, float load, float omega, Hold& hold,
                 const Vector3& drift, float slipScale, float dt) {
  const float radius = wheel.radius();
  const float inertia = 0.5f * wheel.mass() * radius * radius;
  Grip grip;
  grip.forwardInverseMass = InverseMassAlong(*c.body, c.point, c.forward, c.sharing);
  float omegaFree = omega + wheel.motorTorque() / inertia * dt;
  if (wheel.brakeTorque() > 0) {
    float lockedForce = 0.0f;
    if (hold.holding) {
      const float limit = Peak(wheel.forwardFriction()) * load;
      lockedForce = HoldingForce(c.rollingSpeed, glm::dot(c.gravity, c.forward), glm::dot(drift, c.forward),
                                 grip.forwardInverseMass, dt);
      if (std::abs(lockedForce) > limit) {
        // Sliding at the grip: where it stops is where it holds from, with no pull back.
        lockedForce = std::copysign(limit, lockedForce);
        hold.anchor += c.forward * glm::dot(drift, c.forward);
      }
    } else {
      lockedForce =
          SolveTyreSlip(wheel.forwardFriction(), load, -c.rollingSpeed, grip.forwardInverseMass * dt, slipScale).force;
    }
    const float brakeNeeded = wheel.motorTorque() - lockedForce * radius + inertia * omega / dt;
    if (std::abs(brakeNeeded) <= wheel.brakeTorque()) {
      grip.forward = lockedForce;
      grip.angularVelocity = 0.0f;
      return grip;
    }
    omegaFree -= std::copysign(wheel.brakeTorque(), brakeNeeded) / inertia * dt;
  }
  // Rolling: the anchor follows the wheel along its way.
  hold.anchor += c.forward * glm::dot(drift, c.forward);
  grip.forward = SolveTyreSlip(wheel.forwardFriction(), load, omegaFree * radius - c.rollingSpeed,
                               (grip.forwardInverseMass + radius * radius / inertia) * dt, slipScale)
                     .force;
  grip.angularVelocity = omegaFree - grip.forward * radius / inertia * dt;
  return grip;
}

/// Both directions together, kept inside the tyre's grip.
Grip TyreGrip(const WheelCollider& wheel, const Contact& c, float load, float omega, Hold& hold, float slipScale,
              float dt) {
  // A slow contact holds to where it first went slow; a fast one lets go.
  if (std::hypot(c.rollingSpeed, c.slidingSpeed) >= kHoldSpeed) {
    hold.holding = false;
  } else if (!hold.holding) {
    hold = {true, c.point};
  }
  const Vector3 drift = c.point - hold.anchor;
  const float sideways = SidewaysForce(wheel, c, load, hold, drift, slipScale, dt);
  Grip grip = ForwardGrip(wheel, c, load, omega, hold, drift, slipScale, dt);
  grip.sideways = sideways;
  const float most = load * std::max(Peak(wheel.forwardFriction()), Peak(wheel.sidewaysFriction()));
  const float total = std::hypot(grip.forward, grip.sideways);
  if (total > most && total > 0) {
    const float inertia = 0.5f * wheel.mass() * wheel.radius() * wheel.radius();
    const float scale = most / total;
    // The spin gets back the share of the tyre's reaction that no longer acts.
    if (grip.angularVelocity != 0) grip.angularVelocity += grip.forward * (1 - scale) * wheel.radius() / inertia * dt;
    grip.forward *= scale;
    grip.sideways *= scale;
    hold.holding = false;
  }
  return grip;
}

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
    const float omega = Oppose(wheel.angularVelocity_, wheel.wheelDampingRate() * std::abs(wheel.angularVelocity_),
                               inertia, dt);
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
    Contact c;
    c.point = ground.point;
    c.normal = ground.normal;
    c.up = step.up;
    c.gap = ground.distance - 2.0f * radius;
    wheel.travel_ = std::clamp(c.gap, 0.0f, wheel.suspensionDistance());
    const Rigidbody* rb = step.body ? step.body->rigidbody : nullptr;
    c.body = step.body ? step.body->body() : nullptr;
    c.sharing = step.body ? grounded[step.body] : 1;
    c.gravity = rb && rb->useGravity() ? gravity_ : Vector3(0.0f);
    // The contact's velocity, and the suspension mount's, whose motion along the normal is what
    // changes the travel.
    const Vector3 groundVelocity = ground.rigidbody ? ground.rigidbody->GetPointVelocity(c.point) : Vector3(0.0f);
    const Vector3 velocity = (rb ? rb->GetPointVelocity(c.point) : Vector3(0.0f)) - groundVelocity;
    const Vector3 mountVelocity = (rb ? rb->GetPointVelocity(step.origin) : Vector3(0.0f)) - groundVelocity;
    c.compressionRate = -glm::dot(mountVelocity, c.normal) / std::max(glm::dot(c.up, c.normal), kLeastUpOnNormal);
    const Vector3 steered =
        wheel.transform()->rotation() * Math::AngleAxis(wheel.steerAngle(), Vec3::up) * Vec3::forward;
    c.forward = Math::Normalized(steered - c.normal * glm::dot(steered, c.normal));
    if (c.forward == Vec3::zero) c.forward = Math::Normalized(wheel.transform()->forward());
    c.sideways = Math::Normalized(glm::cross(c.normal, c.forward));
    c.rollingSpeed = glm::dot(velocity, c.forward);
    c.slidingSpeed = glm::dot(velocity, c.sideways);

    // 2. Suspension.
    const float compression = wheel.suspensionDistance() - wheel.travel_;
    const float load = SuspensionLoad(wheel, c, compression, dt);

    // 3. Friction, in the ground's plane.
    const float slipScale = std::max(std::abs(c.rollingSpeed), kSlipSpeedFloor);
    Grip grip;
    if (c.body && load > 0) {
      // The anchor is kept in the frame of the ground it holds to, so a wheel held on a moving
      // deck goes along with it.
      const Transform* deck = ground.rigidbody ? ground.rigidbody->transform() : nullptr;
      Hold hold{wheel.holding_ && wheel.holdGround_.get() == ground.rigidbody, wheel.holdAnchor_};
      if (deck) hold.anchor = deck->TransformPoint(hold.anchor);
      grip = TyreGrip(wheel, c, load, omega, hold, slipScale, dt);
      wheel.holding_ = hold.holding;
      wheel.holdAnchor_ = deck ? deck->InverseTransformPoint(hold.anchor) : hold.anchor;
      wheel.holdGround_ = ground.rigidbody;
      step.body->rigidbody->AddForceAtPosition(c.up * load + c.forward * grip.forward + c.sideways * grip.sideways,
                                               c.point);
    } else {
      wheel.holding_ = false;
      grip.angularVelocity = Oppose(omega + wheel.motorTorque() / inertia * dt, wheel.brakeTorque(), inertia, dt);
    }

    // 4. Spin, and what the step leaves for readers.
    wheel.angularVelocity_ = grip.angularVelocity;
    wheel.spinDegrees_ = Math::Repeat(wheel.spinDegrees_ + wheel.angularVelocity_ * Math::Rad2Deg * dt, 360.0f);
    const float rolledOn = c.rollingSpeed + grip.forward * grip.forwardInverseMass * dt;
    wheel.rpm_ = wheel.angularVelocity_ * 60.0f / (2.0f * Math::PI);
    wheel.compression_ = wheel.suspensionDistance() > 0 ? compression / wheel.suspensionDistance() : 1.0f;
    wheel.load_ = load;
    wheel.forwardSlip_ = (wheel.angularVelocity_ * radius - rolledOn) / slipScale;
    wheel.sidewaysSlip_ = c.slidingSpeed / slipScale;

    WheelHit& hit = wheel.hit_;
    hit.point = c.point;
    hit.normal = c.normal;
    hit.forwardDir = c.forward;
    hit.sidewaysDir = c.sideways;
    hit.force = load;
    hit.forwardSlip = wheel.forwardSlip_;
    hit.sidewaysSlip = wheel.sidewaysSlip_;
    hit.collider = ground.collider;
    wheel.hitCollider_ = ground.collider;
  }
}
