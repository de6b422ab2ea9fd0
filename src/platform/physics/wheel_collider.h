#pragma once
// WheelCollider: a wheel of a vehicle body, simulated without a collision shape. Every physics
// step it casts a ray down its suspension against the world (never its own body), pushes the
// body up with a spring and damper when the wheel touches ground, and applies tyre forces from
// slip curves: forward grip from the difference between wheel spin and ground speed (driven by
// motor torque, stopped by brake torque), sideways grip against sliding. It sits on a child
// object of the body; its up axis is the suspension's, its forward axis the rolling direction.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/types.h"

class PhysicsSystem;
class PhysicsWorld;
class Collider;
class Rigidbody;
template <class T>
class Fields;

/// Grip against slip: rises from nothing to extremumValue at extremumSlip, falls to
/// asymptoteValue at asymptoteSlip and stays there; stiffness scales the whole curve. Values are
/// friction coefficients (times the wheel's load gives newtons). Forward slip is the spin's
/// surplus over the ground speed, sideways slip the sliding speed, each divided by the rolling
/// speed (at least 1 m/s).
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  /// The grip at a slip of either sign (always at least 0).
  float Evaluate(float slip) const;
  static WheelFrictionCurve Sideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
  static void Describe(Fields<WheelFrictionCurve>& f);
};

/// The suspension spring: newtons per metre, newton seconds per metre, and the rest point along
/// the travel (0 is fully extended, 1 fully compressed).
struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
  static void Describe(Fields<JointSpring>& f);
};

/// Where and how a wheel touches the ground this step.
struct WheelHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  Vector3 forwardDir{0.0f};   // rolling direction along the ground
  Vector3 sidewaysDir{0.0f};  // to the wheel's right along the ground
  float force = 0.0f;         // suspension force, newtons
  float forwardSlip = 0.0f;   // positive while the wheel spins faster than the ground passes
  float sidewaysSlip = 0.0f;  // positive while sliding to the right
  Collider* collider = nullptr;  // valid until the end of the frame
};

class WheelCollider final : public Component {
 public:
  ~WheelCollider() override;

  // --- settings ---
  /// Local position of the wheel's centre at full compression (the top of the travel).
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Metres of travel below the centre.
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float distance);
  const JointSpring& suspensionSpring() const { return suspensionSpring_; }
  void SetSuspensionSpring(const JointSpring& spring);
  /// Kilograms; with the radius it sets how quickly the wheel spins up.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Newton metres per radian per second that slow a free-spinning wheel.
  float wheelDampingRate() const { return wheelDampingRate_; }
  void SetWheelDampingRate(float rate);
  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& curve);
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& curve);

  // --- driving, set by a controller every step ---
  /// Newton metres; positive drives forward.
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque);
  /// Newton metres, at least 0.
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque);
  /// Degrees about the wheel's up axis; positive steers right.
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees);

  // --- state ---
  /// Revolutions per minute; positive rolls forward.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  /// 0 fully extended .. 1 fully compressed (at the stop), as of the last step.
  float compression() const { return compression_; }
  /// Newtons the wheel carried in the last step (spring, damper and stop; 0 in the air).
  float load() const { return load_; }
  /// The slips of the last step's ground hit (0 in the air).
  float forwardSlip() const { return forwardSlip_; }
  float sidewaysSlip() const { return sidewaysSlip_; }
  /// The contact of the last step; false (and `hit` untouched) in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// The wheel's centre and rotation (steer and spin) for placing its model.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  /// The body the wheel belongs to (on its object or a parent), or null.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<WheelCollider>& f);

 private:
  friend class PhysicsWorld;

  PhysicsSystem* system_ = nullptr;

  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_;
  float mass_ = 20.0f;
  float wheelDampingRate_ = 0.25f;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_ = WheelFrictionCurve::Sideways();
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;

  // Simulation state, written by the physics every step.
  float angularVelocity_ = 0.0f;  // radians per second
  float spinDegrees_ = 0.0f;
  float travel_ = 0.0f;           // how far below the centre the wheel hangs, 0..suspensionDistance
  bool grounded_ = false;
  float rpm_ = 0.0f;
  float compression_ = 0.0f;
  float load_ = 0.0f;
  float forwardSlip_ = 0.0f;
  float sidewaysSlip_ = 0.0f;
  // A slow wheel grips where it stands: the ground point it holds to, while holding (in the frame
  // of the ground's body when the ground has one).
  bool holding_ = false;
  Vector3 holdAnchor_{0.0f};
  Ref<Rigidbody> holdGround_;
  WheelHit hit_;
  Ref<Collider> hitCollider_;
};
